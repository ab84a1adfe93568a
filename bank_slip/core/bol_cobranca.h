#pragma once
// A batch of titles for one file: remittance, return and the collection report; and the
// remittance of a batch too big to hold, written as its titles come (RemessaEmFluxo).
#include <QSaveFile>

#include <memory>
#include <string>
#include <vector>
#include "bank_slip/core/bol_model.h"
#include "platform/core/format_settings.h"

namespace qk::bank_slip {

class BankRule;
class EscritaRemessa;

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

// The remittance file of a batch whose titles come one at a time, holding none of them: the same
// rule, lines and file as TBolCobranca::GerarRemessa of a batch of those titles, with the same
// errors. The file appears only at Terminar when the rule reports success; an error on the way,
// a rule that writes no file or an object dropped unfinished leave no file.
//
//   TBolCobranca lote;               // NomeArquivo, NumeroArquivo, DataArquivo, LayoutArquivo
//   RemessaEmFluxo remessa(lote);    // lote.Titulos is not read; lote outlives remessa
//   for (...) remessa.Titulo(t);     // the first title's bank chooses the rule
//   bool gerada = remessa.Terminar();
class RemessaEmFluxo {
public:
    explicit RemessaEmFluxo(TBolCobranca& lote);
    ~RemessaEmFluxo();
    RemessaEmFluxo(const RemessaEmFluxo&) = delete;
    RemessaEmFluxo& operator=(const RemessaEmFluxo&) = delete;

    void Titulo(TBolTitulo& t);
    bool Terminar();

private:
    void Gravar();

    TBolCobranca& lote_;
    std::unique_ptr<BankRule> regra_;
    std::unique_ptr<EscritaRemessa> escrita_;   // after regra_: made by it, goes before it
    bool semArquivo_ = false;                   // the rule writes no file for this batch
    int titulos_ = 0;
    std::vector<std::string> linhas_;           // the lines of the title in hand
    QSaveFile arquivo_;
};

} // namespace qk::bank_slip
