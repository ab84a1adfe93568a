#include "bank_slip/layouts/cli/comando_boleto.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_cobranca.h"
#include "bank_slip/layouts/saida.h"
#include "bank_slip/layouts/titulos_json.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/report/render.h"

namespace qk::bol {

std::string UsoComandoBoleto()
{
    return "Uso: quirmak-slip TITULOS.json [--pdf ARQ.pdf] [--png PASTA] [--remessa ARQ] [--layout 240|400]\n"
           "                  [--relatorio ARQ] [--visualizar] [--imprimir [IMPRESSORA]] [--controles]\n"
           "  --pdf ARQ        os boletos de todos os títulos num arquivo PDF\n"
           "  --png PASTA      por título, boleto-N.png (boleto) e ficha-N.png (ficha de compensação)\n"
           "  --remessa ARQ    arquivo remessa, um por banco (ARQ-<banco> quando há vários bancos)\n"
           "  --layout N       layout da remessa: 400 (padrão) ou 240\n"
           "  --relatorio ARQ  relatório de cobrança dos títulos\n"
           "  --visualizar     mostra os boletos na tela\n"
           "  --imprimir [IMP] imprime os boletos (sem IMP: escolha da impressora)\n"
           "  --controles      lista cada controle do boleto preenchido: banda, nome, texto, se imprime\n";
}

namespace {

std::string LerArquivo(const std::string& caminho)
{
    std::ifstream in(caminho, std::ios::binary);
    if (!in) throw qk::Exception("O arquivo " + caminho + " não foi localizado");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ComBanco(const std::string& arquivo, const std::string& banco)
{
    std::filesystem::path p(arquivo);
    const std::string ext = p.extension().string();
    p.replace_extension();
    return p.string() + "-" + banco + ext;
}

} // namespace

int ExecutarComandoBoleto(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string titulosArq, pdf, png, remessa, relatorio, impressora;
    bool visualizar = false, imprimir = false, controles = false;
    TLayoutArquivo layout = laCNAB400;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto valor = [&](std::string& destino) {
            if (i + 1 >= args.size()) throw qk::Exception("Falta o valor de " + a);
            destino = args[++i];
        };
        try {
            if (a == "--help" || a == "-h") {
                out << UsoComandoBoleto();
                return kSaidaOk;
            } else if (a == "--pdf") valor(pdf);
            else if (a == "--png") valor(png);
            else if (a == "--remessa") valor(remessa);
            else if (a == "--relatorio") valor(relatorio);
            else if (a == "--layout") {
                std::string l;
                valor(l);
                if (l == "240") layout = laCNAB240;
                else if (l == "400") layout = laCNAB400;
                else throw qk::Exception("Layout de remessa desconhecido: " + l + " (use 240 ou 400)");
            } else if (a == "--visualizar") visualizar = true;
            else if (a == "--controles") controles = true;
            else if (a == "--imprimir") {
                imprimir = true;
                if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) impressora = args[++i];
            } else if (a.rfind("--", 0) == 0) throw qk::Exception("Opção desconhecida: " + a);
            else if (titulosArq.empty()) titulosArq = a;
            else throw qk::Exception("Argumento a mais: " + a);
        } catch (const std::exception& e) {
            err << e.what() << "\n" << UsoComandoBoleto();
            return kSaidaErro;
        }
    }
    if (titulosArq.empty()) {
        err << "Informe o arquivo JSON dos títulos.\n" << UsoComandoBoleto();
        return kSaidaErro;
    }
    int codigo = kSaidaOk;
    try {
        RegistrarBancos();
        std::vector<TBolTitulo> titulos = TitulosDeJson(LerArquivo(titulosArq));
        if (titulos.empty()) throw qk::Exception("O arquivo " + titulosArq + " não tem títulos");
        if (controles)
            for (size_t i = 0; i < titulos.size(); ++i) {
                const FormularioBoleto f = FormularioPreenchido(titulos[i]);
                out << "# título " << i + 1 << ": " << f.nome.toStdString() << "\n" << DespejarControles(f).toStdString();
            }
        if (!pdf.empty() || visualizar || imprimir) {
            qk::report::ReportPages todas;
            for (const TBolTitulo& t : titulos) {
                qk::report::ReportPages p = PaginasBoleto(t);
                if (todas.title.isEmpty()) todas.title = p.title;
                for (auto& pg : p.pages) todas.pages.push_back(std::move(pg));
            }
            if (!pdf.empty()) {
                qk::report::SavePdf(todas, QString::fromStdString(pdf));
                out << pdf << ": " << titulos.size() << " boleto(s), " << todas.Count() << " página(s)\n";
            }
            DestinoBoleto destino;
            destino.impressora = QString::fromStdString(impressora);
            if (visualizar || imprimir) {
                for (const TBolTitulo& t : titulos) {
                    if (visualizar) Visualizar(t, destino);
                    if (imprimir) Imprimir(t, destino);
                }
            }
        }
        if (!png.empty()) {
            QDir().mkpath(QString::fromStdString(png));
            for (size_t i = 0; i < titulos.size(); ++i) {
                const QString n = QString::number(i + 1);
                const QString dir = QString::fromStdString(png);
                const QString b = dir + "/boleto-" + n + ".png", f = dir + "/ficha-" + n + ".png";
                if (!ImagemBoleto(titulos[i]).save(b) || !ImagemFichaCompensacao(titulos[i]).save(f))
                    throw qk::Exception("Não foi possível gravar as imagens em " + png);
                out << b.toStdString() << "\n" << f.toStdString() << "\n";
            }
        }
        if (!remessa.empty()) {
            std::map<std::string, std::vector<const TBolTitulo*>> porBanco;
            for (const TBolTitulo& t : titulos) porBanco[CodigoBancoTitulo(t)].push_back(&t);
            for (const auto& [banco, lista] : porBanco) {
                TBolCobranca lote;
                lote.LayoutArquivo = layout;
                lote.TipoMovimento = tmRemessa;
                lote.NomeArquivo = porBanco.size() == 1 ? remessa : ComBanco(remessa, banco);
                for (const TBolTitulo* t : lista) lote.Titulos.Add(*t);
                try {
                    if (lote.GerarRemessa())
                        out << lote.NomeArquivo << ": remessa do banco " << banco << ", " << lista.size() << " título(s)\n";
                    else
                        out << "Banco " << banco << ": nenhuma remessa gerada\n";
                } catch (const std::exception& e) {
                    err << "Banco " << banco << ": " << e.what() << "\n";
                    codigo = kSaidaErro;
                }
            }
        }
        if (!relatorio.empty()) {
            TBolCobranca lote;
            lote.NomeArquivo = titulosArq;
            lote.TipoMovimento = tmRemessa;
            lote.DataArquivo = qk::Date();
            for (const TBolTitulo& t : titulos) lote.Titulos.Add(t);
            std::ofstream o(relatorio, std::ios::binary);
            if (!o) throw qk::Exception("Não foi possível gravar o arquivo " + relatorio);
            for (const std::string& l : lote.GerarRelatorio()) o << l << "\n";
            out << relatorio << ": relatório de cobrança, " << titulos.size() << " título(s)\n";
        }
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return kSaidaErro;
    }
    return codigo;
}

} // namespace qk::bol
