/*
 * Streams titles from a JSON file into the batch outputs: one PDF, one collection report and one
 * remittance file per bank. Each output takes the titles one by one through Titulo and is
 * completed by Terminar, which must come last. PDF and report errors are thrown, while a
 * remittance error is kept in its bank's result so the other banks go on.
 */
#include "bank_slip/layouts/lote_boletos.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_cobranca.h"
#include "bank_slip/layouts/saida.h"
#include "bank_slip/layouts/titulos_json.h"
#include "platform/core/errors.h"

namespace qk::bank_slip::layouts {

size_t PercorrerTitulos(const std::string& arquivo, const std::function<void(TBolTitulo&, size_t)>& cada)
{
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) throw qk::Exception("O arquivo " + arquivo + " não foi localizado");
    return LerTitulosJson(in, cada);
}

std::vector<TBolTitulo> LerArquivoTitulos(const std::string& arquivo)
{
    std::vector<TBolTitulo> titulos;
    // Moving is allowed because the reader hands over a title the callback may change.
    PercorrerTitulos(arquivo, [&](TBolTitulo& t, size_t) { titulos.push_back(std::move(t)); });
    if (titulos.empty()) throw qk::Exception("O arquivo " + arquivo + " não tem títulos");
    return titulos;
}

void PdfDosBoletos::Titulo(const TBolTitulo& t)
{
    const qk::report::ReportPages p = PaginasBoleto(t);
    // Opened with the first title, whose pages supply the document title; without titles no PDF is
    // started and Terminar does nothing.
    if (!pdf_) pdf_.emplace(QString::fromStdString(arquivo_), p.title);
    pdf_->Add(p);
}

void PdfDosBoletos::Terminar()
{
    if (pdf_) pdf_->Finish();
}

RelatorioDoLote::RelatorioDoLote(std::string caminho, const std::string& arquivoTitulos, int numeroArquivo,
                                 TDateTime dataArquivo)
    : caminho_(std::move(caminho))
{
    // An empty path means that no report is wanted; Titulo and Terminar test the same condition.
    if (caminho_.empty()) return;
    arquivo_.setFileName(QString::fromStdString(caminho_));
    if (!arquivo_.open(QIODevice::WriteOnly)) Falhou();
    TBolCobranca c;
    c.NomeArquivo = arquivoTitulos;
    c.TipoMovimento = tmRemessa;
    c.NumeroArquivo = numeroArquivo;
    c.DataArquivo = dataArquivo;
    Gravar(c.CabecalhoRelatorio());
}

void RelatorioDoLote::Titulo(TBolTitulo& t)
{
    if (caminho_.empty()) return;
    // The buffer is reused from title to title; without clearing it, earlier titles would be
    // written again.
    linhas_.clear();
    TBolCobranca::LinhasRelatorio(t, linhas_);
    Gravar(linhas_);
}

void RelatorioDoLote::Terminar(std::ostream& out, size_t titulos)
{
    if (caminho_.empty()) return;
    if (!arquivo_.commit()) Falhou();
    out << caminho_ << ": relatório de cobrança, " << titulos << " título(s)\n";
}

void RelatorioDoLote::Falhou() const { throw qk::Exception("Não foi possível gravar o arquivo " + caminho_); }

void RelatorioDoLote::Gravar(const std::vector<std::string>& linhas)
{
    // A short write counts as a failure. The line end is added here, so the lines come without
    // one.
    for (const std::string& l : linhas)
        if (arquivo_.write(l.data(), qint64(l.size())) != qint64(l.size()) || !arquivo_.putChar('\n')) Falhou();
}

std::string ArquivoDoBanco(const std::string& arquivo, const std::string& banco)
{
    // Only the last extension is set aside: saida/cob.rem with bank 341 becomes saida/cob-341.rem,
    // and cob becomes cob-341.
    std::filesystem::path p(arquivo);
    const std::string ext = p.extension().string();
    p.replace_extension();
    return p.string() + "-" + banco + ext;
}

struct RemessasDoLote::Banco {
    TBolCobranca lote;                   // the file's settings; its Titulos stay empty
    std::optional<RemessaEmFluxo> remessa;
    RemessaDoBanco r;
};

namespace {
// A message never grows with the input.
std::string Recusa(const std::exception& e)
{
    std::string erro = qk::Excerpt(e.what(), 2000);
    // An empty erro means success to Titulo and Terminar, so a failure without a message must
    // still get a text.
    return erro.empty() ? std::string("Falha inesperada.") : erro;
}
} // namespace

RemessasDoLote::RemessasDoLote(ParametrosRemessa p, const std::set<std::string>& bancos)
    : p_(std::move(p)), variosBancos_(bancos.size() > 1)
{
}

// Defined here, where Banco is complete, as destroying a unique_ptr to it requires.
RemessasDoLote::~RemessasDoLote() = default;

void RemessasDoLote::Titulo(TBolTitulo& t)
{
    const std::string codigo = CodigoBancoTitulo(t);
    // Creates a null entry at a bank's first title; the settings are then filled in before the
    // remittance is built from them.
    std::unique_ptr<Banco>& b = bancos_[codigo];
    if (!b) {
        b = std::make_unique<Banco>();
        b->lote.LayoutArquivo = p_.layout;
        b->lote.TipoMovimento = tmRemessa;
        b->lote.NumeroArquivo = p_.numero;
        b->lote.DataArquivo = p_.data;
        b->lote.NomeArquivo = variosBancos_ ? ArquivoDoBanco(p_.arquivo, codigo) : p_.arquivo;
        b->remessa.emplace(b->lote);
        b->r.banco = codigo;
        b->r.arquivo = b->lote.NomeArquivo;
    }
    // Counted before the refusal check, so the total includes titles that come after the bank's
    // error.
    ++b->r.titulos;
    if (!b->r.erro.empty()) return;   // the bank's file is already refused
    try {
        b->remessa->Titulo(t);
    } catch (const std::exception& e) {
        b->r.erro = Recusa(e);
        // Dropped at the first error; the erro check above keeps later titles from reaching it.
        b->remessa.reset();
    }
}

std::vector<RemessaDoBanco> RemessasDoLote::Terminar()
{
    std::vector<RemessaDoBanco> feitas;
    for (auto& [codigo, b] : bancos_) {
        if (b->r.erro.empty()) {
            try {
                // Closing the file can fail as well, and that too is recorded for this bank alone.
                b->r.gerada = b->remessa->Terminar();
            } catch (const std::exception& e) {
                b->r.erro = Recusa(e);
            }
        }
        b->remessa.reset();
        feitas.push_back(b->r);
    }
    bancos_.clear();
    return feitas;
}

std::vector<RemessaDoBanco> GerarRemessas(std::vector<TBolTitulo> titulos, const ParametrosRemessa& p)
{
    std::set<std::string> bancos;
    // The banks are gathered first because the file names depend on there being more than one;
    // with too few in the set, several banks would get the same path.
    for (const TBolTitulo& t : titulos) bancos.insert(CodigoBancoTitulo(t));
    RemessasDoLote remessas(p, bancos);
    for (TBolTitulo& t : titulos) remessas.Titulo(t);
    return remessas.Terminar();
}

} // namespace qk::bank_slip::layouts
