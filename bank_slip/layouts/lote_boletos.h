#pragma once
// A titles file as a batch: the titles of the JSON file (titulos_json.h), all their slips in one
// report, one remittance file per bank and the collection report. quirmak-slip and the demo host's
// slip screen both go through these, so both make the same files from the same titles.
//
//   std::vector<TBolTitulo> titulos = LerArquivoTitulos("titulos.json");
//   qk::report::SavePdf(PaginasBoletos(titulos), "boletos.pdf");
//   for (const RemessaDoBanco& r : GerarRemessas(titulos, {"remessa.txt", laCNAB400, 7, qk::Date()}))
//       if (!r.erro.empty()) ...;   // r.arquivo was written when r.gerada
//   GravarLinhas(RelatorioCobranca(titulos, "titulos.json", qk::Date()), "relatorio.txt");
#include <string>
#include <vector>

#include "bank_slip/core/bol_model.h"
#include "platform/report/page_model.h"

namespace qk::bol {

// The titles of a titles file. Raises "O arquivo X não foi localizado" when it cannot be read,
// the reader's error naming the title and member at fault, and "O arquivo X não tem títulos"
// for a file without titles.
std::vector<TBolTitulo> LerArquivoTitulos(const std::string& caminho);

// Every title's slip, one after the other, as one report (the first slip's title names it).
qk::report::ReportPages PaginasBoletos(const std::vector<TBolTitulo>& titulos);

struct ParametrosRemessa {
    std::string arquivo;                 // one bank: this file; several: ArquivoDoBanco(arquivo, banco)
    TLayoutArquivo layout = laCNAB400;
    int numero = 0;                      // the file's sequence number (NumeroArquivo)
    TDateTime data = 0;                  // the file's date (DataArquivo)
};

// What became of one bank's remittance.
struct RemessaDoBanco {
    std::string banco;                   // three digits
    std::string arquivo;                 // the file written (or that would have been)
    size_t titulos = 0;
    bool gerada = false;                 // the bank's rule wrote the file
    std::string erro;                    // the rule's refusal; the other banks go on
};

// "remessa.txt" and bank "104" → "remessa-104.txt".
std::string ArquivoDoBanco(const std::string& arquivo, const std::string& banco);

// One remittance per bank of the titles, in order of the bank codes, each with the titles of
// that bank in their order. A bank whose rule refuses (or writes nothing) does not stop the others.
std::vector<RemessaDoBanco> GerarRemessas(const std::vector<TBolTitulo>& titulos, const ParametrosRemessa& p);

// The collection report of the titles, as a remittance batch named after the titles file.
std::vector<std::string> RelatorioCobranca(const std::vector<TBolTitulo>& titulos, const std::string& arquivoTitulos,
                                           TDateTime data, int numero = 0);

// Writes the lines, each followed by "\n". Raises "Não foi possível gravar o arquivo X".
void GravarLinhas(const std::vector<std::string>& linhas, const std::string& arquivo);

} // namespace qk::bol
