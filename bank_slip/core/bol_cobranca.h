#pragma once
// A batch of titles for one file: remittance, return and the collection report.
#include <string>
#include <vector>
#include "bank_slip/core/bol_model.h"
#include "platform/core/format_settings.h"

namespace qk::bol {

class TBolCobranca {
public:
    std::string NomeArquivo;          // remittance file to write / return file to read
    int NumeroArquivo = 0;
    TDateTime DataArquivo = 0;
    TLayoutArquivo LayoutArquivo = laCNAB400;
    TTipoMovimento TipoMovimento = tmRetorno;
    TBolTituloList Titulos;

    // Has the rule of the first title's bank write the remittance lines of all titles and, when it
    // reports success, saves them to NomeArquivo (Windows-1252, CR LF after every line).
    bool GerarRemessa();
    // Reads NomeArquivo, recognises CNAB 240 / CNAB 400 by its first line and hands the lines to
    // the rule of the bank named there, which refills Titulos. The file is checked (and the rule
    // found) before Titulos is emptied; a refused file leaves the batch's titles as they were, and
    // so does a rule that answers false or raises (its titles, NumeroArquivo and DataArquivo).
    bool LerRetorno();
    // The plain-text collection report; dates and amounts with the given settings.
    std::vector<std::string> GerarRelatorio(const qk::TFormatSettings& fs = qk::FormatSettings());
    std::vector<std::string> Relatorio(const qk::TFormatSettings& fs = qk::FormatSettings()) {
        return GerarRelatorio(fs);
    }
    // The report in its two parts, for writing it as the titles come without holding them: the
    // batch's header lines, then each title's lines appended to `r` (GerarRelatorio is the header
    // followed by the lines of every title of Titulos).
    std::vector<std::string> CabecalhoRelatorio(const qk::TFormatSettings& fs = qk::FormatSettings()) const;
    static void LinhasRelatorio(TBolTitulo& t, std::vector<std::string>& r,
                                const qk::TFormatSettings& fs = qk::FormatSettings());
};

} // namespace qk::bol
