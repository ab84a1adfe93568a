#include "bank_slip/layouts/lote_boletos.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_cobranca.h"
#include "bank_slip/layouts/saida.h"
#include "bank_slip/layouts/titulos_json.h"
#include "platform/core/errors.h"

namespace qk::bol {

std::vector<TBolTitulo> LerArquivoTitulos(const std::string& caminho)
{
    std::ifstream in(caminho, std::ios::binary);
    if (!in) throw qk::Exception("O arquivo " + caminho + " não foi localizado");
    std::ostringstream s;
    s << in.rdbuf();
    std::vector<TBolTitulo> titulos = TitulosDeJson(s.str());
    if (titulos.empty()) throw qk::Exception("O arquivo " + caminho + " não tem títulos");
    return titulos;
}

qk::report::ReportPages PaginasBoletos(const std::vector<TBolTitulo>& titulos)
{
    qk::report::ReportPages todas;
    for (const TBolTitulo& t : titulos) {
        qk::report::ReportPages p = PaginasBoleto(t);
        if (todas.title.isEmpty()) todas.title = p.title;
        for (auto& pg : p.pages) todas.pages.push_back(std::move(pg));
    }
    return todas;
}

std::string ArquivoDoBanco(const std::string& arquivo, const std::string& banco)
{
    std::filesystem::path p(arquivo);
    const std::string ext = p.extension().string();
    p.replace_extension();
    return p.string() + "-" + banco + ext;
}

std::vector<RemessaDoBanco> GerarRemessas(const std::vector<TBolTitulo>& titulos, const ParametrosRemessa& p)
{
    std::map<std::string, std::vector<const TBolTitulo*>> porBanco;
    for (const TBolTitulo& t : titulos) porBanco[CodigoBancoTitulo(t)].push_back(&t);
    std::vector<RemessaDoBanco> feitas;
    for (const auto& [banco, lista] : porBanco) {
        TBolCobranca lote;
        lote.LayoutArquivo = p.layout;
        lote.TipoMovimento = tmRemessa;
        lote.NumeroArquivo = p.numero;
        lote.DataArquivo = p.data;
        lote.NomeArquivo = porBanco.size() == 1 ? p.arquivo : ArquivoDoBanco(p.arquivo, banco);
        for (const TBolTitulo* t : lista) lote.Titulos.Add(*t);
        RemessaDoBanco r;
        r.banco = banco;
        r.arquivo = lote.NomeArquivo;
        r.titulos = lista.size();
        try {
            r.gerada = lote.GerarRemessa();
        } catch (const std::exception& e) {
            r.erro = e.what();
        }
        feitas.push_back(std::move(r));
    }
    return feitas;
}

std::vector<std::string> RelatorioCobranca(const std::vector<TBolTitulo>& titulos, const std::string& arquivoTitulos,
                                           TDateTime data, int numero)
{
    TBolCobranca lote;
    lote.NomeArquivo = arquivoTitulos;
    lote.TipoMovimento = tmRemessa;
    lote.NumeroArquivo = numero;
    lote.DataArquivo = data;
    for (const TBolTitulo& t : titulos) lote.Titulos.Add(t);
    return lote.GerarRelatorio();
}

void GravarLinhas(const std::vector<std::string>& linhas, const std::string& arquivo)
{
    std::ofstream o(arquivo, std::ios::binary);
    if (!o) throw qk::Exception("Não foi possível gravar o arquivo " + arquivo);
    for (const std::string& l : linhas) o << l << "\n";
    if (!o.flush()) throw qk::Exception("Não foi possível gravar o arquivo " + arquivo);
}

} // namespace qk::bol
