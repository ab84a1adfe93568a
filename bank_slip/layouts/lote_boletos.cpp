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

namespace qk::bol {

size_t PercorrerTitulos(const std::string& arquivo, const std::function<void(TBolTitulo&, size_t)>& cada)
{
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) throw qk::Exception("O arquivo " + arquivo + " não foi localizado");
    return LerTitulosJson(in, cada);
}

std::vector<TBolTitulo> LerArquivoTitulos(const std::string& arquivo)
{
    std::vector<TBolTitulo> titulos;
    PercorrerTitulos(arquivo, [&](TBolTitulo& t, size_t) { titulos.push_back(std::move(t)); });
    if (titulos.empty()) throw qk::Exception("O arquivo " + arquivo + " não tem títulos");
    return titulos;
}

void PdfDosBoletos::Titulo(const TBolTitulo& t)
{
    const qk::report::ReportPages p = PaginasBoleto(t);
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
    for (const std::string& l : linhas)
        if (arquivo_.write(l.data(), qint64(l.size())) != qint64(l.size()) || !arquivo_.putChar('\n')) Falhou();
}

std::string ArquivoDoBanco(const std::string& arquivo, const std::string& banco)
{
    std::filesystem::path p(arquivo);
    const std::string ext = p.extension().string();
    p.replace_extension();
    return p.string() + "-" + banco + ext;
}

std::vector<RemessaDoBanco> GerarRemessas(std::vector<TBolTitulo> titulos, const ParametrosRemessa& p)
{
    std::map<std::string, std::vector<size_t>> porBanco;
    for (size_t i = 0; i < titulos.size(); ++i) porBanco[CodigoBancoTitulo(titulos[i])].push_back(i);
    std::vector<RemessaDoBanco> feitas;
    for (const auto& [banco, indices] : porBanco) {
        TBolCobranca c;
        c.LayoutArquivo = p.layout;
        c.TipoMovimento = tmRemessa;
        c.NumeroArquivo = p.numero;
        c.DataArquivo = p.data;
        c.NomeArquivo = porBanco.size() == 1 ? p.arquivo : ArquivoDoBanco(p.arquivo, banco);
        for (size_t i : indices) c.Titulos.Add(std::make_unique<TBolTitulo>(std::move(titulos[i])));
        RemessaDoBanco r;
        r.banco = banco;
        r.arquivo = c.NomeArquivo;
        r.titulos = indices.size();
        try {
            r.gerada = c.GerarRemessa();
        } catch (const std::exception& e) {
            // A message never grows with the input.
            r.erro = qk::Excerpt(e.what(), 2000);
            if (r.erro.empty()) r.erro = "Falha inesperada.";
        }
        feitas.push_back(std::move(r));
    }
    return feitas;
}

} // namespace qk::bol
