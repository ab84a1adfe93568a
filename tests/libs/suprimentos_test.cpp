// The supplies list through the real library Quirmak_2: opened by
// Ex_F_Suprimentos on the host's connection and driven through its widgets,
// as a user drives it (offscreen).
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include "embedded_db/materiais_demo.h"
#include "libs_test_support.h"

namespace qk::libs::testing {
namespace {

using host::Biblioteca;

// Compared for exact equality in CadastroDesligadoAvisaEFecha, so the space after the closing
// quote is part of the expected text.
constexpr const char* kMsgDesativado =
    "É necessário configurar o sistema para ativar a utilização deste cadastro! Ative o parâmetro "
    "\"Ativa Cadastro Produto/Suprimento\" nas Configurações do Sistema!\" ";

// Looks for the form by object name among the visible top-level windows, so a form that still
// exists but is hidden counts as closed. The first match wins, which is why a test that opens the
// form repeatedly has to close the previous one before it calls this again.
QWidget* Tela() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "F_Suprimentos" && w->isVisible()) return w;
    return nullptr;
}

// Fixture whose helpers reach the form purely by widget names, as the library exposes no types for
// it here. lib_ opens the form and conn_ lets a test prepare and check the database behind it.
class SuprimentosTest : public SuprimentosCarregada {
protected:
    // Opens the form non-modally, so the call returns while the form stays up for the test to
    // drive. gtest's ASSERT macros need a void function, hence the EXPECT: a form that did not
    // open comes back as null, and the caller must stop on that before using it.
    QWidget* Abre() {
        lib_->AbreTela("Ex_F_Suprimentos", false);
        QCoreApplication::processEvents();
        QWidget* t = Tela();
        EXPECT_NE(t, nullptr);
        return t;
    }
    template <class W>
    W* Filho(QWidget* t, const char* nome) {
        // findChild searches the whole subtree and matches on type as well as name, so a wrong W
        // gives null just as a wrong name does.
        W* w = t->findChild<W*>(nome);
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // The name belongs to a container widget, and the real table is the QTableView inside it;
    // asking for "grdMaterial" as a QTableView is not the same lookup.
    QTableView* Grade(QWidget* t) { return Filho<QWidget>(t, "grdMaterial")->findChild<QTableView*>(); }
    // Counts the rows the model holds at this moment, not the rows in the database: with 254
    // materials stored, a fresh form gives 100.
    int Linhas(QWidget* t) { return Grade(t)->model()->rowCount(); }
    // The texts of a shown column, top to bottom.
    std::vector<std::string> Coluna(QWidget* t, int coluna) {
        QAbstractItemModel* m = Grade(t)->model();
        std::vector<std::string> r;
        // coluna is a model index; in these tests column 1 holds the code. The texts come in the
        // grid's own order, so callers that compare whole lists sort them first.
        for (int i = 0; i < m->rowCount(); ++i) r.push_back(m->data(m->index(i, coluna)).toString().toStdString());
        return r;
    }
    void Pesquisa(QWidget* t, const std::string& campo, const std::string& operador, const std::string& texto) {
        auto* c = Filho<QComboBox>(t, "ComboBox1");
        // findText gives -1 for a text that is not offered, which clears the combo and trips the
        // assertion below. That assertion leaves this helper but not the calling test, which goes
        // on with the list as it was before.
        c->setCurrentIndex(c->findText(QString::fromStdString(campo)));
        ASSERT_GE(c->currentIndex(), 0) << campo;
        auto* o = Filho<QComboBox>(t, "ComboBox2");
        o->setCurrentIndex(o->findText(QString::fromStdString(operador)));
        ASSERT_GE(o->currentIndex(), 0) << operador;
        Filho<QLineEdit>(t, "Word_Search")->setText(QString::fromStdString(texto));
        // The search has finished when click() returns, so callers read the grid straight away
        // without processing events. The situation filter is not touched here and keeps whatever
        // the test last chose.
        Filho<QPushButton>(t, "btnLocalizar")->click();
    }
};

TEST_F(SuprimentosTest, MostraOsMateriaisDosGruposQueOUsuarioMantem) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle().toStdString(), "Cadastro de Suprimentos");
    EXPECT_FALSE(Filho<QToolButton>(t, "B_Filtro")->isVisible());   // the filter is in the pop-up menu only
    // 1005 is of a group that DEMO does not maintain; services are not materials.
    std::vector<std::string> codigos = Coluna(t, 1);
    // The codes all have four digits, so sorting them as text gives the same order as sorting them
    // as numbers. The grid's own order is left out of the check.
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (std::vector<std::string>{"1001", "1002", "1003", "1004"}));
    // Services.
    Filho<QRadioButton>(t, "RadioButton3")->click();
    // Read right after the radio button is clicked, with no click on btnLocalizar: changing the
    // type has to reload the list by itself.
    codigos = Coluna(t, 1);
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (std::vector<std::string>{"900001", "900002"}));
    // The type also replaces the fields offered for searching, and the one selected afterwards
    // must be the service field rather than one left from materials.
    EXPECT_EQ(Filho<QComboBox>(t, "ComboBox1")->count(), 7);
    EXPECT_EQ(Filho<QComboBox>(t, "ComboBox1")->currentText().toStdString(), "Serviço");
}

TEST_F(SuprimentosTest, SituacaoFiltraBloqueadosEDesbloqueados) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    struct Caso {
        int item;
        std::vector<std::string> codigos;
    };
    // Item 1 lists the blocked materials, 2 the unblocked ones and 0 both. The first two results
    // share no code and together make up the third. Item 0 comes last so that it shows a filter
    // being lifted, not just the state the form opens in.
    const Caso casos[] = {{1, {"1003"}}, {2, {"1001", "1002", "1004"}}, {0, {"1001", "1002", "1003", "1004"}}};
    for (const Caso& c : casos) {
        Filho<QComboBox>(t, "cmbSituacao")->setCurrentIndex(c.item);
        Filho<QPushButton>(t, "btnLocalizar")->click();
        std::vector<std::string> codigos = Coluna(t, 1);
        std::sort(codigos.begin(), codigos.end());
        EXPECT_EQ(codigos, c.codigos) << c.item;
    }
}

TEST_F(SuprimentosTest, PesquisaPorColunaDeTextoNumeroEData) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    struct Caso {
        const char* campo;
        const char* operador;
        const char* texto;
        std::vector<std::string> codigos;
    };
    // Each operator is tried against the kind of column it treats differently. "Finalizado" on a
    // number works on its digits, so "4" finds 1004, and "Contendo" on a date works on its written
    // form, so "/2025" matches 01/01/2025. The user name is typed in lower case and still has to
    // match.
    const Caso casos[] = {
        {"Material", "Contendo", "papelao", {"1001"}},            // upper-cased value
        {"Material", "Iniciado", "ROLAMENTO", {"1003"}},
        {"Material", "Finalizado", "ZZ", {"1003"}},
        {"Material", "=", "LUVA NITRILICA DESCARTAVEL", {"1004"}},
        {"Código Material", "=", "1002", {"1002"}},                // numbers
        {"Código Material", ">=", "1003", {"1003", "1004"}},
        {"Código Material", "<", "1002", {"1001"}},
        {"Código Material", "Finalizado", "4", {"1004"}},
        {"Código Familia", "<>", "10", {"1003", "1004"}},
        {"Data Criação", "=", "01/01/2025", {"1001", "1002", "1003", "1004"}},   // dates as dd/mm/yyyy
        {"Data Criação", ">", "01/01/2025", {}},
        {"Data Criação", "Contendo", "/2025", {"1001", "1002", "1003", "1004"}},
        {"Data Criação", "Contendo", "/2024", {}},
        {"Usuário Criação", "=", "talvo", {"1001", "1002", "1003", "1004"}},
    };
    // All searches run on one open form, so a result must not depend on the one before: the search
    // for dates after 01/01/2025 empties the list, and the next one has to bring all four
    // materials back.
    for (const Caso& c : casos) {
        Pesquisa(t, c.campo, c.operador, c.texto);
        std::vector<std::string> codigos = Coluna(t, 1);
        std::sort(codigos.begin(), codigos.end());
        EXPECT_EQ(codigos, c.codigos) << c.campo << " " << c.operador << " " << c.texto;
    }
}

TEST_F(SuprimentosTest, DataDeUmCaractereEhRecusada) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    // The text is three characters long but only one without its blanks, so the refusal shows that
    // the blanks around it do not count towards the minimum length.
    std::vector<Modal> vistos = RespondeModais([&] { Pesquisa(t, "Data Alteração", "Contendo", " 1 "); });
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].texto, "Conteúdo muito pequeno para pesquisa por Data. Por favor, verifique!");
}

TEST_F(SuprimentosTest, RolarAteOFimDaPaginaTrazOsProximos100) {
    // Inserted before the form opens, so its first load already sees them: the 4 base materials
    // plus 250.
    embedded_db::InsereMateriaisDemo(*conn_, 250);  // 254 materials in all
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Linhas(t), 100);
    QScrollBar* barra = Grade(t)->verticalScrollBar();
    // Reaching the end of the scroll bar is what asks for the next page; the maximum is read again
    // before the second scroll because it grows with the rows added.
    barra->setValue(barra->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(Linhas(t), 200);
    barra->setValue(barra->maximum());
    QCoreApplication::processEvents();
    // The third page is a short one: 200 rows plus the remaining 54.
    EXPECT_EQ(Linhas(t), 254);
    // A search runs with the pages already fetched, then counts its own: 250
    // found make three pages, so the limit stays 300.
    Pesquisa(t, "Material", "Iniciado", "MATERIAL DE DEMONSTRACAO");
    EXPECT_EQ(Linhas(t), 250);
    Pesquisa(t, "Material", "Iniciado", "CAIXA");
    EXPECT_EQ(Linhas(t), 1);
    // "Contendo" with an empty text matches all 254 materials. The CAIXA search still ran with the
    // limit of 300 but found one row, which brings the limit down to 100, and that is what this
    // search shows.
    Pesquisa(t, "Material", "Contendo", "");
    EXPECT_EQ(Linhas(t), 100);   // one page after a search that found one row
}

// Rows whose text is drawn in red, by the grid's own painting.
std::set<std::string> LinhasVermelhas(QTableView* g) {
    std::set<std::string> r;
    // grab() paints the viewport into an image, so this works without a screen. visualRect uses
    // the same viewport coordinates, which lets a cell's rectangle index the pixels directly. A
    // row scrolled out of view has no pixels here and cannot be reported, so the window must be
    // large enough for the rows of interest.
    QImage img = g->viewport()->grab().toImage();
    QAbstractItemModel* m = g->model();
    for (int i = 0; i < m->rowCount(); ++i) {
        // Column 2 is the cell whose pixels are examined, while the code reported for the row
        // comes from column 1.
        const QRect ret = g->visualRect(m->index(i, 2));
        if (!ret.isValid()) continue;
        bool vermelho = false;
        for (int y = ret.top(); y <= ret.bottom() && !vermelho; ++y)
            for (int x = ret.left(); x <= ret.right() && !vermelho; ++x) {
                const QColor c = img.pixelColor(x, y);
                // One strongly red pixel is enough for the row. White fails on green and blue and
                // black fails on red, while something like (220, 30, 30) passes; thresholds rather
                // than an exact colour allow for smoothed letter edges.
                vermelho = c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        if (vermelho) r.insert(m->data(m->index(i, 1)).toString().toStdString());
    }
    return r;
}

TEST_F(SuprimentosTest, BloqueadosEmVermelhoEBloqueioComMotivo) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    t->resize(1000, 500);
    QTableView* g = Grade(t);
    // The selected row is drawn white on blue: select the last one, not blocked.
    Pesquisa(t, "Código Material", "<=", "1003");
    // The last row is taken by position, whatever material the grid's order puts there.
    g->setCurrentIndex(g->model()->index(g->model()->rowCount() - 1, 1));
    const std::string ultimo = g->model()->data(g->currentIndex()).toString().toStdString();
    std::set<std::string> esperado = {"1003"};
    // If 1003 itself is the last row, its selection colours hide the red and the expected set
    // becomes empty; otherwise it stays {"1003"}.
    esperado.erase(ultimo);
    EXPECT_EQ(LinhasVermelhas(g), esperado);

    // Block 1001 with reason 2, then unblock it with reason 4.
    auto focaCodigo = [&](const std::string& codigo) {
        // When no row has the code the selection stays where it was, so the list must already show
        // the material.
        QAbstractItemModel* m = g->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->data(m->index(i, 1)).toString().toStdString() == codigo) g->setCurrentIndex(m->index(i, 1));
    };
    // Answers the reason dialog: first OK with no reason (refused), then OK
    // with `motivo`; message boxes get their first button.
    auto responde = [&](const char* motivo) {
        std::vector<std::string> caixas;
        // Counts the OKs given: 0 sends an empty reason, 1 sends `motivo`, and at 2 a dialog that
        // is still open is cancelled so that the click on b_bloquear can return.
        int passo = 0;
        QTimer timer;
        timer.setInterval(10);
        // The click on b_bloquear below does not return while the dialog is open, so the answers
        // have to come from a timer, which keeps firing inside the dialog's own event loop.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            // A message box opened over the reason dialog is the active modal widget, so it is
            // dealt with first and the dialog is seen again only after the box has closed.
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                caixas.push_back(box->text().toStdString());
                box->buttons().first()->click();
            } else if (w->objectName() == "F_Motivo_Bloqueio" && passo < 2) {
                EXPECT_EQ(w->windowTitle().toStdString(), "Informe o motivo...");
                auto* edit = w->findChild<QLineEdit*>("edtMotivo");
                edit->setText(passo == 0 ? "" : motivo);
                // Advanced before the queued click runs, so that the next tick that finds the
                // dialog open takes the following step instead of repeating this one.
                ++passo;
                // Queued: a box that the click opens is answered by a later tick.
                QTimer::singleShot(0, w->findChild<QToolButton*>("B_OK"), &QToolButton::click);
            } else if (w->objectName() == "F_Motivo_Bloqueio") {
                QTimer::singleShot(0, w->findChild<QToolButton*>("B_Cancela"), &QToolButton::click);
            }
        });
        timer.start();
        Filho<QToolButton>(t, "b_bloquear")->click();
        timer.stop();
        return caixas;
    };
    // Lifts the "<= 1003" search so that the list is unfiltered before 1001 is looked up in it.
    Pesquisa(t, "Material", "Contendo", "");
    focaCodigo("1001");
    auto* botao = Filho<QToolButton>(t, "b_bloquear");
    EXPECT_EQ(botao->text().toStdString(), "&Bloquear");
    // One box only: the empty reason is refused, then reason 2 is accepted and closes the dialog.
    EXPECT_EQ(responde("2"), (std::vector<std::string>{"Atenção! É obrigatório informar o motivo. Por favor verifique!"}));
    EXPECT_EQ(botao->text().toStdString(), "Des&bloquear");
    // Asks the database rather than the grid, so the block must really have been written. Next()
    // has to move to the row before Value() can read it.
    auto situacao = [&] {
        auto c = conn_->Query("select SITUACAO from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1001", {});
        c->Next();
        return c->Value(0).AsString();
    };
    EXPECT_EQ(situacao(), "B");
    // A blocking reason does not unblock: refused, and the dialog is cancelled.
    EXPECT_EQ(responde("1"), (std::vector<std::string>{"Atenção! É obrigatório informar o motivo. Por favor verifique!",
                                                       "Atenção! Motivo não localizado. Por favor verifique!"}));
    EXPECT_EQ(situacao(), "B");
}

TEST_F(SuprimentosTest, DesbloqueioComMotivoDeDesbloqueio) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    Filho<QComboBox>(t, "cmbSituacao")->setCurrentIndex(1);   // blocked only: 1003
    Filho<QPushButton>(t, "btnLocalizar")->click();
    ASSERT_EQ(Linhas(t), 1);
    auto* botao = Filho<QToolButton>(t, "b_bloquear");
    EXPECT_EQ(botao->text().toStdString(), "Des&bloquear");
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // No message box is answered here, since reason 5 is valid for unblocking and none is
        // expected.
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible() && w->objectName() == "F_Motivo_Bloqueio") {
            w->findChild<QLineEdit*>("edtMotivo")->setText("5");
            QTimer::singleShot(0, w->findChild<QToolButton*>("B_OK"), &QToolButton::click);
        }
    });
    timer.start();
    botao->click();
    timer.stop();
    // Unblocked: gone from the blocked list; the history names the reason.
    EXPECT_EQ(Linhas(t), 0);
    auto c = conn_->Query("select SITUACAO from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1003", {});
    c->Next();
    EXPECT_EQ(c->Value(0).AsString(), "D");
    auto h = conn_->Query("select MOTIVO, TIPO, USUARIO from TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL "
                          "where CODIGO_MATERIAL = 1003 order by ID_HISTORICO_BLOQUEIO_MATERIAL desc", {});
    // Newest first, so the first row is the one this unblock has just added. It holds the
    // description of reason 5, not the code that was typed.
    ASSERT_TRUE(h->Next());
    EXPECT_EQ(h->Value(0).AsString(), "BLOQUEIO INDEVIDO");
    EXPECT_EQ(h->Value(1).AsString(), "D");
    EXPECT_EQ(h->Value(2).AsString(), "DEMO");
}

TEST_F(SuprimentosTest, CadastroDesligadoAvisaEFecha) {
    // Switched off before the form is opened, because the check is made on opening.
    conn_->Execute("update TALVO.CONFIG_TALVO set ATIVA_CAD_PRODUTO_SUPRIMENTO = 0", {});
    for (bool modal : {false, true}) {
        std::vector<Modal> vistos = RespondeModais([&] {
            lib_->AbreTela("Ex_F_Suprimentos", modal);
            // Run inside the answered action, so that a message or a close still waiting in the
            // event queue happens while modals are being answered.
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        });
        ASSERT_GE(vistos.size(), 1u) << modal;
        EXPECT_TRUE(vistos[0].caixa);
        EXPECT_EQ(vistos[0].texto, kMsgDesativado);
        EXPECT_EQ(vistos[0].botoes, 1);
        EXPECT_EQ(Tela(), nullptr) << modal;   // closed by itself
    }
}

// Answers the message boxes that open while `acao` runs with the button whose
// text is `botao` ("&Sim", "&Não", "OK"); gives their texts.
std::vector<std::string> RespondeCaixas(const std::string& botao, const std::function<void()>& acao) {
    std::vector<std::string> textos;
    QTimer timer;
    timer.setInterval(10);
    // Only message boxes are answered. Another kind of modal dialog opened by `acao` would stay
    // open, and `acao` would not return.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        textos.push_back(box->text().toStdString());
        // Stands in when no button has the wanted text. A case that answers "&Sim" can thus also
        // dismiss a following notice that offers no such choice.
        QAbstractButton* escolhido = box->buttons().first();
        for (QAbstractButton* b : box->buttons())
            if (b->text().toStdString() == botao) escolhido = b;
        escolhido->click();
    });
    timer.start();
    acao();
    timer.stop();
    return textos;
}

TEST_F(SuprimentosTest, ExclusaoComConfirmacaoDireitoEMovimentacoes) {
    constexpr const char* kConfirma = "Deseja excluir registro?";
    constexpr const char* kMovimentado = "Este material não pode ser excluído! O estoque dele tem movimentações.";
    constexpr const char* kSemDireito = "Usuário sem permissão para executar esta operação.";
    // Says when the right to delete is missing: not at all, already on opening, or only once the
    // form is up. The last two differ because one disables the commands and the other must be
    // caught at the click.
    enum Direito { Tem, NaoTemAoAbrir, PerdeDepoisDeAbrir };
    struct Caso {
        const char* nome;
        const char* codigo;
        Direito direito;
        const char* botao;
        std::vector<std::string> caixas;
        bool excluido;
    };
    // 1002 has a stock row without movements; 1001 has movements.
    const Caso casos[] = {
        {"desistiu", "1002", Tem, "&Não", {kConfirma}, false},
        {"estoque movimentado", "1001", Tem, "&Sim", {kConfirma, kMovimentado}, false},
        {"sem direito: comando desabilitado", "1002", NaoTemAoAbrir, "&Sim", {}, false},
        {"direito retirado com a tela aberta", "1002", PerdeDepoisDeAbrir, "&Sim", {kSemDireito}, false},
        {"confirmado", "1002", Tem, "&Sim", {kConfirma}, true},   // last: 1002 is gone afterwards
    };
    auto conta = [&](const std::string& tabela, const std::string& codigo) {
        auto c = conn_->Query("select count(*) from " + tabela + " where CODIGO_MATERIAL = " + codigo, {});
        c->Next();
        return int(c->Value(0).AsFloat());
    };
    for (const Caso& c : casos) {
        // The last argument set to 1 takes the right to delete away. It is written anew for each
        // case, so the right withdrawn halfway through the fourth case is back for the fifth.
        embedded_db::GravaDireitos(*conn_, "DEMO", 0, 0, 0, c.direito == NaoTemAoAbrir ? 1 : 0);
        QWidget* t = Abre();
        ASSERT_NE(t, nullptr) << c.nome;
        Pesquisa(t, "Código Material", "=", c.codigo);
        ASSERT_EQ(Linhas(t), 1) << c.nome;
        const int estoque = conta("TALVO_MAT.ESTOQUE", c.codigo);
        // Without stock rows to begin with, the later check that they stay or go would prove
        // nothing.
        ASSERT_GT(estoque, 0) << c.nome;
        auto* botao = Filho<QToolButton>(t, "B_Exclui");
        QAction* item = nullptr;
        for (QAction* a : t->findChildren<QAction*>())
            if (a->objectName() == "Exclui1") item = a;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(botao->isEnabled(), c.direito != NaoTemAoAbrir) << c.nome;
        EXPECT_EQ(item->isEnabled(), c.direito != NaoTemAoAbrir) << c.nome;
        // The form has already enabled its commands by now, so the refusal can only come from
        // reading the right again when the button is clicked.
        if (c.direito == PerdeDepoisDeAbrir) embedded_db::GravaDireitos(*conn_, "DEMO", 0, 0, 0, 1);
        // A disabled button does nothing; nor does the disabled menu item (Ctrl+Del).
        EXPECT_EQ(RespondeCaixas(c.botao,
                                 [&] {
                                     botao->click();
                                     // Triggered only when the button is disabled; in the other
                                     // cases it would start a second deletion.
                                     if (!botao->isEnabled()) item->trigger();
                                 }),
                  c.caixas)
            << c.nome;
        EXPECT_EQ(conta("TALVO_MAT.MATERIAL", c.codigo), c.excluido ? 0 : 1) << c.nome;
        // The stock rows go with the material and stay when it stays.
        EXPECT_EQ(conta("TALVO_MAT.ESTOQUE", c.codigo), c.excluido ? 0 : estoque) << c.nome;
        EXPECT_EQ(Linhas(t), c.excluido ? 0 : 1) << c.nome;
        // The form has to be gone before the next case, or Tela() could return this one instead of
        // the newly opened one.
        t->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(SuprimentosTest, ImprimeAListagemDaGrade) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    std::string pagina;
    std::vector<Modal> vistos = RespondeModais([&] {
        // Queued before the click and run by the preview's own event loop, since the click on
        // B_Print does not return until the preview is closed.
        QTimer::singleShot(0, [&] {
            // Read the preview before the answerer closes it.
            if (QWidget* w = QApplication::activeModalWidget()) {
                for (QLabel* l : w->findChildren<QLabel*>())
                    if (l->text().startsWith("Página")) pagina = l->text().toStdString();
            }
        });
        Filho<QToolButton>(t, "B_Print")->click();
    });
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_FALSE(vistos[0].caixa);
    EXPECT_EQ(vistos[0].titulo, "Visualização");   // the listing's preview
    // rfind with position 0 tests for a prefix, so the total number of pages is left open.
    EXPECT_EQ(pagina.rfind("Página 1 de", 0), 0u) << pagina;   // the preview shows the listing's pages
    // After the print the list pages on scrolling again.
    embedded_db::InsereMateriaisDemo(*conn_, 150);
    Filho<QPushButton>(t, "btnLocalizar")->click();
    // There are now 4 + 150 = 154 materials: a full page first, then the other 54 on scrolling.
    ASSERT_EQ(Linhas(t), 100);
    QScrollBar* barra = Grade(t)->verticalScrollBar();
    barra->setValue(barra->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(Linhas(t), 154);
}

TEST_F(SuprimentosTest, F3NoMotivoPesquisaOsMotivosAtivosDoTipo) {
    struct Caso {
        const char* codigo;
        std::vector<std::string> motivos;   // codes the search lists
        const char* escolhido;
        const char* descricao;
        const char* situacao;               // the material's situation afterwards
    };
    // The material's present state decides which reasons are offered: 1001 is unblocked and gets
    // the blocking ones, 1003 is blocked and gets the unblocking ones.
    const Caso casos[] = {
        {"1001", {"1", "2"}, "2", "FORNECEDOR DESQUALIFICADO", "B"},       // block reasons, the inactive 3 left out
        {"1003", {"4", "5"}, "4", "MATERIAL VOLTOU A SER COMPRADO", "D"},  // unblock reasons
    };
    for (const Caso& c : casos) {
        QWidget* t = Abre();
        ASSERT_NE(t, nullptr);
        Pesquisa(t, "Código Material", "=", c.codigo);
        ASSERT_EQ(Linhas(t), 1);
        std::vector<std::string> listados;
        std::string descricao;
        // Steps through the reason dialog, the search opened by F3, and the reason dialog again.
        // Each branch checks its step, so a tick that comes before the queued action has taken
        // effect does nothing twice.
        int passo = 0;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            if (w->objectName() == "F_Motivo_Bloqueio" && passo == 0) {
                passo = 1;
                auto* edit = w->findChild<QLineEdit*>("edtMotivo");
                // An edit has the focus only in the active window, so the dialog is activated
                // first; F3 is then sent to the focused edit.
                QApplication::setActiveWindow(w);
                edit->setFocus();
                EXPECT_TRUE(edit->hasFocus());
                // Queued: the search that F3 opens is answered by a later tick.
                QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_F3); });
            } else if (w->windowTitle().startsWith("Pesquisa") && passo == 1) {   // the search dialog
                passo = 2;
                QTableView* g = w->findChild<QTableView*>();
                QAbstractItemModel* m = g->model();
                // Stays at -1 if the wanted reason is not listed, and then no row is selected. All
                // codes are gathered either way, for the comparison after the dialog.
                int linha = -1;
                for (int i = 0; i < m->rowCount(); ++i) {
                    listados.push_back(m->data(m->index(i, 0)).toString().toStdString());
                    if (listados.back() == c.escolhido) linha = i;
                }
                if (linha >= 0) g->setCurrentIndex(m->index(linha, 0));
                QTimer::singleShot(0, w->findChild<QToolButton*>("B_OK"), &QToolButton::click);
            } else if (w->objectName() == "F_Motivo_Bloqueio" && passo == 2) {
                passo = 3;
                // Read after the search has closed and before OK, so it shows that choosing a row
                // fills in the description next to the code.
                descricao = w->findChild<QLabel*>("txtMotivo")->text().toStdString();
                QTimer::singleShot(0, w->findChild<QToolButton*>("B_OK"), &QToolButton::click);
            } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                // No box is expected in this flow. It is reported as a failure but still closed,
                // so that the test can end.
                ADD_FAILURE() << box->text().toStdString();
                box->buttons().first()->click();
            }
        });
        timer.start();
        Filho<QToolButton>(t, "b_bloquear")->click();
        timer.stop();
        std::sort(listados.begin(), listados.end());
        EXPECT_EQ(listados, c.motivos) << c.codigo;
        EXPECT_EQ(descricao, c.descricao) << c.codigo;
        auto h = conn_->Query("select M.SITUACAO, H.MOTIVO from TALVO_MAT.MATERIAL M, TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL H "
                              "where M.CODIGO_MATERIAL = " + std::string(c.codigo) +
                                  " and H.CODIGO_MATERIAL = M.CODIGO_MATERIAL order by H.ID_HISTORICO_BLOQUEIO_MATERIAL desc",
                              {});
        ASSERT_TRUE(h->Next());
        EXPECT_EQ(h->Value(0).AsString(), c.situacao);
        EXPECT_EQ(h->Value(1).AsString(), c.descricao);
        t->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(SuprimentosTest, PainelDePesquisaCabeEmJanelaNormal) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    struct Caso {
        int largura;
        bool duasLinhas;   // the search text below the field choice
    };
    // Goes back to 1400 at the end, so the panel must also return to a single line and not just
    // break into two.
    const Caso casos[] = {{1400, false}, {960, true}, {700, true}, {1400, false}};
    QWidget* painel = Filho<QWidget>(t, "Panel_Pesquisa");
    for (const Caso& c : casos) {
        // A maximized window would not keep the width set next, so it is first brought to its
        // normal state. The event rounds then let the new layout settle before anything is
        // measured.
        t->showNormal();
        t->resize(c.largura, 500);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        auto* conteudo = Filho<QLineEdit>(t, "Word_Search");
        EXPECT_GE(conteudo->width(), 200) << c.largura;
        // Every control of the panel lies wholly inside it.
        for (const char* nome : {"RadioButton1", "RadioButton3", "ComboBox1", "ComboBox2", "Word_Search", "cmbSituacao",
                                 "btnLocalizar"}) {
            QWidget* w = Filho<QWidget>(t, nome);
            // mapTo turns the control's origin into panel coordinates, as a control may sit inside
            // a nested container and its own position would then be relative to that.
            const QRect r(w->mapTo(painel, QPoint(0, 0)), w->size());
            EXPECT_TRUE(painel->rect().contains(r)) << c.largura << " " << nome;
        }
        const int yCampo = Filho<QWidget>(t, "ComboBox1")->mapTo(painel, QPoint(0, 0)).y();
        const int yConteudo = conteudo->mapTo(painel, QPoint(0, 0)).y();
        // Half the combo's height is the tolerance for "same line". With the combo at y 8 and 24
        // high the limit is 20: a search field at 10 is beside it, one at 40 is below it.
        EXPECT_EQ(yConteudo > yCampo + Filho<QWidget>(t, "ComboBox1")->height() / 2, c.duasLinhas) << c.largura;
    }
}

TEST_F(SuprimentosTest, CopiarAbreODialogoDoTipoSelecionado) {
    QWidget* t = Abre();
    ASSERT_NE(t, nullptr);
    struct Caso {
        const char* radio;
        const char* titulo;
    };
    const Caso casos[] = {{"RadioButton1", "Copiar Material"}, {"RadioButton3", "Copiar Serviço"}};
    for (const Caso& c : casos) {
        Filho<QRadioButton>(t, c.radio)->click();
        // The radio button clicked just before decides which title the dialog gets. The check
        // after the loop ignores visibility, unlike Tela(), so a dialog that was merely hidden
        // would fail it.
        std::vector<Modal> vistos = RespondeModais([&] { Filho<QToolButton>(t, "btnCopiar")->click(); });
        ASSERT_EQ(vistos.size(), 1u) << c.titulo;
        EXPECT_FALSE(vistos[0].caixa);
        EXPECT_EQ(vistos[0].titulo, c.titulo);
    }
    // The dialog goes when it closes.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "F_Copiar_Materiais");
}

} // namespace
} // namespace qk::libs::testing
