#pragma once
// A titles file as a batch: reading the titles of the JSON file (titulos_json.h), their slips in
// one PDF file, the collection report and one remittance file per bank. quirmak-slip and the demo
// host's slip screen both go through these, so both make the same files from the same titles.
//
//   PdfDosBoletos pdf("boletos.pdf");
//   RelatorioDoLote relatorio("relatorio.txt", "titulos.json", 7, qk::Now());
//   PercorrerTitulos("titulos.json", [&](TBolTitulo& t, size_t) { pdf.Titulo(t); relatorio.Titulo(t); });
//   pdf.Terminar();
//   relatorio.Terminar(std::cout, n);
//   RemessasDoLote remessas({"remessa.txt", laCNAB400, 7, qk::Now()}, {"104", "341"});
//   ... remessas.Titulo(t) for each title ...
//   for (const RemessaDoBanco& r : remessas.Terminar())
//       if (!r.erro.empty()) ...;   // r.arquivo was written when r.gerada
//
// The PDF, the report and the remittances are written as the titles come, so that they hold none
// of them, and appear whole or not at all.
#include <QSaveFile>

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bank_slip/core/bol_model.h"
#include "platform/report/render.h"

namespace qk::bank_slip::layouts {

// Reads the titles file from the start, one title at a time; returns how many there were.
// Raises "O arquivo X não foi localizado" and the reader's errors.
size_t PercorrerTitulos(const std::string& arquivo, const std::function<void(TBolTitulo&, size_t)>& cada);
// Every title of the file, in memory. Raises as PercorrerTitulos, and "O arquivo X não tem
// títulos" for a file without titles.
std::vector<TBolTitulo> LerArquivoTitulos(const std::string& arquivo);

// The titles' slips in one PDF file, page after page as the titles come. Nothing is written
// before the first title; an unfinished file (an error on the way) leaves nothing.
class PdfDosBoletos {
public:
    explicit PdfDosBoletos(std::string arquivo) : arquivo_(std::move(arquivo)) {}
    void Titulo(const TBolTitulo& t);
    void Terminar();                 // the file takes its name
    bool Iniciado() const { return bool(pdf_); }
    int Paginas() const { return pdf_ ? pdf_->Count() : 0; }

private:
    std::string arquivo_;
    std::optional<qk::report::PdfStream> pdf_;
};

// The collection report, written as the titles come, so that it holds none of them; the file
// appears whole or not at all. An empty `caminho` writes nothing.
class RelatorioDoLote {
public:
    RelatorioDoLote(std::string caminho, const std::string& arquivoTitulos, int numeroArquivo, TDateTime dataArquivo);
    void Titulo(TBolTitulo& t);
    void Terminar(std::ostream& out, size_t titulos);

private:
    [[noreturn]] void Falhou() const;
    void Gravar(const std::vector<std::string>& linhas);

    std::string caminho_;
    QSaveFile arquivo_;
    std::vector<std::string> linhas_;
};

struct ParametrosRemessa {
    std::string arquivo;                 // one bank: this file; several: ArquivoDoBanco(arquivo, banco)
    TLayoutArquivo layout = laCNAB400;
    int numero = 0;                      // the file's sequence number (NumeroArquivo)
    TDateTime data = 0;                  // the file's date and time (DataArquivo)
};

// What became of one bank's remittance.
struct RemessaDoBanco {
    std::string banco;                   // three digits
    std::string arquivo;                 // the file written (or that would have been)
    size_t titulos = 0;
    bool gerada = false;                 // the bank's rule wrote the file
    std::string erro;                    // the rule's refusal, cut short; the other banks go on
};

// "remessa.txt" and bank "104" → "remessa-104.txt".
std::string ArquivoDoBanco(const std::string& arquivo, const std::string& banco);

// One remittance per bank of the titles, in order of the bank codes, each with the titles of that
// bank in their order, written as the titles come (RemessaEmFluxo): nothing of a title is kept
// after its records. A bank whose rule refuses (or writes nothing) does not stop the others.
class RemessasDoLote {
public:
    // `bancos`: the bank codes of the titles to come (CodigoBancoTitulo), which name the files.
    RemessasDoLote(ParametrosRemessa p, const std::set<std::string>& bancos);
    ~RemessasDoLote();
    void Titulo(TBolTitulo& t);
    // The files take their names; then what became of each bank's.
    std::vector<RemessaDoBanco> Terminar();

private:
    struct Banco;
    ParametrosRemessa p_;
    bool variosBancos_;
    std::map<std::string, std::unique_ptr<Banco>> bancos_;
};

// RemessasDoLote over titles in hand.
std::vector<RemessaDoBanco> GerarRemessas(std::vector<TBolTitulo> titulos, const ParametrosRemessa& p);

} // namespace qk::bank_slip::layouts
