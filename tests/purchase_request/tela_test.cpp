// The request screen and its line detail offscreen, on the demo database on
// 17/12/2026 as the demo user in company 1. Message boxes are answered by
// the scripted answerer: confirmations with `resposta_`, the rest with OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "framework/pesquisa_global.h"
#include "platform/core/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "purchase_request/solicitacao_compra_direta.h"
#include "tests/support/event_wait.h"
#include "tests/support/forwarding_connection.h"
#include "tests/support/talvo_fixture.h"

using namespace qk::purchase_request;
using qk::Variant;
using qk::ui::MessageBoxRequest;

namespace {

// Works the purchase request form offscreen through its own buttons and edits, then checks labels,
// grid cells, recorded messages and stored rows. The fixture fixes the clock, scripts the message
// answers and opens the form. Most tests then click `b_executa` to fill `Grid_Materiais`, pick a
// row by material code and click `b_adiciona` or `b_altera`. Such a click returns after the detail
// form has closed, so whatever the test does inside the detail must be registered with `NoDetalhe`
// before the click. `Mensagens` empties the record as it reads it, so each check covers the
// messages since the previous one.
class Tela : public qk::testing::TalvoDatabaseTest {
protected:
    // The order matters: the base fixture comes first because it provides `conn_`, and the clock
    // and the answerer are in place before the form is created, since showing and activating the
    // form can already read the date or raise a message.
    void SetUp() override {
        TalvoDatabaseTest::SetUp();
        conn_->Session().user = "DEMO";
        Exec("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(1.0)}});
        qk::SetClock(&relogio_);
        qk::ui::ClearShownMessages();
        // `resposta_` is read at each question, not when the answerer is installed, so a test can
        // change the answer midway, even from inside an action running on the detail.
        qk::ui::SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
            return r.type == qk::ui::TMsgDlgType::mtConfirmation ? resposta_ : int(qk::ui::mrOk);
        });
        app_ = std::make_unique<qk::ui::TApplication>("Quirmak");
        form_ = app_->CreateForm<TF_Solicitacao_Compra_Direta>(app_.get());
        form_->FormShow();
        form_->FormActivate();
    }
    // The application goes first, while the connection, the clock and the answerer it may still
    // use are in place. The answerer holds `this` and the clock is a member, so both must be
    // unregistered before the fixture object is destroyed.
    void TearDown() override {
        app_.reset();
        qk::ui::SetMessageBoxAnswerer({});
        qk::SetClock(nullptr);
        TalvoDatabaseTest::TearDown();
    }
    // Reading also clears the record: a second call straight after the first returns an empty
    // list. A bare call therefore serves to throw away messages a test does not check.
    std::vector<std::string> Mensagens() {
        std::vector<std::string> out;
        for (const auto& m : qk::ui::ShownMessages()) out.push_back(m.text);
        qk::ui::ClearShownMessages();
        return out;
    }
    // Enters `texto` as if the user had typed it and left the field. Qt does not emit
    // `editingFinished` on `setText`, so it is emitted by hand; without it the form's checks on
    // leaving the field would not run.
    void Sai(QLineEdit* e, const char* texto) {
        e->setText(texto);
        Q_EMIT e->editingFinished();
    }
    // Finds the row by the number shown in column 0, or gives -1 when the material is not listed.
    // Check the result before passing it to `Celula`, which uses the cell without testing that it
    // exists.
    int LinhaDoMaterial(double codigo) {
        for (int r = 0; r < form_->Grid_Materiais->rowCount(); ++r)
            if (form_->Grid_Materiais->item(r, 0)->text().toDouble() == codigo) return r;
        return -1;
    }
    std::string Celula(int linha, int coluna) { return form_->Grid_Materiais->item(linha, coluna)->text().toStdString(); }
    // Runs `acao` on the detail form once it shows; closes it, failing the test, if it is still
    // open long after (so that no test hangs). The watchers go with the form, so none fires into
    // a later test.
    void NoDetalhe(std::function<void(TF_Detalhe_Solicitacao_Direta*)> acao) {
        // `acao` is copied into the watcher because it runs after this method has returned. The
        // callers' lambdas mostly capture test locals by reference, so the click that opens the
        // detail has to come while those locals are still in scope.
        vigiaDoDetalhe_ = qk::testing::WhenShown(form_->F_Detalhe_Solicitacao_Direta, [this, acao] {
            auto* d = form_->F_Detalhe_Solicitacao_Direta;
            if (d->isVisible()) acao(d);
        }, form_);
        // The guard for a detail that stays open: it records a failure and ends the modal form
        // with `mrCancel`, so the click that opened it can return. The timer is not stopped when
        // the detail closes normally; if it fires with no detail open, the visibility test makes
        // it do nothing.
        auto* limite = new QTimer(form_);
        limite->setSingleShot(true);
        QObject::connect(limite, &QTimer::timeout, form_, [this] {
            auto* d = form_->F_Detalhe_Solicitacao_Direta;
            if (!d->isVisible()) return;
            ADD_FAILURE() << "o detalhe ficou aberto";
            d->SetModalResult(qk::ui::mrCancel);
        });
        limite->start(qk::testing::kHangGuardMs);
        limiteDoDetalhe_ = limite;
    }
    // Reads one column of a stored request of 2026, the year of the fixed clock. The column name
    // goes into the SQL text as it is, so pass only literal names; the number is bound. A request
    // that is not stored gives a null Variant, which the removal check relies on.
    Variant Gravada(const std::string& coluna, double numero) {
        return Scalar("select " + coluna + " from TALVO_MAT.SOLICITACAO_COMPRA where ANO_SOLICITACAO = 2026 and "
                      "NUMERO_SOLICITACAO = :n", {{"n", Variant(numero)}});
    }

    // Days with a fraction: 46373 is 17/12/2026 and .4 of a day is 09:36. The number, year and
    // delivery date checks depend on this day.
    qk::FixedClock relogio_{46373.4};
    // Yes by default, so questions let the action continue. Tests set it to No just before
    // `B_Sair` to leave the detail without saving; each test has its own fixture object, so the
    // change does not carry over.
    int resposta_ = qk::ui::mrYes;
    // A QPointer turns null when its object is destroyed, which is how the last test sees that the
    // watchers are gone. A second `NoDetalhe` call points these at the new pair without deleting
    // the earlier one, which lives until the form goes.
    QPointer<QObject> vigiaDoDetalhe_, limiteDoDetalhe_;   // the last NoDetalhe's watchers
    std::unique_ptr<qk::ui::TApplication> app_;
    TF_Solicitacao_Compra_Direta* form_ = nullptr;
};

// The state before any execute: no filter chosen, the fixed date shown and `b_adiciona` still
// disabled. The empty message list shows that activation with company 1 raises no warning, unlike
// company 0 below.
TEST_F(Tela, MostraRotulosEEmpresa) {
    EXPECT_EQ(form_->Caption(), "Solicitação de Compra por Consumo e Período");
    EXPECT_EQ(form_->L_Material->text().toStdString(), "<Todos>");
    EXPECT_EQ(form_->L_Familia->text().toStdString(), "<Todas>");
    EXPECT_EQ(form_->DataBase->text().toStdString(), "17/12/2026");
    EXPECT_EQ(form_->DBLookupComboBox1->currentText().toStdString(), "(01) TALVO ALIMENTOS LTDA");
    EXPECT_FALSE(form_->b_adiciona->isEnabled());
    EXPECT_TRUE(Mensagens().empty());
}

// A material of an inactive group (the demo's old parts, 20/9, which DEMO may
// request) is not offered: its code is refused as one that does not exist, and
// the material list leaves it out.
TEST_F(Tela, MaterialDeGrupoInativoNaoExiste) {
    Exec("INSERT INTO TALVO_MAT.MATERIAL (CODIGO_MATERIAL, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_IDENTIFICACAO, "
         "CODIGO_UNIDADE_MEDIDA, NOME, XYZ, ESTOQUE_MINIMO, ESTOQUE_MAXIMO, LEAD_TIME, APLICACAO_DIRETA, "
         "CODIGO_ALMOXARIFADO, TIPO_MATERIAL, DATA_VISTO) "
         "SELECT 1006, 20, 9, CODIGO_IDENTIFICACAO, CODIGO_UNIDADE_MEDIDA, 'ROLAMENTO 6204 LINHA ANTIGA', XYZ, 4, 20, "
         "15, 1, 2, TIPO_MATERIAL, DATA_VISTO FROM TALVO_MAT.MATERIAL WHERE CODIGO_MATERIAL = 1003");
    Exec("INSERT INTO TALVO_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_UNIDADE_MEDIDA, ESTOQUE_MINIMO, "
         "ESTOQUE_MAXIMO, ATIVO, CODIGO_IDENTIFICACAO, XYZ) VALUES (1006, 2, 'PC', 4, 20, 1, 2, 'Y')");
    // The stock row and the purchase permission are supplied so that neither of them can explain
    // the refusal; what remains different from material 1003 is the group.
    Exec("UPDATE TALVO_MAT.GRUPO_USUARIO SET SOLICITA_COMPRA = 1 WHERE USUARIO = 'DEMO' AND CODIGO_FAMILIA = 20 "
         "AND CODIGO_GRUPO = 9");
    Sai(form_->Edit1, "1006");
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"Material inexistente!"}));
    EXPECT_EQ(form_->L_Material->text().toStdString(), "<Todos>");
    // Puts the filter back to 0 so that the execute lists the materials without restriction. The 5
    // rows are the same count the other tests get without material 1006.
    Sai(form_->Edit1, "0");
    form_->b_executa->click();
    EXPECT_EQ(LinhaDoMaterial(1006), -1);
    EXPECT_EQ(form_->Grid_Materiais->rowCount(), 5);
}

TEST_F(Tela, EmpresaZeroAvisaEAFormaContinua) {
    Exec("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(0); END;");
    // `SetUp` already activated the form with company 1, so the activation is repeated by hand to
    // make it see company 0. The message is only a warning: the execute that follows still fills
    // the list.
    form_->FormActivate();
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{
                               "ATENÇÃO: A empresa conectada é ZERO, mude a conexão para \r\nacessar os dados !"}));
    form_->b_executa->click();
    EXPECT_EQ(form_->Grid_Materiais->rowCount(), 5);
}

TEST_F(Tela, MensagensDoFiltro) {
    // Each case names its edit by a pointer to member, so one table serves two edits, and the
    // label to check is chosen from the same pointer. An empty `mensagem` means that no message at
    // all may appear, not that the check is skipped.
    struct Caso {
        QLineEdit* TF_Solicitacao_Compra_Direta::*edit;
        const char* texto;
        std::string mensagem;
        std::string rotulo;
    } casos[] = {
        {&TF_Solicitacao_Compra_Direta::Edit1, "999", "Material inexistente!", "<Todos>"},
        {&TF_Solicitacao_Compra_Direta::Edit1, "1004",
         "Usuário conectado não tem permissão para solicitar compra deste Material. Verificar permissão \"Solicitar "
         "Compra\" no cadastro de grupos de Família!", "<Todos>"},
        {&TF_Solicitacao_Compra_Direta::Edit1, "1001", "", "CAIXA PAPELAO ONDULADO 40X30X20"},
        {&TF_Solicitacao_Compra_Direta::Edit4, "3", "Almoxarifado não cadastrado ou inativo no Sistema!", "<Todos>"},
        {&TF_Solicitacao_Compra_Direta::Edit4, "2", "", "ALMOXARIFADO MANUTENCAO"},
    };
    for (const auto& k : casos) {
        form_->FormShow();
        Sai(form_->*k.edit, k.texto);
        std::vector<std::string> esperado;
        if (!k.mensagem.empty()) esperado.push_back(k.mensagem);
        EXPECT_EQ(Mensagens(), esperado) << k.texto;
        QLabel* rotulo = k.edit == &TF_Solicitacao_Compra_Direta::Edit1 ? form_->L_Material : form_->L_Almoxarifado;
        EXPECT_EQ(rotulo->text().toStdString(), k.rotulo) << k.texto;
    }
    EXPECT_EQ(form_->Edit4->text().toStdString(), "2");
    // The group edit waits for a family.
    EXPECT_FALSE(form_->Edit3->isEnabled());
    Sai(form_->Edit2, "20");
    EXPECT_TRUE(form_->Edit3->isEnabled());
    EXPECT_EQ(form_->L_Familia->text().toStdString(), "MANUTENCAO");
    // Two refusals with different reasons: group 2 is found but not permitted to the user, while
    // group 9 is reported as nonexistent. Each exit from the field adds one message, so the order
    // of the two calls is the order expected below.
    Sai(form_->Edit3, "2");
    Sai(form_->Edit3, "9");
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{
                               "Usuário conectado não tem permissão para solicitar compra deste grupo de família!",
                               "Grupo inexistente !"}));
    // Period checks stop the execute.
    form_->CB_Periodo->setChecked(true);
    form_->b_executa->click();
    // The dates are the right way to read but in the wrong order, 10/12 after 01/12, so this
    // second execute fails on the order and not on a missing or malformed period. Both executes
    // stop before filling the grid, hence 0 rows.
    form_->DataInicial->setText("10/12/2026");
    form_->DataFinal->setText("01/12/2026");
    form_->b_executa->click();
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"Período incorreto! ", "A Data Final deve ser maior que a Inicial !"}));
    EXPECT_EQ(form_->Grid_Materiais->rowCount(), 0);
}

TEST_F(Tela, ExecutaDaEstoqueSugestaoECobertura) {
    form_->b_executa->click();
    ASSERT_EQ(form_->Grid_Materiais->rowCount(), 5);
    EXPECT_TRUE(form_->b_adiciona->isEnabled());
    // Columns: 10 "Saldo", 11 "Ordem Compra Pendente", 12 "Consumo Ressuprimentos", 13 "Disponível", 14 "Sugestão".
    struct Caso {
        // The figures tie together as saldo + oc - ressup = disponivel. For 1004: 100 + 0 - 2.100
        // = -2.000; for 1001: 550 + 150 - 0 = 700. Where the available stock is negative a
        // purchase is suggested, and 1001 with 700 available gets 0,00.
        double codigo;
        const char *saldo, *oc, *ressup, *disponivel, *sugestao, *cobertura;
    } casos[] = {
        {1004, "100,00", "0,00", "2.100,00", "-2.000,00", "2.500,00", "Cobetura 0,4Semanas"},
        {1005, "20,00", "0,00", "600,00", "-580,00", "780,00", "Cobetura 0,5Semanas"},
        {1001, "550,00", "150,00", "0,00", "700,00", "0,00", "Cobetura 0 Semanas"},
    };
    for (const auto& k : casos) {
        const int r = LinhaDoMaterial(k.codigo);
        ASSERT_GE(r, 0) << k.codigo;
        EXPECT_EQ(Celula(r, 10), k.saldo) << k.codigo;
        EXPECT_EQ(Celula(r, 11), k.oc) << k.codigo;
        EXPECT_EQ(Celula(r, 12), k.ressup) << k.codigo;
        EXPECT_EQ(Celula(r, 13), k.disponivel) << k.codigo;
        EXPECT_EQ(Celula(r, 14), k.sugestao) << k.codigo;
        // `L_Detalhes` follows the current row, so the row must be selected before reading it. The
        // coverage is searched for inside the text because the label holds more than that, and the
        // whole label is printed on failure.
        form_->Grid_Materiais->setCurrentCell(r, 0);
        EXPECT_NE(form_->L_Detalhes->text().toStdString().find(k.cobertura), std::string::npos)
            << form_->L_Detalhes->text().toStdString();
    }
}

// One long sequence on a single list: add and save, add and give up, change and give up, remove,
// cancel. Each step starts from what the one before left, so a step moved or dropped changes the
// expected numbers and messages of the later ones.
TEST_F(Tela, AdicionaGravaRemoveECancela) {
    form_->b_executa->click();
    form_->Grid_Materiais->setCurrentCell(LinhaDoMaterial(1004), 0);
    std::vector<std::string> indicadores;
    NoDetalhe([&](TF_Detalhe_Solicitacao_Direta* d) {
        // The labels are copied while the detail is open and compared after it has closed. The
        // 200,00 of pending requests is what brings up the question on saving, answered here with
        // the default Yes.
        indicadores = {d->L_Atual->text().toStdString(), d->L_SolicitacoesPendentes->text().toStdString(),
                       d->L_OrdensPendentes->text().toStdString()};
        d->DBEdit_Quantidade->setText("30");
        d->B_Grava->click();
    });
    form_->b_adiciona->click();
    EXPECT_EQ(indicadores, (std::vector<std::string>{"100,00", "200,00", "0,00"}));
    // The pending warning was confirmed; the line is stored with the stock account of the group.
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"Já existem Solicitações de Compra/Ordens de Compra pendentes "
                                                     "deste material. Realmente deseja continuar? "}));
    ASSERT_EQ(form_->Linhas.size(), 1u);
    const double numero = form_->Linhas[0].numero;
    EXPECT_EQ(numero, 100);
    EXPECT_EQ(form_->Linhas[0].aprovado, "S");
    EXPECT_EQ(form_->Linhas[0].quantidade, 30);
    EXPECT_EQ(Gravada("QUANTIDADE", numero).AsFloat(), 30);
    EXPECT_EQ(Gravada("CODIGO_EMPENHO", numero).AsFloat(), 1132);
    EXPECT_EQ(Gravada("CODIGO_FUNCIONARIO", numero).AsFloat(), 1);
    EXPECT_EQ(Gravada("TIPO", numero).AsFloat(), 1);

    // A second line closed with "&Sair" and No leaves nothing behind.
    resposta_ = qk::ui::mrNo;
    // The question about pending requests does not appear this time although the material is the
    // same: it comes with `B_Grava`, and this line is left through `B_Sair`. The only question is
    // whether to save, and No drops the line.
    NoDetalhe([](TF_Detalhe_Solicitacao_Direta* d) { d->B_Sair->click(); });
    form_->b_adiciona->click();
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"Dados alterados. Deseja gravar o registro?"}));
    EXPECT_EQ(form_->Linhas.size(), 1u);
    // 101 is the number after the 100 saved above, so a row under it would mean the abandoned line
    // had reached the table.
    EXPECT_EQ(Scalar("select count(*) from TALVO_MAT.SOLICITACAO_COMPRA where NUMERO_SOLICITACAO = 101").AsInteger(), 0);

    // Changing the stored line and answering No keeps it as it was.
    form_->Grid_Solicitacao->setCurrentCell(0, 0);
    NoDetalhe([](TF_Detalhe_Solicitacao_Direta* d) {
        d->DBEdit_Quantidade->setText("45");
        d->B_Sair->click();
    });
    form_->b_altera->click();
    // Both copies must keep the old 30: the line in the screen's list and the row in the table.
    // Checking one alone would miss an edit of 45 that stayed in the other.
    EXPECT_EQ(form_->Linhas[0].quantidade, 30);
    EXPECT_EQ(Gravada("QUANTIDADE", numero).AsFloat(), 30);
    // Discards the messages of the abandoned change, so the check at the end sees only what the
    // removal and the cancel raise.
    Mensagens();

    // Remove deletes the stored request; Cancel empties the list.
    form_->b_remove->click();
    EXPECT_TRUE(form_->Linhas.empty());
    EXPECT_TRUE(Gravada("QUANTIDADE", numero).IsNull());
    // `click` does nothing on a disabled button, so `B_Cancela` is enabled by hand to be sure that
    // its handler runs.
    form_->B_Cancela->setEnabled(true);
    form_->B_Cancela->click();
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"Operação cancelada !"}));
    EXPECT_EQ(form_->Grid_Materiais->rowCount(), 0);
}

namespace {

// Keeps the text of every statement on its way to the connection below.
class Gravador : public qk::testing::ForwardingConnection {
public:
    using ForwardingConnection::ForwardingConnection;
    // The text is recorded before it is forwarded, so a statement that fails below is still kept.
    // The three overrides write to the same list, which therefore holds the statements in the
    // order they were issued.
    std::unique_ptr<qk::db::Cursor> Query(const std::string& sql, const qk::db::ParamValues& p) override {
        instrucoes.push_back(sql);
        return ForwardingConnection::Query(sql, p);
    }
    std::unique_ptr<qk::db::Cursor> QueryReadOnly(const std::string& sql, const qk::db::ParamValues& p) override {
        instrucoes.push_back(sql);
        return ForwardingConnection::QueryReadOnly(sql, p);
    }
    int64_t Execute(const std::string& sql, const qk::db::ParamValues& p) override {
        instrucoes.push_back(sql);
        return ForwardingConnection::Execute(sql, p);
    }

    std::vector<std::string> instrucoes;
};

} // namespace

// Each line added takes the next request number through the screen's own
// statement, read from its column NUMERO: the demo sequence starts at 100.
TEST_F(Tela, NumeroDaSolicitacaoPelaInstrucaoDaTela) {
    // Declared before `devolve` on purpose: locals are destroyed in reverse order, so the database
    // gets `conn_` back before `gravador` disappears. The shared_ptr runs its deleter even though
    // it holds a null pointer, so this also happens when an ASSERT leaves the test early.
    Gravador gravador(*conn_);
    db_->SetHandle(&gravador);
    // Changing the handle back closes the database with the screen's lists: the last step, whatever happens.
    const std::shared_ptr<void> devolve(nullptr, [this](void*) { db_->SetHandle(conn_.get()); });
    form_->b_executa->click();
    // 1004 has a pending request and 1002 has none, so two saved lines give only one question in
    // the messages below.
    for (double material : {1004.0, 1002.0}) {
        form_->Grid_Materiais->setCurrentCell(LinhaDoMaterial(material), 0);
        NoDetalhe([](TF_Detalhe_Solicitacao_Direta* d) {
            d->DBEdit_Quantidade->setText("5");
            d->B_Grava->click();
        });
        form_->b_adiciona->click();
    }
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"Já existem Solicitações de Compra/Ordens de Compra pendentes "
                                                     "deste material. Realmente deseja continuar? "}));
    ASSERT_EQ(form_->Linhas.size(), 2u);
    EXPECT_EQ(form_->Linhas[0].numero, 100);
    EXPECT_EQ(form_->Linhas[1].numero, 101);
    EXPECT_EQ(Gravada("CODIGO_MATERIAL", 100).AsFloat(), 1004);
    EXPECT_EQ(Gravada("CODIGO_MATERIAL", 101).AsFloat(), 1002);
    std::vector<std::string> daSequencia;
    // Taken by copy because the trailing line breaks and spaces are trimmed before comparing.
    // Statements that do not name the sequence are passed over, so the final check demands exactly
    // two uses of it, one for each line added, both with the same text.
    for (std::string sql : gravador.instrucoes) {
        if (sql.find("SQ_SOLICITACAO_COMPRA") == std::string::npos) continue;
        while (!sql.empty() && (sql.back() == '\n' || sql.back() == '\r' || sql.back() == ' ')) sql.pop_back();
        daSequencia.push_back(sql);
    }
    const std::string esperada = "SELECT /*PRG# 2075*/ TALVO_MAT.SQ_SOLICITACAO_COMPRA.NEXTVAL \"NUMERO\" FROM DUAL";
    EXPECT_EQ(daSequencia, (std::vector<std::string>{esperada, esperada}));
}

// Back from a line detail the line commands stay usable, however late the
// window system gives the screen its activation back (without a window
// manager it comes only when the user clicks the screen); a later return from
// another window disables them again.
TEST_F(Tela, ComandosDaListaFicamDepoisDoDetalhe) {
    form_->b_executa->click();
    form_->Grid_Materiais->setCurrentCell(LinhaDoMaterial(1002), 0);   // the film: nothing pending
    NoDetalhe([](TF_Detalhe_Solicitacao_Direta* d) {
        d->DBEdit_Quantidade->setText("5");
        d->B_Grava->click();
    });
    form_->b_adiciona->click();
    ASSERT_EQ(form_->Linhas.size(), 1u);
    // The window system's own activation changes are held back; the test sends them when it says.
    struct SemGerenciador : QObject {
        // While false, the filter swallows activation and deactivation events, so those of the
        // window system cannot disturb the cases. `ativa` opens it just for its own event:
        // `sendEvent` delivers before returning, so the flag can be closed again at once.
        bool deixa = false;
        bool eventFilter(QObject*, QEvent* e) override {
            return !deixa && (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate);
        }
    } semGerenciador;
    form_->installEventFilter(&semGerenciador);
    auto ativa = [&](QEvent::Type tipo) {
        semGerenciador.deixa = true;
        QEvent e(tipo);
        QCoreApplication::sendEvent(form_, &e);
        semGerenciador.deixa = false;
    };
    struct Caso {
        bool tarde;           // the activation comes late: after all else queued ran, an hour on
        QEvent::Type antes;   // None: the activation alone
        bool habilitados;
    } casos[] = {
        {false, QEvent::None, true},
        {true, QEvent::None, true},
        // Left for another window after the detail, then back: disabled.
        {false, QEvent::WindowDeactivate, false},
    };
    for (const Caso& k : casos) {
        form_->Grid_Solicitacao->setCurrentCell(0, 0);
        form_->b_altera->setEnabled(true);   // as the previous case's end left it disabled
        // Proves that the detail really opened. A click on a disabled `b_altera` would do nothing,
        // and the checks below would then say nothing about returning from a detail.
        bool abriu = false;
        NoDetalhe([&](TF_Detalhe_Solicitacao_Direta* d) {
            abriu = true;
            d->B_Sair->click();
        });
        form_->b_altera->click();
        ASSERT_TRUE(abriu) << k.tarde;
        if (k.tarde) {
            // Makes the activation late in two ways: everything queued has already run, and the
            // clock stands one hour ahead, 1/24 of a day. Buttons kept usable by a queued event or
            // by a time limit on this clock would fail here.
            qk::testing::RunPendingEvents();
            relogio_.Set(relogio_.Now() + 1.0 / 24);
        }
        if (k.antes != QEvent::None) ativa(k.antes);
        ativa(QEvent::WindowActivate);
        for (QWidget* b : std::initializer_list<QWidget*>{form_->b_altera, form_->b_adiciona, form_->b_remove})
            EXPECT_EQ(b->isEnabled(), k.habilitados) << k.tarde << " " << b->objectName().toStdString();
        // Any further activation is a return from elsewhere.
        ativa(QEvent::WindowActivate);
        // The exception covers a single activation: the first one after the detail uses it up, and
        // the next disables the commands as any return from another window does.
        EXPECT_FALSE(form_->b_altera->isEnabled()) << k.tarde;
    }
    form_->removeEventFilter(&semGerenciador);
}

// Two different refusals, material 1003 as blocked and 1005 as not released for purchase. Neither
// click opens the detail, so no action is registered with `NoDetalhe`, and no line may reach the
// list.
TEST_F(Tela, MaterialBloqueadoOuNaoLiberado) {
    form_->b_executa->click();
    form_->Grid_Materiais->setCurrentCell(LinhaDoMaterial(1003), 0);
    form_->b_adiciona->click();
    form_->Grid_Materiais->setCurrentCell(LinhaDoMaterial(1005), 0);
    form_->b_adiciona->click();
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{
                               "Não é possível realizar esta operação com um material bloqueado !",
                               "ATENÇÃO: Este material não está liberado para compra.\rPor favor entre em contato com "
                               "o Departamento de Compras."}));
    EXPECT_TRUE(form_->Linhas.empty());
}

TEST_F(Tela, DetalheOrdemDeServicoEAlmoxarifado) {
    form_->b_executa->click();
    form_->Grid_Materiais->setCurrentCell(LinhaDoMaterial(1004), 0);
    std::vector<std::string> vistos;
    NoDetalhe([&](TF_Detalhe_Solicitacao_Direta* d) {
        // Stock type: the service order is disabled.
        vistos.push_back(d->DBEdit_OrdemServico->isEnabled() ? "os habilitada" : "os desabilitada");
        // Choosing direct application enables the service order field, which the stock type keeps
        // disabled. Order 2 is then refused and leaves its label empty, which the brackets make
        // visible in the expected "[]"; order 1 is accepted and shows its description.
        d->RB_AplicacaoDireta->click();
        vistos.push_back(d->DBEdit_OrdemServico->isEnabled() ? "os habilitada" : "os desabilitada");
        Sai(d->DBEdit_OrdemServico, "2");
        vistos.push_back("[" + d->L_OrdemServico->text().toStdString() + "]");
        Sai(d->DBEdit_OrdemServico, "1");
        vistos.push_back(d->L_OrdemServico->text().toStdString());
        vistos.push_back(d->DBEdit_Almoxarifado->isVisible() ? "almoxarifado visivel" : "almoxarifado oculto");
        resposta_ = qk::ui::mrNo;
        d->B_Sair->click();
    });
    form_->b_adiciona->click();
    EXPECT_EQ(vistos, (std::vector<std::string>{"os desabilitada", "os habilitada", "[]",
                                                "TROCA DE ROLAMENTOS DA SERRA DE CARCACA", "almoxarifado oculto"}));
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"Ordem de Serviço Inexistente ou Encerrada!",
                                                     "Dados alterados. Deseja gravar o registro?"}));
    EXPECT_TRUE(form_->Linhas.empty());
}

TEST_F(Tela, DetalheAlmoxarifadoEPrazoDeEntrega) {
    Exec("UPDATE TALVO.CONFIG_TALVO SET UTILIZA_BAIXA_SOLICIT_COMPRA = 1, UTILIZA_LEAD_TIME = 1");
    // The first showing in `SetUp` ran before the configuration was changed, so the form is shown
    // again to pick it up. With these settings the detail shows the warehouse field that the
    // previous test finds hidden.
    form_->FormShow();
    EXPECT_TRUE(form_->DBLookupComboBox1->isVisibleTo(form_));
    form_->b_executa->click();
    form_->Grid_Materiais->setCurrentCell(LinhaDoMaterial(1004), 0);
    std::vector<std::string> vistos;
    NoDetalhe([&](TF_Detalhe_Solicitacao_Direta* d) {
        vistos.push_back(d->DBEdit_Almoxarifado->isVisible() ? "almoxarifado visivel" : "almoxarifado oculto");
        vistos.push_back(d->DBEdit_PrevisaoEntrega->text().toStdString());
        vistos.push_back(d->DBEdit_PrevisaoEntrega->isEnabled() ? "entrega habilitada" : "entrega desabilitada");
        // Warehouse 4 is refused as belonging to another company, then 2 is accepted, so the label
        // read afterwards is that of the accepted one.
        Sai(d->DBEdit_Almoxarifado, "4");   // the branch's
        Sai(d->DBEdit_Almoxarifado, "2");
        vistos.push_back(d->L_Almoxarifado->text().toStdString());
        resposta_ = qk::ui::mrNo;
        d->B_Sair->click();
    });
    form_->b_adiciona->click();
    // Gloves: lead time 7 days from 17/12/2026.
    EXPECT_EQ(vistos, (std::vector<std::string>{"almoxarifado visivel", "24/12/2026", "entrega desabilitada",
                                                "ALMOXARIFADO MANUTENCAO"}));
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"Almoxarifado não pertence a empresa selecionada!",
                                                     "Dados alterados. Deseja gravar o registro?"}));
}

TEST_F(Tela, PesquisaDoObjetoDeCustoPreencheEConfere) {
    auto* pesquisa = app_->CreateForm<qk::framework::TF_PesquisaGlobal>(app_.get());
    // The search form is reached through this global pointer, so it is set before the detail's
    // search button is clicked. It is cleared at the end of the test because the form belongs to
    // `app_`, which `TearDown` destroys.
    qk::framework::F_PesquisaGlobal = pesquisa;
    form_->b_executa->click();
    form_->Grid_Materiais->setCurrentCell(LinhaDoMaterial(1004), 0);
    std::string rotulo, objeto;
    NoDetalhe([&](TF_Detalhe_Solicitacao_Direta* d) {
        // A watcher inside an action: it must be registered before `B_ObjetoCusto` is clicked,
        // because that click returns only after the search has closed. The code and description
        // are therefore read right after it.
        qk::testing::WhenShown(pesquisa, [pesquisa] {
            // The user's active cost objects by description: EXPEDICAO, MANUTENCAO INDUSTRIAL.
            pesquisa->Query.First();
            pesquisa->Query.Next();
            pesquisa->B_OK->click();
        });
        d->B_ObjetoCusto->click();
        objeto = d->DBEdit_ObjetoCusto->text().toStdString();
        rotulo = d->L_ObjetoCusto->text().toStdString();
        resposta_ = qk::ui::mrNo;
        d->B_Sair->click();
    });
    form_->b_adiciona->click();
    qk::framework::F_PesquisaGlobal = nullptr;
    EXPECT_EQ(objeto, "20");
    EXPECT_EQ(rotulo, "MANUTENCAO INDUSTRIAL");
}

TEST_F(Tela, PesquisasDoFiltro) {
    struct Caso {
        QLineEdit* TF_Solicitacao_Compra_Direta::*edit;
        std::vector<double> codigos;
    } casos[] = {
        // The demo user requests every active group but the gloves'; by name.
        {&TF_Solicitacao_Compra_Direta::Edit1, {1005, 1001, 900002, 1002, 900001, 1003}},
        {&TF_Solicitacao_Compra_Direta::Edit5, {1, 3, 2, 4}},
        {&TF_Solicitacao_Compra_Direta::Edit2, {10, 20, 40, 30}},
        {&TF_Solicitacao_Compra_Direta::Edit4, {1, 2, 4}},
    };
    // Runs the SQL of each search directly, without opening its window. The first column must be
    // the code, and the lists are compared in order, so a change of sorting fails as much as a
    // missing or extra row.
    for (const auto& k : casos) {
        qk::db::TQuery q;
        q.DatabaseName = "Data_Base";
        q.SQL().Add(form_->SqlPesquisa(form_->*k.edit));
        q.Open();
        std::vector<double> codigos;
        for (q.First(); !q.Eof(); q.Next()) codigos.push_back(q.Fields(0).AsFloat());
        EXPECT_EQ(codigos, k.codigos) << form_->SqlPesquisa(form_->*k.edit);
    }
}

TEST_F(Tela, PesquisaDoMaterialPoeOCodigoEConfere) {
    auto* pesquisa = app_->CreateForm<qk::framework::TF_PesquisaGlobal2>(app_.get());
    qk::framework::F_PesquisaGlobal2 = pesquisa;
    qk::testing::WhenShown(pesquisa, [pesquisa] {
        pesquisa->Query.First();   // ALCOOL ETILICO 70%
        pesquisa->B_OK->click();
    });
    // Returns after the search window has closed, with the chosen code already checked. The first
    // row is 1005, the same code that heads the material list in `PesquisasDoFiltro`.
    form_->Pesquisa(form_->Edit1);
    qk::framework::F_PesquisaGlobal2 = nullptr;
    EXPECT_EQ(form_->Edit1->text().toStdString(), "1005");
    EXPECT_EQ(form_->L_Material->text().toStdString(), "ALCOOL ETILICO 70%");
}

TEST_F(Tela, ObservacaoMaiorQueAColunaNaoGravaNemCorta) {
    form_->b_executa->click();
    form_->Grid_Materiais->setCurrentCell(LinhaDoMaterial(1001), 0);
    bool abertaDepoisDoGrava = false;
    NoDetalhe([&](TF_Detalhe_Solicitacao_Direta* d) {
        // One character over the limit of 237, the smallest text that must be refused.
        d->DBMemo_Observacao->setPlainText(QString(238, 'X'));
        d->B_Grava->click();
        // Read right after `B_Grava` and before `B_Sair`, since after leaving the detail nothing
        // would show whether the refused save had kept it open.
        abertaDepoisDoGrava = d->isVisible();
        resposta_ = qk::ui::mrNo;
        d->B_Sair->click();
    });
    form_->b_adiciona->click();
    EXPECT_TRUE(abertaDepoisDoGrava);
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"A observação tem mais de 237 caracteres.",
                                                     "Dados alterados. Deseja gravar o registro?"}));
    EXPECT_EQ(Scalar("select count(*) from TALVO_MAT.SOLICITACAO_COMPRA").AsInteger(), 14);   // the demo's
}

// A detail that never opens (the material is refused) leaves the helper's two
// watchers waiting; they go with the form, so none fires into what runs after it
// (a later test of the same program used to crash in them).
TEST_F(Tela, TemporizadoresDoDetalheVaoComAForma) {
    form_->b_executa->click();
    form_->Grid_Materiais->setCurrentCell(LinhaDoMaterial(1003), 0);   // blocked: no detail
    int disparos = 0;
    NoDetalhe([&](TF_Detalhe_Solicitacao_Direta*) { ++disparos; });
    form_->b_adiciona->click();
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{
                               "Não é possível realizar esta operação com um material bloqueado !"}));
    // Both watchers must exist before the form is freed; otherwise the null checks at the end
    // would pass without proving anything.
    ASSERT_TRUE(vigiaDoDetalhe_ && limiteDoDetalhe_);
    app_->FreeForm(form_);
    // The form no longer exists, so the fixture's pointer is cleared. Pending events are then run
    // to give deferred deletions and any leftover watcher their chance before the checks.
    form_ = nullptr;
    qk::testing::RunPendingEvents();
    EXPECT_FALSE(vigiaDoDetalhe_);
    EXPECT_FALSE(limiteDoDetalhe_);
    EXPECT_EQ(disparos, 0);
}

} // namespace
