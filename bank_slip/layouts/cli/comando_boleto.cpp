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
#include "bank_slip/layouts/lote_boletos.h"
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
        std::vector<TBolTitulo> titulos = LerArquivoTitulos(titulosArq);
        if (controles)
            for (size_t i = 0; i < titulos.size(); ++i) {
                const FormularioBoleto f = FormularioPreenchido(titulos[i]);
                out << "# título " << i + 1 << ": " << f.nome.toStdString() << "\n" << DespejarControles(f).toStdString();
            }
        if (!pdf.empty() || visualizar || imprimir) {
            if (!pdf.empty()) {
                const qk::report::ReportPages todas = PaginasBoletos(titulos);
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
            for (const RemessaDoBanco& r : GerarRemessas(titulos, {remessa, layout, 0, 0})) {
                if (!r.erro.empty()) {
                    err << "Banco " << r.banco << ": " << r.erro << "\n";
                    codigo = kSaidaErro;
                } else if (r.gerada) {
                    out << r.arquivo << ": remessa do banco " << r.banco << ", " << r.titulos << " título(s)\n";
                } else {
                    out << "Banco " << r.banco << ": nenhuma remessa gerada\n";
                }
            }
        }
        if (!relatorio.empty()) {
            GravarLinhas(RelatorioCobranca(titulos, titulosArq, qk::Date()), relatorio);
            out << relatorio << ": relatório de cobrança, " << titulos.size() << " título(s)\n";
        }
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return kSaidaErro;
    }
    return codigo;
}

} // namespace qk::bol
