/*
 * Runs the slip command: it turns the arguments into options, reads the titles file and writes the
 * outputs asked for. The file is gone through twice: the first pass checks the titles, counts them
 * and gathers their banks, and the second feeds each title to the slip outputs, the report and the
 * remittances. The outputs are closed only after the second pass, when the summaries are printed.
 * Errors travel as exceptions up to ExecutarComandoBoleto, which writes them to the error stream
 * and sets the exit code.
 */
#include "bank_slip/layouts/cli/comando_boleto.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_cobranca.h"
#include "bank_slip/layouts/lote_boletos.h"
#include "bank_slip/layouts/saida.h"
#include "bank_slip/layouts/titulos_json.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/report/render.h"

namespace qk::bank_slip::layouts::cli {

// Printed for --help and after an error in the arguments. It is plain text with no link to
// LerOpcoes, so an option or default changed there has to be changed here by hand.
std::string UsoComandoBoleto()
{
    return "Uso: quirmak-slip TITULOS.json [--pdf ARQ.pdf] [--png PASTA] [--remessa ARQ --numero-arquivo N]\n"
           "                  [--layout 240|400] [--data-arquivo DD/MM/AAAA] [--relatorio ARQ] [--visualizar]\n"
           "                  [--imprimir [IMPRESSORA]] [--controles]\n"
           "  --pdf ARQ        os boletos de todos os títulos num arquivo PDF\n"
           "  --png PASTA      por título, boleto-N.png (boleto) e ficha-N.png (ficha de compensação)\n"
           "  --remessa ARQ    arquivo remessa, um por banco (ARQ-<banco> quando há vários bancos)\n"
           "  --numero-arquivo N\n"
           "                   número sequencial do arquivo remessa, o próximo da sequência que o banco\n"
           "                   espera (o banco recusa um número repetido ou fora de ordem); obrigatório com\n"
           "                   --remessa: sem ele nenhuma remessa é gerada. Com vários bancos, vale para o\n"
           "                   arquivo de cada um\n"
           "  --data-arquivo DD/MM/AAAA\n"
           "                   data do arquivo remessa e do relatório (padrão: o dia em que são gerados;\n"
           "                   a hora gravada é sempre a da geração)\n"
           "  --layout N       layout da remessa: 400 (padrão) ou 240\n"
           "  --relatorio ARQ  relatório de cobrança dos títulos\n"
           "  --visualizar     mostra os boletos na tela\n"
           "  --imprimir [IMP] imprime os boletos (sem IMP: escolha da impressora)\n"
           "  --controles      lista cada controle do boleto preenchido: banda, nome, texto, se imprime\n"
           "Todos os títulos são lidos e conferidos antes de qualquer arquivo ser gravado; um erro ao\n"
           "montar um boleto interrompe o comando, e o PDF só aparece completo. Com 1000 títulos ou\n"
           "mais, o andamento vai para a saída de erros.\n";
}

namespace {

struct Opcoes {
    std::string titulos, pdf, png, remessa, relatorio, impressora;
    bool visualizar = false, imprimir = false, controles = false;
    TLayoutArquivo layout = laCNAB400;
    // Optional, so that "not given" stays distinct from a value: a remittance without a number is
    // refused, and a missing date means the current day.
    std::optional<int> numeroArquivo;
    std::optional<TDateTime> dataArquivo;

    // The outputs that SaidasDoTitulo makes. A new output per title must be added here too, or the
    // second pass never calls Fazer for it; AlgumaSaida then covers it through this method.
    bool PorTitulo() const { return controles || !pdf.empty() || visualizar || imprimir || !png.empty(); }
    bool AlgumaSaida() const { return PorTitulo() || !remessa.empty() || !relatorio.empty(); }
};

// An error message with everything that came from outside cut short: a message never grows with
// the input.
std::string Mensagem(const std::exception& e) { return qk::Excerpt(e.what(), 2000); }

int NumeroArquivo(const std::string& texto)
{
    int n = 0;
    // The limit of nine digits keeps std::stoi within an int (at most 999999999). Signs and blanks
    // are refused because only digits pass.
    const bool digitos = !texto.empty() && texto.size() <= 9 && texto.find_first_not_of("0123456789") == std::string::npos;
    if (digitos) n = std::stoi(texto);
    // n is still 0 when the text was refused above, so this one test catches both a malformed
    // number and a zero.
    if (n < 1)
        throw qk::Exception("Número do arquivo inválido: " + qk::Excerpt(texto) + " (use um número inteiro de 1 em diante)");
    return n;
}

TDateTime DataArquivo(const std::string& texto)
{
    int d = 0, m = 0, a = 0, lidos = 0;
    TDateTime r = 0;
    // %n stores how many characters were read and is not counted in sscanf's result, hence 3.
    // Comparing it with the size refuses trailing text, and the length of 10 refuses "1/2/2025",
    // which has 8 characters. TryEncodeDate has the last word on the day itself and fills r.
    if (std::sscanf(texto.c_str(), "%2d/%2d/%4d%n", &d, &m, &a, &lidos) != 3 || size_t(lidos) != texto.size() ||
        texto.size() != 10 || !qk::TryEncodeDate(a, m, d, r))
        throw qk::Exception("Data do arquivo inválida: " + qk::Excerpt(texto) + " (use DD/MM/AAAA)");
    return r;
}

Opcoes LerOpcoes(const std::vector<std::string>& args, bool& ajuda)
{
    Opcoes o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, even one starting with "--", and moves i
        // past it so that the loop does not read it again.
        auto valor = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw qk::Exception("Falta o valor de " + a);
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Help ends the reading at once: later arguments are not looked at and the checks
            // after the loop are skipped, so --help works without a titles file.
            ajuda = true;
            return o;
        } else if (a == "--pdf") o.pdf = valor();
        else if (a == "--png") o.png = valor();
        else if (a == "--remessa") o.remessa = valor();
        else if (a == "--relatorio") o.relatorio = valor();
        else if (a == "--numero-arquivo") o.numeroArquivo = NumeroArquivo(valor());
        else if (a == "--data-arquivo") o.dataArquivo = DataArquivo(valor());
        else if (a == "--layout") {
            const std::string& l = valor();
            if (l == "240") o.layout = laCNAB240;
            else if (l == "400") o.layout = laCNAB400;
            else throw qk::Exception("Layout de remessa desconhecido: " + qk::Excerpt(l) + " (use 240 ou 400)");
        } else if (a == "--visualizar") o.visualizar = true;
        else if (a == "--controles") o.controles = true;
        else if (a == "--imprimir") {
            o.imprimir = true;
            // The printer's name is optional, so any next argument that does not start with "--"
            // is taken as the printer. In "--imprimir lote.json" the file name becomes the
            // printer; the titles file has to come before --imprimir or after another option.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.impressora = args[++i];
        } else if (a.rfind("--", 0) == 0) throw qk::Exception("Opção desconhecida: " + qk::Excerpt(a));
        else if (o.titulos.empty()) o.titulos = a;
        else throw qk::Exception("Argumento a mais: " + qk::Excerpt(a));
    }
    // Checks that involve several options wait until the loop ends, so the order of the arguments
    // does not matter to them.
    if (o.titulos.empty()) throw qk::Exception("Informe o arquivo JSON dos títulos.");
    // A remittance numbered 0, or with a number the bank has already had, is refused by the bank:
    // only the user knows where the agreement's sequence stands.
    if (!o.remessa.empty() && !o.numeroArquivo)
        throw qk::Exception("Informe com --numero-arquivo N o número sequencial do arquivo remessa (o próximo "
                            "que o banco espera); nenhuma remessa foi gerada.");
    return o;
}

// "Título 3 (NF7)": the title by its place in the file and its document number.
std::string NomeDoTitulo(const TBolTitulo& t, size_t numero)
{
    std::string s = "Título " + std::to_string(numero);
    // The document number comes from the input file, so it is cut short before it goes into a
    // message.
    if (!t.NumeroDocumento.empty()) s += " (" + qk::Excerpt(t.NumeroDocumento, 30) + ")";
    return s;
}

// "quirmak-slip: 3000 de 100000 títulos" every thousand titles, on runs of a thousand or more.
class Andamento {
public:
    static constexpr size_t kPasso = 1000;
    Andamento(std::ostream& err, size_t total) : err_(err), total_(total) {}
    void Titulo(size_t numero)
    {
        // With 2500 titles it reports at 1000, 2000 and 2500; with 999 it stays silent. The second
        // condition makes the last line show the full total when that is not a multiple of a
        // thousand.
        if (total_ >= kPasso && (numero % kPasso == 0 || numero == total_))
            err_ << "quirmak-slip: " << numero << " de " << total_ << " títulos\n" << std::flush;
    }

private:
    std::ostream& err_;
    size_t total_;
};

// The slip outputs of one title: controls, PDF pages, preview, print, pictures.
class SaidasDoTitulo {
public:
    SaidasDoTitulo(const Opcoes& o, std::ostream& out) : o_(o), out_(out)
    {
        destino_.impressora = QString::fromStdString(o.impressora);
        // The result of mkpath is not looked at here: if the folder cannot be made, saving the
        // first picture in Fazer fails and raises the error.
        if (!o.png.empty()) QDir().mkpath(QString::fromStdString(o.png));
    }

    // n is the title's number in the file and names its pictures, so title 3 gives boleto-3.png
    // and ficha-3.png. A picture that cannot be saved throws, which stops the whole run.
    void Fazer(const TBolTitulo& t, size_t n)
    {
        if (o_.controles) {
            const FormularioBoleto f = FormularioPreenchido(t);
            out_ << "# título " << n << ": " << f.nome.toStdString() << "\n" << DespejarControles(f).toStdString();
        }
        if (!o_.pdf.empty()) pdf_.Titulo(t);
        if (o_.visualizar) Visualizar(t, destino_);
        if (o_.imprimir) Imprimir(t, destino_);
        if (!o_.png.empty()) {
            const QString num = QString::number(n);
            const QString dir = QString::fromStdString(o_.png);
            const QString b = dir + "/boleto-" + num + ".png", f = dir + "/ficha-" + num + ".png";
            if (!ImagemBoleto(t).save(b) || !ImagemFichaCompensacao(t).save(f))
                throw qk::Exception("Não foi possível gravar as imagens em " + o_.png);
            // The names are listed only once both pictures are saved.
            out_ << b.toStdString() << "\n" << f.toStdString() << "\n";
        }
    }

    // Called once, after the last title: it completes the PDF and reports it. Nothing is printed
    // when no PDF was started.
    void Terminar(size_t titulos)
    {
        if (!pdf_.Iniciado()) return;
        pdf_.Terminar();
        out_ << o_.pdf << ": " << titulos << " boleto(s), " << pdf_.Paginas() << " página(s)\n";
    }

private:
    // Must stay declared before pdf_, whose initialiser reads o_.pdf: members are initialised in
    // the order of declaration. As a reference, it also needs the options to outlive this object.
    const Opcoes& o_;
    std::ostream& out_;
    DestinoBoleto destino_;
    PdfDosBoletos pdf_{o_.pdf};   // unfinished at an error: then no file is left
};

} // namespace

int ExecutarComandoBoleto(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Declared outside the two try blocks because the first fills it and the second uses it.
    Opcoes o;
    try {
        bool ajuda = false;
        o = LerOpcoes(args, ajuda);
        if (ajuda) {
            out << UsoComandoBoleto();
            return kSaidaOk;
        }
    } catch (const std::exception& e) {
        // Only errors in the arguments bring the usage text along; errors from the work itself
        // print their message alone.
        err << Mensagem(e) << "\n" << UsoComandoBoleto();
        return kSaidaErro;
    }
    int codigo = kSaidaOk;
    try {
        RegistrarBancos();
        // The file's date is the day it is made unless one is given; the time is always the moment.
        const TDateTime dataArquivo = o.dataArquivo ? *o.dataArquivo + qk::Time() : qk::Now();
        // Every title is read and checked before anything is written, one at a time; the banks
        // of the titles name the remittance files.
        std::set<std::string> bancos;
        // The banks are gathered only for a remittance. The count returned here serves as the
        // total for the progress lines and the closing summaries.
        const size_t total = PercorrerTitulos(o.titulos, [&](TBolTitulo& t, size_t) {
            if (!o.remessa.empty()) bancos.insert(CodigoBancoTitulo(t));
        });
        if (total == 0) throw qk::Exception("O arquivo " + o.titulos + " não tem títulos");
        if (!o.AlgumaSaida()) {
            // Reading the file was all that was asked: say so, rather than end in silence.
            out << total << " título(s) lido(s) e conferido(s); nenhuma saída foi pedida (--pdf, --png, --remessa, "
                           "--relatorio, --visualizar, --imprimir ou --controles).\n";
            return kSaidaOk;
        }

        // The slips, the report and the remittances go out as the titles come: none is kept.
        SaidasDoTitulo saidas(o, out);
        // Built even without --relatorio, with an empty path in that case, and the number falls
        // back to 0 when --numero-arquivo was not given.
        RelatorioDoLote relatorio(o.relatorio, o.titulos, o.numeroArquivo.value_or(0), dataArquivo);
        // Stays empty without --remessa. When it is built, numeroArquivo holds a value, because
        // LerOpcoes refuses --remessa without it, and the set of banks is complete after the first
        // pass.
        std::optional<RemessasDoLote> remessas;
        if (!o.remessa.empty())
            remessas.emplace(ParametrosRemessa{o.remessa, o.layout, *o.numeroArquivo, dataArquivo}, bancos);
        Andamento andamento(err, total);
        // Reads the file again from the start, so it must still be there and unchanged: the total
        // and the set of banks come from the first pass.
        PercorrerTitulos(o.titulos, [&](TBolTitulo& t, size_t n) {
            // Covers the slips and the report, so that their errors name the title at fault. An
            // error thrown by remessas->Titulo goes up without that prefix.
            try {
                if (o.PorTitulo()) saidas.Fazer(t, n);
                relatorio.Titulo(t);
            } catch (const std::exception& e) {
                throw qk::Exception(NomeDoTitulo(t, n) + ": " + Mensagem(e));
            }
            if (remessas) remessas->Titulo(t);
            andamento.Titulo(n);
        });
        // The closing calls come after the pass over all titles; an exception during that pass
        // skips them and goes straight to the catch below.
        saidas.Terminar(total);
        relatorio.Terminar(out, total);

        if (remessas) {
            // Each bank's result stands alone: an error for one is reported and turns the exit
            // code to kSaidaErro, yet the loop goes on, so the files made for the other banks are
            // still listed.
            for (const RemessaDoBanco& r : remessas->Terminar()) {
                if (!r.erro.empty()) {
                    err << "Banco " << r.banco << ": " << r.erro << "\n";
                    codigo = kSaidaErro;
                } else if (r.gerada) {
                    out << r.arquivo << ": remessa do banco " << r.banco << ", " << r.titulos
                        << " título(s), arquivo número " << *o.numeroArquivo << "\n";
                } else {
                    // Neither an error nor a file: the bank is mentioned, but the exit code does
                    // not change.
                    out << "Banco " << r.banco << ": nenhuma remessa gerada\n";
                }
            }
        }
    } catch (const std::exception& e) {
        err << Mensagem(e) << "\n";
        return kSaidaErro;
    }
    return codigo;
}

} // namespace qk::bank_slip::layouts::cli
