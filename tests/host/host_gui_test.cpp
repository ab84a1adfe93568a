// The host's main window and its "open" command with the real libraries
// Quirmak_2 and Quirmak (loaded from the build's host folder).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <map>
#include <sstream>

#include <unistd.h>

#include "host/biblioteca_host.h"
#include "host/commands.h"
#include "host/main_window.h"
#include "platform/ui/dialogs.h"
#include "tests/libs/libs_test_support.h"
#include "tests/support/event_wait.h"

namespace qk::host {
namespace {

// Looks of a 20 ms probe before a test that waits for a window gives up (a bound, not a pause).
constexpr int kVoltasDeGuarda = qk::testing::kHangGuardMs / 20;

using libs::testing::BancoDemo;
using libs::testing::Modal;
using libs::testing::RespondeModais;

// The clock test compares this with the whole text of the box, so accents and the final full stop
// count too.
constexpr const char* kMensagemRelogio = "Data/hora do servidor é muito diferente do computador local.";

// A hidden window does not count, and a destroyed one is no longer in Qt's list, so false covers
// both closed and freed screens. Titles are compared whole, as UTF-8.
bool JanelaVisivel(const std::string& titulo) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().toStdString() == titulo) return true;
    return false;
}

// The message answerer, the list of shown messages and the library folder variable belong to the
// whole process, so each test has to hand them back as it found them.
class HostGuiTest : public BancoDemo {
protected:
    void TearDown() override {
        // The answerers installed by the tests hold references to locals of the test body, which
        // are gone by now, so this comes before the base class tears down.
        qk::ui::SetMessageBoxAnswerer({});
        // A message left over from one test would fail the next one that expects an empty list.
        qk::ui::ClearShownMessages();
        unsetenv("QUIRMAK_LIBRARY_DIR");
        BancoDemo::TearDown();
    }
    // The same options go to the connection and to the window, so a test sets both with one
    // argument. The caller owns the window, which therefore goes at the end of the test body,
    // before TearDown.
    std::unique_ptr<MainWindow> Janela(HostOptions o = {}) {
        return std::make_unique<MainWindow>(OpenHostConnection(path_, o), path_, o);
    }
};

// The menus group the screens by area.
TEST_F(HostGuiTest, MenusAgrupamAsTelasPorArea) {
    auto w = Janela();
    std::vector<std::string> menus;
    std::map<std::string, std::vector<std::string>> itens;
    for (QAction* m : w->menuBar()->actions()) {
        // Stops the test here, because the lines below dereference the menu.
        ASSERT_NE(m->menu(), nullptr);
        menus.push_back(m->text().toStdString());
        for (QAction* a : m->menu()->actions()) itens[menus.back()].push_back(a->text().toStdString());
    }
    // Whole vectors are compared, so a wrong order, a missing entry or an extra one fails as well.
    EXPECT_EQ(menus, (std::vector<std::string>{"Cadastros", "Compras", "Fiscal", "Financeiro", "Demonstração"}));
    EXPECT_EQ(itens["Cadastros"], (std::vector<std::string>{"Suprimentos", "Suprimentos (não modal)"}));
    EXPECT_EQ(itens["Compras"], (std::vector<std::string>{"Solicitação de Compra Direta"}));
    EXPECT_EQ(itens["Fiscal"], (std::vector<std::string>{"Notas de Entrada"}));
    EXPECT_EQ(itens["Financeiro"], (std::vector<std::string>{"Boletos e Remessa"}));
    EXPECT_EQ(itens["Demonstração"], (std::vector<std::string>{"Unidades de Medida (formulários base)"}));
    EXPECT_EQ(w->CadastrosMenu(), w->Menu("Cadastros"));
}

TEST_F(HostGuiTest, TelaNaoModalAbrePelaBibliotecaDeSuprimentos) {
    auto w = Janela();
    // Building the window loads no library; the first screen that needs one does.
    EXPECT_EQ(w->BibliotecaCarregada(kBibliotecaSuprimentos), nullptr);
    w->Acao("Suprimentos (não modal)")->trigger();
    ASSERT_NE(w->BibliotecaCarregada(kBibliotecaSuprimentos), nullptr);
    // Only the library that holds the requested screen is loaded, not its neighbour.
    EXPECT_EQ(w->BibliotecaCarregada(kBibliotecaCompras), nullptr);
    EXPECT_TRUE(JanelaVisivel("Cadastro de Suprimentos"));
    // DBSync took the hand-over rows from the host's session.
    auto c = w->Connection().Query("select count(*) from talvo.talvo_session where name like '*BDE*%'", {});
    c->Next();
    // In LIKE only the percent sign is a wildcard here; the asterisks are literal, so the count
    // covers the names that begin with *BDE*.
    EXPECT_EQ(c->Value(0).AsInteger(), 0);
    w->DescarregaBibliotecas();
    EXPECT_FALSE(JanelaVisivel("Cadastro de Suprimentos"));   // freed with the library
}

TEST_F(HostGuiTest, TelasModaisDasDuasBibliotecas) {
    auto w = Janela();
    // Both screens open within one call, so the list holds them in the order they appeared, and
    // the second library is loaded while the first still is.
    std::vector<Modal> vistos = RespondeModais([&] {
        w->Acao("Suprimentos")->trigger();
        w->Acao("Solicitação de Compra Direta")->trigger();
    });
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos[0].titulo, "Cadastro de Suprimentos");
    EXPECT_EQ(vistos[1].titulo, "Solicitação de Compra por Consumo e Período");
    EXPECT_NE(w->BibliotecaCarregada(kBibliotecaSuprimentos), nullptr);
    EXPECT_NE(w->BibliotecaCarregada(kBibliotecaCompras), nullptr);
}

TEST_F(HostGuiTest, MenuDemonstracaoAbreAsUnidadesDeMedidaNaConexaoDoHost) {
    auto w = Janela();
    QAction* demo = nullptr;
    for (QAction* m : w->menuBar()->actions())
        if (m->menu() && m->text().toStdString() == "Demonstração")
            for (QAction* a : m->menu()->actions())
                if (a->text().toStdString() == "Unidades de Medida (formulários base)") demo = a;
    // The entry is found by its visible text; a renamed menu or item leaves the pointer null and
    // ends the test before it is used.
    ASSERT_NE(demo, nullptr);
    std::vector<Modal> vistos = RespondeModais([&] { demo->trigger(); });
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].titulo, "Unidades de Medida");
    EXPECT_TRUE(qk::ui::ShownMessages().empty());   // no error on the way
}

// The units list of the demonstration menu: its filter button, a criterion
// typed into the filter dialog and OK, as a user does.
TEST_F(HostGuiTest, CriterioDoFiltroNaoMudaAEmpresaDaSessao) {
    auto w = Janela();
    QAction* demo = nullptr;
    for (QAction* m : w->menuBar()->actions())
        if (m->menu() && m->text().toStdString() == "Demonstração")
            for (QAction* a : m->menu()->actions())
                if (a->text().toStdString() == "Unidades de Medida (formulários base)") demo = a;
    ASSERT_NE(demo, nullptr);
    const double empresa = w->Connection().Session().company;
    // The criterion below tries to set company 5. If the session were already at 5, the comparison
    // at the end would pass even after a change.
    ASSERT_NE(empresa, 5.0);
    std::vector<qk::ui::MessageBoxRequest> caixas;
    qk::ui::SetMessageBoxAnswerer([&](const qk::ui::MessageBoxRequest& r) {
        caixas.push_back(r);
        return int(qk::ui::mrOk);
    });
    // The step the dialogue has reached: 0 list open, 1 filter button clicked, 2 criterion typed
    // and OK clicked, 3 Cancel clicked, 4 list closed. Each step is set before its click is
    // queued, so the next tick does not repeat it.
    int passo = 0;
    bool filtroAceito = false;
    // The click is queued, not made at once: a click that opens a modal dialog returns only when
    // that dialog closes, and would hold the timer's handler until then.
    auto depois = [](QAbstractButton* b) { QTimer::singleShot(0, b, [b] { b->click(); }); };
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        // The two dialogs are told apart by their children: the list has the filter button, the
        // filter dialog has the criterion memo.
        auto* filtro = d->findChild<QToolButton*>("B_Filtro");
        auto* memo = d->findChild<QPlainTextEdit*>("MemoWhere");
        if (passo == 0 && filtro) {
            passo = 1;
            depois(filtro);
        } else if (passo == 1 && memo) {
            passo = 2;
            // The condition is true for every row whatever the call returns, so only the call
            // itself can cause a refusal. Had it taken effect, the session's company would now be
            // 5.
            memo->setPlainText("TALVO.PKG_TALVO.SET_EMPRESA(5) IS NULL OR 1 = 1");
            depois(d->findChild<QToolButton*>("B_OK"));
        } else if (passo == 2 && memo) {   // refused: the dialog stays
            passo = 3;
            depois(d->findChild<QToolButton*>("B_Cancela"));
        } else if (passo >= 2 && filtro) {
            // Back at the list, step 2 means that OK closed the filter dialog, so the criterion
            // was accepted; step 3 means that Cancel had to close it.
            filtroAceito = passo == 2;
            passo = 4;
            // Closes the list, which lets the trigger call below return.
            d->done(QDialog::Rejected);
        }
    });
    timer.start();
    // Blocks while the list is open; the timer keeps firing in the dialogs' own event loops and
    // plays the user.
    demo->trigger();
    timer.stop();
    EXPECT_EQ(passo, 4);
    EXPECT_FALSE(filtroAceito);
    EXPECT_EQ(w->Connection().Session().company, empresa);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].type, qk::ui::TMsgDlgType::mtError);
    // Searching backwards from position 0 can match only at the start, so the result 0 means that
    // the text begins with this prefix.
    EXPECT_EQ(caixas[0].text.rfind("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r", 0), 0u)
        << caixas[0].text;
    EXPECT_NE(caixas[0].text.find("ORA-14551"), std::string::npos) << caixas[0].text;
}

TEST_F(HostGuiTest, RelogioDoServidorDiferenteRecusaATelaModalSemErro) {
    HostOptions o;
    o.serverClockOffset = 1;   // one day ahead
    auto w = Janela(o);
    bool aberta = false;
    std::vector<Modal> vistos = RespondeModais([&] { aberta = w->AbreTela("Ex_F_Suprimentos", true); });
    EXPECT_TRUE(aberta);   // the refusal is no error
    ASSERT_EQ(vistos.size(), 1u);
    // The only modal met is a message box, so the screen itself never opened.
    EXPECT_TRUE(vistos[0].caixa);
    EXPECT_EQ(vistos[0].texto, kMensagemRelogio);
}

TEST_F(HostGuiTest, ErroNaCargaVaiParaUmaCaixaDeErro) {
    setenv("QUIRMAK_LIBRARY_DIR", (dir_ / "sem_bibliotecas").c_str(), 1);
    std::vector<qk::ui::MessageBoxRequest> caixas;
    qk::ui::SetMessageBoxAnswerer([&](const qk::ui::MessageBoxRequest& r) {
        caixas.push_back(r);
        return int(qk::ui::mrOk);
    });
    auto w = Janela();
    // The library is loaded inside this call; a failure comes back as false after the box, not as
    // an exception.
    EXPECT_FALSE(w->AbreTela("Ex_F_Suprimentos", false));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].type, qk::ui::TMsgDlgType::mtError);
    EXPECT_NE(caixas[0].text.find("Não foi possível carregar a biblioteca"), std::string::npos) << caixas[0].text;
    EXPECT_EQ(w->BibliotecaCarregada(kBibliotecaSuprimentos), nullptr);
}

TEST_F(HostGuiTest, ComandoOpenAbreATelaModalEDescarrega) {
    std::ostringstream err;
    int code = -1;
    std::vector<Modal> vistos = RespondeModais([&] { code = RunOpen(path_, "ex_solicitacao_compra_direta", options_, err); });
    EXPECT_EQ(code, kExitOk) << err.str();
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].titulo, "Solicitação de Compra por Consumo e Período");
    EXPECT_FALSE(JanelaVisivel("Solicitação de Compra por Consumo e Período"));
}

TEST_F(HostGuiTest, ComandoOpenNaoModalEsperaATelaFechar) {
    bool vista = false;
    int voltas = 0;
    QTimer sonda;
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle().toStdString() == "Cadastro de Suprimentos") {
                vista = true;
                // Closing the screen is what lets the waiting command return.
                w->close();   // the user closes the screen
            }
        // Ends the loop with a failing code if the screen never appears or never closes, so the
        // test cannot hang.
        if (++voltas > kVoltasDeGuarda) QCoreApplication::exit(1);
    });
    sonda.start(20);
    // GoogleTest builds a new fixture object for each test, so this setting does not reach the
    // others.
    options_.modeless = true;
    std::ostringstream err;
    const int code = RunOpen(path_, "Ex_F_Suprimentos", options_, err);
    sonda.stop();
    EXPECT_EQ(code, kExitOk) << err.str();
    EXPECT_TRUE(vista);
    EXPECT_LT(voltas, kVoltasDeGuarda);   // the loop ended because the screen closed
}

TEST_F(HostGuiTest, ComandoOpenMostraOErroComCodigoDois) {
    setenv("QUIRMAK_LIBRARY_DIR", (dir_ / "sem_bibliotecas").c_str(), 1);
    std::ostringstream err;
    EXPECT_EQ(RunOpen(path_, "Ex_F_Suprimentos", options_, err), kExitError);
    EXPECT_EQ(err.str().rfind("Erro: Não foi possível carregar a biblioteca", 0), 0u) << err.str();
    // The library folder is still the missing one, yet the message is about the name: an unknown
    // screen is reported ahead of any loading error.
    std::ostringstream err2;
    EXPECT_EQ(RunOpen(path_, "Ex_Nada", options_, err2), kExitError);
    EXPECT_NE(err2.str().find("Tela desconhecida"), std::string::npos);
}

TEST_F(HostGuiTest, GuiComOpenMostraJanelaPrincipalETela) {
    std::vector<std::string> caixas;
    qk::ui::SetMessageBoxAnswerer([&](const qk::ui::MessageBoxRequest& r) {
        caixas.push_back(r.text);
        return int(qk::ui::mrOk);
    });
    bool principal = false, tela = false;
    QTimer sonda;
    int voltas = 0;
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        // Both values are taken anew at each look, so the two windows must be visible at the same
        // moment.
        principal = JanelaVisivel("Quirmak");
        tela = JanelaVisivel("Cadastro de Suprimentos");
        // exit, not quit: quit first asks every window to close.
        if ((principal && tela) || ++voltas > kVoltasDeGuarda) QCoreApplication::exit(0);
    });
    sonda.start(20);
    std::ostringstream out, err;
    int code = RunCommand({"--open", "Ex_F_Suprimentos", "gui", path_}, out, err);
    sonda.stop();
    // The guard also exits with 0, so this code alone proves little; the two flags below show that
    // the windows were there.
    EXPECT_EQ(code, kExitOk) << err.str();
    EXPECT_TRUE(principal);
    EXPECT_TRUE(tela);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(caixas.empty()) << caixas.front();
    EXPECT_FALSE(JanelaVisivel("Cadastro de Suprimentos"));   // LibExit and unload after the loop
}

TEST_F(HostGuiTest, ExecutavelOpenComErroSaiComDoisEUmaLinha) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Changes only the child's environment, so TearDown has nothing to undo for it.
    env.insert("QUIRMAK_LIBRARY_DIR", QString::fromStdString((dir_ / "sem_bibliotecas").string()));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QUIRMAK_HOST_EXE, {"open", QString::fromStdString(path_), "Ex_F_Suprimentos"});
    // False when the program could not start or is still running after 60 seconds; without a
    // finished process the exit code means nothing.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    const std::string e = p.readAllStandardError().toStdString();
    EXPECT_NE(e.find("Erro: Não foi possível carregar a biblioteca"), std::string::npos) << e;
}

TEST_F(HostGuiTest, ExecutavelSemPastaDeExecucaoNaoAvisaNoTerminal) {
    // As root or from a service: no XDG_RUNTIME_DIR. The host makes its own
    // private one, so Qt says nothing about it; the error line stays alone.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    // The host makes its folder below this one, so the test can inspect it and it is removed with
    // the temporary folder.
    env.insert("TMPDIR", temp.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUIRMAK_LIBRARY_DIR", QString::fromStdString((dir_ / "sem_bibliotecas").string()));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QUIRMAK_HOST_EXE, {"open", QString::fromStdString(path_), "Ex_F_Suprimentos"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    const std::string e = p.readAllStandardError().toStdString();
    EXPECT_EQ(e.find("XDG_RUNTIME_DIR"), std::string::npos) << e;
    // Exactly one line break: a warning from Qt beside the error line would make it two.
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
    // The child runs under the same user as the test, so the number matches: user 1000 gives
    // runtime-1000.
    QFileInfo pasta(temp.filePath("runtime-" + QString::number(getuid())));
    EXPECT_TRUE(pasta.isDir());
    // Qt keeps four groups of bits, for owner, current user, group and others. The mask 0x7777
    // keeps them all and the expected value is 0x7700, so any right for group or others fails.
    EXPECT_EQ(pasta.permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

} // namespace
} // namespace qk::host
