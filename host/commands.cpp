// quirmak-host's commands.
#include "host/commands.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include "embedded_db/materiais_demo.h"
#include "embedded_db/talvo_database.h"
#include "embedded_db/talvo_server.h"
#include "frame/settings.h"
#include "frame/u_erro.h"
#include "host/formulario_nota_demo.h"
#include "host/biblioteca_host.h"
#include "host/main_window.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text_lines.h"
#include "platform/db/database.h"
#include "platform/db/postgres/server_address.h"
#include "platform/db/query.h"
#include "platform/dotmatrix/outputs.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/translation.h"

namespace qk::host {
namespace {

// One line for the terminal: line breaks become blanks.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    // Runs of blanks shrink to one, so the "\r\n" of "a\r\nb", by now two blanks, comes out as "a
    // b". At most one blank is left at either end, and Trim takes it off.
    std::string out;
    for (char c : s) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return Trim(out);
}

// Prints the message but does not end the command: callers return kExitError themselves after it.
void PrintError(std::ostream& err, const std::string& message) { err << "Erro: " << OneLine(message) << "\n"; }

// The statement's first word (upper case), after blanks, comments and opening
// parentheses.
std::string FirstWord(const std::string& sql) {
    size_t i = 0;
    // One pass skips blanks and parentheses and then a single comment, so any mix of them before
    // the first word is consumed. The position may reach the end of the text, where compare sees
    // an empty rest and the loop breaks.
    for (;;) {
        while (i < sql.size() && (std::isspace((unsigned char)sql[i]) || sql[i] == '(')) ++i;
        if (sql.compare(i, 2, "--") == 0) {
            // The position stays on the line break, which the next pass skips as a blank. A
            // comment that runs to the end of the text leaves no word, hence the empty result.
            i = sql.find('\n', i);
            if (i == std::string::npos) return "";
        } else if (sql.compare(i, 2, "/*") == 0) {
            i = sql.find("*/", i + 2);
            if (i == std::string::npos) return "";
            i += 2;
        } else {
            break;
        }
    }
    size_t j = i;
    while (j < sql.size() && (std::isalpha((unsigned char)sql[j]))) ++j;
    return UpperCase(sql.substr(i, j - i));
}

// The text the error dialog would show for an error on this connection.
std::string FriendlyText(db::Connection& c, const std::exception& e) {
    // The lookup passed along queries this same connection for a message's wording, so the
    // connection must still be open when an error is put into words. No row found gives an empty
    // string.
    return frame::TextoParaOUsuario(e, [&c](const std::string& mensagem) {
        auto cur = c.Query(frame::kSqlMensagemErro, {{"1", Variant(mensagem)}});
        return cur->Next() ? cur->Value(0).AsString() : std::string();
    });
}

// An error on this connection as one line: the friendly text and, unless it
// says it already, the server's text that names the table and column.
std::string ErrorLine(db::Connection& c, const std::exception& e) {
    // With server text S and friendly text F the result is S when F is empty or equal to S, F when
    // it contains S, and "F (S)" otherwise. An empty S counts as contained, so no empty
    // parentheses appear; if both are empty the result is empty too, and a caller that needs a
    // text must supply one.
    const std::string server = frame::TextoTecnico(e);
    const std::string friendly = FriendlyText(c, e);
    if (friendly.empty() || friendly == server) return server;
    if (friendly.find(server) != std::string::npos) return friendly;
    return friendly + " (" + server + ")";
}

// Long work's steps, one line each on the error output.
embedded_db::Progress ProgressTo(std::ostream& err) {
    // The stream is captured by reference and must outlive the returned callback. The flush makes
    // a step visible while the long work is still going on.
    return [&err](const std::string& step) { err << step << "\n" << std::flush; };
}

// Returns true when the whole text is one number. On false, `out` may already hold a partly read
// value ("12x" stores 12), so callers must not go on with it.
bool ParseNumber(const std::string& s, double& out) {
    // Accepts "0.5" and "0,5".
    std::string t = s;
    for (char& c : t)
        if (c == ',') c = '.';
    try {
        // stod stops at the first character it cannot use, and comparing `used` with the length
        // catches the rest. "1.234,5" becomes "1.234.5", of which 1.234 is read, 5 characters out
        // of 7, and it is refused. An empty text makes stod throw and ends in the catch.
        size_t used = 0;
        out = std::stod(t, &used);
        return used == t.size() && !t.empty();
    } catch (...) {
        return false;
    }
}

// The outcome of Parse. When `error` is not empty, reading stopped at that argument, and the other
// members hold just what came before it.
struct Parsed {
    HostOptions options;
    // The command's name is element 0 and its arguments follow, so the size checks in the commands
    // count the name too: "sql BANCO instrução" has size 3.
    std::vector<std::string> positional;
    bool help = false;
    std::string error;
};

// Reads the command line without judging the command or its number of arguments; RunCommand and
// the commands do that. PrepareHeadless, NeedsGui and RunCommand each parse the same arguments
// anew, so it must stay free of output and lasting effects.
Parsed Parse(const std::vector<std::string>& args) {
    Parsed p;
    // Set before the loop so that --user, wherever it stands, replaces it.
    p.options.user = DefaultUser();
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded) {
            p.positional.push_back(a);
            continue;
        }
        if (a == "--") {   // what follows is no option, e.g. a statement starting with a comment
            optionsEnded = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            p.help = true;
            continue;
        }
        // An argument with a single dash, such as "-5", is taken as positional; "-h" was dealt
        // with above.
        if (a.rfind("--", 0) != 0) {
            p.positional.push_back(a);
            continue;
        }
        std::string name = a, value;
        bool hasValue = false;
        // The first equals sign separates name and value, so "--pdf=a=b.pdf" gives the value
        // "a=b.pdf".
        if (size_t eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            hasValue = true;
        }
        // Fetches the option's value: the part after the equals sign, else the next argument
        // whatever it looks like, so "--user --help" takes "--help" as the name. Moving `i` on
        // keeps the loop from reading that argument a second time. On false `error` is set and
        // Parse must return.
        auto take = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= args.size()) {
                p.error = "A opção " + name + " precisa de um valor.";
                return false;
            }
            value = args[++i];
            return true;
        };
        if (name == "--user") {
            if (!take()) return p;
            if (Trim(value).empty()) {
                p.error = "Usuário não informado em --user.";
                return p;
            }
            p.options.user = UpperCase(Trim(value));
        } else if (name == "--company") {
            if (!take()) return p;
            if (!ParseNumber(value, p.options.company)) {
                p.error = "Código de empresa inválido em --company: \"" + value + "\".";
                return p;
            }
        } else if (name == "--language") {
            if (!take()) return p;
            int64_t n = 0;
            // The range is checked on the 64-bit number, before it is narrowed to int below.
            if (!TryStrToInt(value, n) || n < 1 || n > 3) {
                p.error = "Idioma inválido em --language: \"" + value + "\" (1 português, 2 espanhol, 3 inglês).";
                return p;
            }
            p.options.language = int(n);
        } else if (name == "--capture" || name == "--pdf" || name == "--port") {
            // An empty value, as in "--pdf=", is accepted here and has the effect of leaving the
            // option out, because CmdPrintInvoice tests these texts with empty().
            if (!take()) return p;
            (name == "--capture" ? p.options.capture : name == "--pdf" ? p.options.pdf : p.options.port) = value;
        } else if (name == "--cliente" || name == "--transportadora" || name == "--propriedade") {
            if (!take()) return p;
            // The reference picks the field to fill, so one check serves the three options. Zero
            // passes, negative numbers do not.
            double& destino = name == "--cliente" ? p.options.cliente
                              : name == "--transportadora" ? p.options.transportadora : p.options.propriedade;
            if (!ParseNumber(value, destino) || destino < 0) {
                p.error = "Código inválido em " + name + ": \"" + value + "\".";
                return p;
            }
        } else if (name == "--modeless" && !hasValue) {
            // The option takes no value: "--modeless=1" fails the condition above and ends up as
            // an unknown option.
            p.options.modeless = true;
        } else if (name == "--open") {
            if (!take()) return p;
            // Checked while parsing, so that a mistyped screen name is reported before a database
            // or window is opened.
            if (!ProcuraEntrada(value)) {
                p.error = "Tela desconhecida em --open: \"" + value + "\".";
                return p;
            }
            p.options.openAtStart = value;
        } else if (name == "--server-clock-offset") {
            if (!take()) return p;
            if (!ParseNumber(value, p.options.serverClockOffset)) {
                p.error = "Diferença de relógio inválida em --server-clock-offset: \"" + value + "\".";
                return p;
            }
        } else {
            // Names the argument as it was typed, with any value after the equals sign.
            p.error = "Opção desconhecida: " + a + " (veja quirmak-host --help).";
            return p;
        }
    }
    return p;
}

embedded_db::SettingReader HostSettings() {
    return [](const std::string& key) { return frame::Setting(key); };
}

// Creates the demonstration database on a server or in a file, depending on the form of the
// address. Errors are not caught here: they travel to RunCommand, which prints them and returns
// kExitError.
int CmdInitDb(const std::vector<std::string>& pos, std::ostream& out, std::ostream& err) {
    if (pos.size() != 2) {
        PrintError(err, "Uso: quirmak-host init-db BANCO");
        return kExitError;
    }
    if (db::postgres::IsServerAddress(pos[1])) {
        embedded_db::InstallTalvoServerDatabase(pos[1], frame::Setting("database/password"), HostSettings());
        // The redacted form of the address is printed instead of the argument itself, which may
        // carry a password.
        out << "Banco de dados de demonstração instalado em \"" << db::postgres::RedactedServerAddress(pos[1]) << "\".\n";
        return kExitOk;
    }
    // Progress goes to the error output, which keeps the standard output down to the one closing
    // line.
    embedded_db::CreateDemoDatabase(pos[1], ProgressTo(err));
    out << "Banco de dados de demonstração criado em \"" << pos[1] << "\".\n";
    return kExitOk;
}

int CmdDemoMateriais(const std::vector<std::string>& pos, const HostOptions& options, std::ostream& out,
                     std::ostream& err) {
    // Zero stands for a missing or bad quantity. A wrong number of arguments, "abc", "12x" and a
    // number too large for stoll all leave it at 0, and the single test below answers them with
    // the usage line.
    int64_t n = 0;
    if (pos.size() == 3) {
        try {
            size_t usado = 0;
            n = std::stoll(pos[2], &usado);
            if (usado != pos[2].size()) n = 0;
        } catch (const std::exception&) {
            n = 0;
        }
    }
    if (n <= 0) {
        PrintError(err, "Uso: quirmak-host demo-materiais BANCO QUANTIDADE");
        return kExitError;
    }
    // Opened outside the try because ErrorLine needs an open connection. A failure to connect goes
    // to RunCommand, which prints the exception's own text.
    auto conn = OpenHostConnection(pos[1], options);
    int64_t primeiro = 0;
    try {
        // Returns the first code used. The closing message takes the codes as consecutive: a first
        // code of 101 with 5 materials is reported as 101 to 105.
        primeiro = embedded_db::InsereMateriaisDemo(*conn, n, ProgressTo(err));
    } catch (const EAbort&) {
        // The clause stands before the general one so that an abort passes through without a
        // message; RunCommand turns it into kExitError in silence.
        throw;
    } catch (const std::exception& e) {
        PrintError(err, "Não foi possível gerar os materiais de demonstração: " + ErrorLine(*conn, e));
        return kExitError;
    }
    out << n << " materiais de demonstração incluídos (códigos " << primeiro << " a " << primeiro + n - 1 << ").\n";
    return kExitOk;
}

int CmdSql(const std::vector<std::string>& pos, const HostOptions& options, std::ostream& out, std::ostream& err) {
    // The statement has to arrive as one argument, so it must be quoted in the shell; unquoted
    // words would raise the count and bring the usage line.
    if (pos.size() != 3) {
        PrintError(err, "Uso: quirmak-host sql BANCO \"instrução\"");
        return kExitError;
    }
    auto conn = OpenHostConnection(pos[1], options);
    try {
        RunStatement(*conn, pos[2], out);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        PrintError(err, "A instrução SQL foi recusada: " + ErrorLine(*conn, e));
        return kExitError;
    }
    return kExitOk;
}

// Prints an invoice through the library's entry point on a report printer of
// the host's, headless: the set-up dialog is confirmed as it stands and every
// message box of the library is answered with its default button and written
// to `err`. With --capture, --pdf or --port the report goes to those files;
// without, where the layout sends it (print queue or port); a layout that
// shows its report in the preview is refused then (nothing printed or marked),
// naming the options.
int CmdPrintInvoice(const std::vector<std::string>& pos, const HostOptions& options, std::ostream& out,
                    std::ostream& err) {
    double sequencial = 0;
    // Four elements with the command's name. The number is checked before anything is opened.
    if (pos.size() != 4 || !ParseNumber(pos[3], sequencial)) {
        PrintError(err, "Uso: quirmak-host print-invoice BANCO ENTRADA SEQUENCIAL [--capture ARQ | --pdf ARQ | "
                        "--port ARQ]");
        return kExitError;
    }
    if (QApplication::instance() == nullptr) {
        PrintError(err, "A interface gráfica não foi iniciada.");
        return kExitError;
    }
    auto conn = OpenHostConnection(pos[1], options);
    dotmatrix::TRDprint rdprint;
    dotmatrix::Capture captura;
    const bool paraArquivo = !options.capture.empty() || !options.pdf.empty() || !options.port.empty();
    // With a file option the report is collected in `captura` and written out after the library
    // has finished. Without one, `captura` is not connected to the printer and stays empty, which
    // the checks at the end rely on.
    if (paraArquivo) rdprint.FixedOutput = &captura;
    rdprint.SetupDialog = [](dotmatrix::TRDprint&) { return true; };
    // A layout that switches the preview on would wait for a window nobody answers here.
    rdprint.PreviewWindow = [](const dotmatrix::Report&) {
        throw Exception(kMsgPreviewSemSaida);
    };
    // A modal message box runs its own event loop inside the library's call, and this timer keeps
    // firing in it. That is how a box can be answered although the call below has not returned.
    QTimer respondeCaixas;
    QObject::connect(&respondeCaixas, &QTimer::timeout, [&err] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            err << "Mensagem: " << OneLine(box->text().toStdString()) << "\n";
            if (QPushButton* b = box->defaultButton()) b->click();
            else box->accept();
        }
    });
    // Must run before the library is loaded and called, as a box that nobody answers would block
    // the command.
    respondeCaixas.start(20);
    // A PDF that cannot be written is said before the layout marks or numbers the invoice.
    if (!options.pdf.empty()) dotmatrix::CheckPdfPath(options.pdf);
    std::string erro;
    bool aborto = false;
    {
        // Declared outside the try so that the library is still loaded while the catch clauses
        // run. Were it a local of the try block, unwinding would unload it before the handler
        // could read the exception. The connection, the printer and the capture are declared
        // further out and outlive it.
        std::unique_ptr<Biblioteca> carregada;
        try {
            carregada = std::make_unique<Biblioteca>(CaminhoBiblioteca(kBibliotecaSuprimentos));
            // The session rows have to be in place before DBSync hands this same connection to the
            // library.
            LeaveHandOverRows(*conn, pos[1], options, options.language);
            carregada->DBSync(conn.get());
            // The host's invoice form, which the layouts of the client firms read and numbering writes.
            FormularioNotaDemo formulario(*conn, sequencial);
            if (formulario.SequencialAtual() == sequencial)
                formulario.Altera({options.cliente, options.transportadora, options.propriedade});
            // The library gets addresses of objects owned here. The form lives to the end of the
            // try block, so it goes after LibExit but before the library is unloaded.
            carregada->ImprimeNota(pos[2], formulario.Ponteiro(), &rdprint, sequencial);
            // Skipped when something above throws; the destructor of Biblioteca then calls
            // LibExit, provided DBSync was called.
            carregada->LibExit();
        } catch (const EAbort&) {
            // An abort is not yet a failure: whether pages were captured decides that below.
            aborto = true;
        } catch (const std::exception& e) {
            // As the sql command says it (read before the library goes).
            erro = ErrorLine(*conn, e);
            if (erro.empty()) erro = "Falha inesperada.";
        }
    }
    // From here on nothing answers message boxes; the library is already unloaded.
    respondeCaixas.stop();
    if (!erro.empty()) {
        PrintError(err, erro);
        return kExitError;
    }
    // A hand-over to another layout ends in the silent abort after printing.
    if (captura.reports.empty() && (aborto || paraArquivo)) {
        // Reached when no report was captured and the layout aborted or a file was asked for. An
        // abort after a captured report counts as success, and so does a run without file options
        // that ended normally, since its report went elsewhere.
        PrintError(err, "Nada foi impresso.");
        return kExitError;
    }
    if (!captura.reports.empty()) {
        // When several reports were captured, the last one is written.
        const dotmatrix::Report& r = captura.reports.back();
        // The three options do not exclude each other here: any that are given get the same report
        // in their own format.
        if (!options.capture.empty()) WriteFileBytes(options.capture, dotmatrix::CaptureText(r));
        if (!options.pdf.empty()) dotmatrix::WritePdf(r, options.pdf);
        if (!options.port.empty()) dotmatrix::SendToPort(dotmatrix::EncodeEscP(r), options.port);
        out << "Nota " << pos[3] << " impressa: " << r.pages.size() << " página(s), " << r.config.columns
            << " colunas, " << r.config.lines << " linhas.\n";
    } else {
        out << "Nota " << pos[3] << " impressa.\n";
    }
    return kExitOk;
}

} // namespace

// Must be called before the QApplication is created, because Qt chooses its platform at that
// moment. It acts on print-invoice alone and leaves the environment as it is when one of the three
// variables has a value. Parse errors are left for RunCommand to report.
void PrepareHeadless(const std::vector<std::string>& args) {
    Parsed p = Parse(args);
    if (p.positional.empty() || p.positional[0] != "print-invoice") return;
    for (const char* var : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v != nullptr && *v != 0) return;
    // This also makes GuiDisplayAvailable return true afterwards, as it looks at the same
    // variable.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The configured user is put in upper case just as Parse does with --user, so both ways lead to
// the same session user. A blank setting falls back to the demonstration user.
std::string DefaultUser() {
    const std::string user = Trim(frame::Setting("database/user_name"));
    return user.empty() ? std::string(embedded_db::kDemoUser) : UpperCase(user);
}

// This text is kept in step by hand. A new option has to be added to Parse and here; a new command
// to RunCommand and here, and to NeedsGui if it uses windows.
std::string UsageText() {
    return "Uso: quirmak-host [opções] COMANDO [argumentos]\n"
           "\n"
           "Host de demonstração do Quirmak sobre o banco de dados TALVO: um arquivo embutido (SQLite)\n"
           "ou um banco num servidor PostgreSQL.\n"
           "\n"
           "BANCO é o caminho de um arquivo, ou o endereço de um servidor: postgresql://usuário@máquina/banco\n"
           "ou host=máquina dbname=banco user=usuário. A senha do servidor vem da configuração\n"
           "database/password ou do arquivo de senhas do PostgreSQL (~/.pgpass); nunca é mostrada.\n"
           "\n"
           "Comandos:\n"
           "  init-db BANCO              cria um banco de dados de demonstração novo: num arquivo, também\n"
           "                             BANCO.side e BANCO.seq (recusa um arquivo existente); num servidor,\n"
           "                             instala o Quirmak num banco vazio onde o administrador criou a\n"
           "                             extensão orafce (recusa outro banco, dizendo o que fazer)\n"
           "  demo-materiais BANCO N     inclui N materiais de demonstração gerados (páginas para\n"
           "                             rolar no cadastro de suprimentos)\n"
           "  sql BANCO \"instrução\"      executa uma instrução SQL (dialeto Oracle) pela camada de\n"
           "                             dados: um SELECT mostra uma linha de cabeçalho com os nomes\n"
           "                             das colunas e uma linha por registro, valores como aparecem\n"
           "                             na tela, separados por \" | \"; outras instruções mostram o\n"
           "                             número de linhas afetadas\n"
           "  gui [BANCO]                abre a janela principal sobre o banco de dados: a página\n"
           "                             inicial e os menus (Cadastros, Compras, Fiscal, Financeiro,\n"
           "                             Demonstração) abrem as telas das bibliotecas Quirmak_2 e\n"
           "                             Quirmak, as notas de entrada e os boletos; sem BANCO, o da\n"
           "                             configuração database/server_name ou, sem ela, o banco de\n"
           "                             demonstração do usuário\n"
           "                             (~/.local/share/quirmak/demo.db, criado na primeira vez)\n"
           "  open BANCO ENTRADA         abre uma tela pela entrada da biblioteca (Ex_F_Suprimentos\n"
           "                             ou ex_solicitacao_compra_direta) e termina quando ela fecha\n"
           "  print-invoice BANCO ENTRADA SEQUENCIAL\n"
           "                             imprime a nota de entrada SEQUENCIAL pela entrada de\n"
           "                             impressão da Quirmak_2 (por exemplo\n"
           "                             ex_ImpressaoNotaEntradaFenduvia), sem janelas; as mensagens\n"
           "                             vão para a saída de erros; sem --capture, --pdf ou --port\n"
           "                             vai para onde o layout manda (fila ou porta), e um layout\n"
           "                             que abre a visualização é recusado\n"
           "\n"
           "Opções:\n"
           "  --user NOME                usuário da sessão (padrão DEMO)\n"
           "  --company N                empresa da sessão (padrão 1)\n"
           "  --server-clock-offset D    adianta o relógio do servidor (SYSDATE) em D dias\n"
           "                             (negativo atrasa; 0,125 = 3 horas)\n"
           "  --language N               idioma passado às bibliotecas (1 português, 2 espanhol,\n"
           "                             3 inglês; padrão 1)\n"
           "  --modeless                 open: mostra a tela não modal\n"
           "  --open ENTRADA             gui: abre esta tela (não modal) ao iniciar\n"
           "  --capture ARQ              print-invoice: grava as páginas como texto em ARQ\n"
           "  --pdf ARQ                  print-invoice: grava as páginas em PDF (fonte monoespaçada)\n"
           "  --port ARQ                 print-invoice: grava os bytes ESC/P em ARQ (porta ou arquivo)\n"
           "  --cliente N, --transportadora N, --propriedade N\n"
           "                             print-invoice: cliente, transportadora e propriedade rural\n"
           "                             do formulário de notas (padrão: os da própria nota)\n"
           "  -h, --help                 mostra esta ajuda\n"
           "  --                         fim das opções (o que segue não é opção, por exemplo uma\n"
           "                             instrução que começa com um comentário \"--\")\n"
           "\n"
           "Código de saída: 0 sucesso; 2 erro (mensagem de uma linha na saída de erros).\n";
}

// Tells whether a QApplication is needed before RunCommand. A faulty command line or a request for
// help answers false, so that the message or the help can be printed without a display. The number
// of arguments is not looked at: "open" alone answers true.
bool NeedsGui(const std::vector<std::string>& args) {
    Parsed p = Parse(args);
    return p.error.empty() && !p.help && !p.positional.empty() &&
           (p.positional[0] == "gui" || p.positional[0] == "open" || p.positional[0] == "print-invoice");
}

// Looks at the environment and does not try to reach a display. A variable that is set but empty
// counts as unset.
bool GuiDisplayAvailable(std::ostream& err) {
    for (const char* var : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != 0) return true;
    }
    PrintError(err, "Nenhuma tela gráfica disponível para a janela principal (defina DISPLAY ou "
                    "QT_QPA_PLATFORM=offscreen).");
    return false;
}

std::unique_ptr<db::Connection> OpenHostConnection(const std::string& path, const HostOptions& options) {
    // The factory and the default clock offset are put in place before db::OpenConnection, since
    // the connection comes from that call and the offset is not among its parameters.
    embedded_db::InstallConnectionFactory(HostSettings());
    embedded_db::SetDefaultServerClockOffset(options.serverClockOffset);
    auto conn = db::OpenConnection({"SERVER NAME=" + path, "USER NAME=" + options.user},
                                   frame::Setting("database/password"));
    // Both calls prepare the session on this connection before a caller sees it. If either throws,
    // the unique_ptr closes the connection on the way out and the caller gets the exception.
    conn->Execute("BEGIN TALVO.SET_NLS_PARAMETERS; END;", {});
    conn->Execute("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(options.company)}});
    return conn;
}

// Replaces the session rows that describe the host's login. It must run on the connection that is
// then given to DBSync, and before that call.
void LeaveHandOverRows(db::Connection& connection, const std::string& path, const HostOptions& options,
                       int language) {
    const std::pair<const char*, std::string> rows[] = {
        {"SERVER NAME", path},
        {"USER NAME", options.user},
        {"PASSWORD", frame::Setting("database/password")},
        {"DEFAULT COMPANY", FloatToStr(options.company)},
        {"LANGUAGE", std::to_string(language)},
    };
    // Earlier rows go first, so calling this again on the same database does not pile up
    // duplicates.
    connection.Execute("delete talvo.talvo_session where name like '*BDE*%'", {});
    // Numbers the rows from 1 in the order of the array. With language 1 the fifth row has the
    // name "*BDE*LANGUAGE", c_value "1" and n_value 5.
    double n = 1;
    for (const auto& [name, value] : rows) {
        connection.Execute(
            "insert into talvo.talvo_session (name, c_value, n_value) values (:name, :c_value, :n_value)",
            {{"name", Variant(std::string("*BDE*") + name)}, {"c_value", Variant(value)}, {"n_value", Variant(n)}});
        n += 1;
    }
}

// Runs one statement through the data layer's query class and writes its result to `out`. Errors
// are left to the caller; CmdSql turns them into a line.
void RunStatement(db::Connection& connection, const std::string& statement, std::ostream& out) {
    db::TSession session;
    db::TDatabase database(&session);
    database.SetDatabaseName("Data_Base");
    // The database object works on the caller's connection instead of opening one. The query finds
    // it through the shared session and the name "Data_Base", so the name must be the same in both
    // places.
    database.SetHandle(&connection);
    db::TQuery q;
    q.Session = &session;
    q.DatabaseName = "Data_Base";
    q.SQL().SetText(statement);
    const std::string first = FirstWord(statement);
    // A query may also begin with WITH. Anything else, even a text without a first word, goes to
    // ExecSQL.
    if (first == "SELECT" || first == "WITH") {
        q.Open();
        // Heading and rows are gathered in memory and written after the last fetch, so an error
        // halfway through leaves no partial table on the output.
        std::ostringstream text;
        for (int i = 0; i < q.FieldCount(); ++i) text << (i ? " | " : "") << q.Fields(i).FieldName();
        text << "\n";
        for (q.First(); !q.Eof(); q.Next()) {
            for (int i = 0; i < q.FieldCount(); ++i) text << (i ? " | " : "") << q.Fields(i).DisplayText();
            text << "\n";
        }
        q.Close();
        out << text.str();
    } else {
        q.ExecSQL();
        // A block has no row count worth showing, and a negative count means none is known; both
        // get the general message. An update of 3 rows prints "3 linha(s) afetada(s)."
        if (first == "BEGIN" || first == "DECLARE" || q.RowsAffected() < 0)
            out << "Instrução executada.\n";
        else
            out << q.RowsAffected() << " linha(s) afetada(s).\n";
    }
}

// Builds the path and creates nothing; GuiDatabase makes the folder and the file. The generic data
// folder does not depend on the application name given to Qt.
std::string DemoDatabasePath() {
    const QString dados = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return (std::filesystem::path(dados.toStdString()) / "quirmak" / "demo.db").string();
}

// Chooses the database for `gui` without an argument: the configured one, else an existing
// demonstration file, else a new one. The configured value is returned without checking that it
// exists, so a wrong one shows up when the connection is opened.
std::string GuiDatabase(const HostOptions& options, std::ostream& err) {
    const std::string configurado = Trim(frame::Setting("database/server_name"));
    if (!configurado.empty()) return configurado;
    const std::string demo = DemoDatabasePath();
    // An existing file is used as it is; the initial materials go just into a file created below.
    if (std::filesystem::exists(demo)) return demo;
    std::filesystem::create_directories(std::filesystem::path(demo).parent_path());
    embedded_db::CreateDemoDatabase(demo, ProgressTo(err));
    // This connection serves to insert the materials and closes on return. RunGui opens its own.
    auto conn = OpenHostConnection(demo, options);
    embedded_db::InsereMateriaisDemo(*conn, kMateriaisDemoIniciais, ProgressTo(err));
    return demo;
}

namespace {

// An error that ends `gui` before or after its window: on the error output
// and, as the desktop entry runs it without a terminal, in an error box (where
// a box can be seen: not on a platform without a screen, unless a test answers it).
void ShowGuiError(const std::string& text, std::ostream& err) {
    // An exception may carry an empty text, which would leave the error line and the box blank.
    const std::string shown = text.empty() ? std::string("Falha inesperada.") : text;
    PrintError(err, shown);
    // A message box is a widget and cannot be created without a QApplication; the line on the
    // error output must do.
    if (QApplication::instance() == nullptr) return;
    const QString platform = QGuiApplication::platformName();
    if (!qk::ui::HasMessageBoxAnswerer() && (platform == "offscreen" || platform == "minimal")) return;
    qk::ui::MessageDlg(shown, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
}

} // namespace

int RunGui(const std::string& path, const HostOptions& options, std::ostream& err) {
    if (QApplication::instance() == nullptr) {
        PrintError(err, "A interface gráfica não foi iniciada.");
        return kExitError;
    }
    // Installed before the window is built, so that texts translated during its construction
    // already find the translations.
    qk::ui::InstallQtTranslations(options.language);
    auto conn = OpenHostConnection(path, options);
    // The window takes over the connection; `conn` is empty from here on and must not be used.
    MainWindow window(std::move(conn), path, options);
    window.show();
    if (!options.openAtStart.empty()) {
        const std::string entrada = options.openAtStart;
        // A delay of zero runs the call once the event loop has started, after the window is
        // shown. With the window as context the call is dropped if the window is gone by then, and
        // the name is captured by copy.
        QTimer::singleShot(0, &window, [&window, entrada] { window.AbreTela(entrada, false); });
    }
    const int code = QApplication::exec();
    // LibExit and unload while the QApplication still exists.
    window.DescarregaBibliotecas();
    return code;
}

int RunOpen(const std::string& path, const std::string& entryPoint, const HostOptions& options, std::ostream& err) {
    if (QApplication::instance() == nullptr) {
        PrintError(err, "A interface gráfica não foi iniciada.");
        return kExitError;
    }
    // Checked here as well, since this name is a positional argument and Parse tests just the
    // value of --open. The entry also tells which library to load.
    const EntradaTela* entrada = ProcuraEntrada(entryPoint);
    if (!entrada) {
        PrintError(err, "Tela desconhecida: \"" + entryPoint + "\".");
        return kExitError;
    }
    qk::ui::InstallQtTranslations(options.language);
    auto conn = OpenHostConnection(path, options);
    std::string erro;
    bool aborto = false;
    {
        // The library's code goes when it is unloaded: its errors are copied
        // inside the catch, before the unload at the end of this block.
        std::unique_ptr<Biblioteca> carregada;
        try {
            carregada = std::make_unique<Biblioteca>(CaminhoBiblioteca(entrada->biblioteca));
            Biblioteca& biblioteca = *carregada;
            LeaveHandOverRows(*conn, path, options, options.language);
            biblioteca.DBSync(conn.get());
            // A modal call returns when the screen is closed. A modeless one returns with the
            // screen still open, hence the event loop below, without which LibExit would run under
            // an open window.
            biblioteca.AbreTela(entryPoint, !options.modeless);
            if (options.modeless) {
                // Until the windows that the library opened are closed (a
                // closed form may only be hidden until it is freed).
                auto algumaVisivel = [] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->isVisible()) return true;
                    return false;
                };
                // If no window is visible at this point, there is nothing to wait for and the loop
                // is not entered.
                if (algumaVisivel()) {
                    QTimer vigia;
                    // The visibility is polled ten times a second. The lambda uses local variables
                    // by reference, which holds because the timer is destroyed at the end of this
                    // block, right after the event loop returns.
                    QObject::connect(&vigia, &QTimer::timeout, [&] {
                        if (!algumaVisivel()) QCoreApplication::exit(0);
                    });
                    vigia.start(100);
                    QApplication::exec();
                }
            }
            biblioteca.LibExit();
        } catch (const EAbort&) {
            aborto = true;
        } catch (const std::exception& e) {
            erro = e.what();
            if (erro.empty()) erro = "Falha inesperada.";
        }
    }
    // An abort ends with the error code but without a message, as in RunCommand.
    if (aborto) return kExitError;
    if (!erro.empty()) {
        PrintError(err, erro);
        return kExitError;
    }
    return kExitOk;
}

// Runs the command line and turns the outcome into an exit code. No exception leaves it: aborts
// end silently with kExitError, other errors are printed as one line first.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        Parsed p = Parse(args);
        // An error wins over a request for help: "--help --foo" reports the unknown option.
        if (!p.error.empty()) {
            PrintError(err, p.error);
            return kExitError;
        }
        if (p.help) {
            out << UsageText();
            return kExitOk;
        }
        if (p.positional.empty()) {
            PrintError(err, "Nenhum comando informado (veja quirmak-host --help).");
            return kExitError;
        }
        const std::string& cmd = p.positional[0];
        if (cmd == "init-db") return CmdInitDb(p.positional, out, err);
        if (cmd == "sql") return CmdSql(p.positional, p.options, out, err);
        if (cmd == "demo-materiais") return CmdDemoMateriais(p.positional, p.options, out, err);
        if (cmd == "gui") {
            if (p.positional.size() > 2) {
                PrintError(err, "Uso: quirmak-host gui [BANCO]");
                return kExitError;
            }
            // `gui` has its own handler because its errors should also appear in a box; the outer
            // one writes to the error output alone. Choosing or creating the database happens
            // inside the try, so its errors are shown the same way.
            try {
                return RunGui(p.positional.size() == 2 ? p.positional[1] : GuiDatabase(p.options, err), p.options,
                              err);
            } catch (const EAbort&) {
                return kExitError;
            } catch (const std::exception& e) {
                ShowGuiError(e.what(), err);
                return kExitError;
            }
        }
        if (cmd == "print-invoice") return CmdPrintInvoice(p.positional, p.options, out, err);
        if (cmd == "open") {
            if (p.positional.size() != 3) {
                PrintError(err, "Uso: quirmak-host open BANCO ENTRADA");
                return kExitError;
            }
            return RunOpen(p.positional[1], p.positional[2], p.options, err);
        }
        PrintError(err, "Comando desconhecido: \"" + cmd + "\" (veja quirmak-host --help).");
        return kExitError;
    } catch (const EAbort&) {
        return kExitError;
    } catch (const std::exception& e) {
        PrintError(err, e.what());
        return kExitError;
    } catch (...) {
        // Catches what is not derived from std::exception, for which there is no text to show.
        PrintError(err, "Falha inesperada.");
        return kExitError;
    }
}

} // namespace qk::host
