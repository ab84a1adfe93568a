// The detail form base over the demo units of measure: saves and deletes in
// their transactions, the commit hook, the rights, the close question and the
// read-only mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "framework/demo_unidade_medida.h"
#include "framework/detail_grid2.h"
#include "framework/direitos.h"
#include "platform/core/errors.h"
#include "platform/db/fields.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/db_grid.h"
#include "tests/framework/dialog_test_support.h"

using namespace qk::framework;
using qk::db::TDataSetState;
using qk::testing::DialogDbTest;
using qk::testing::QuandoModal;
using qk::ui::TCloseAction;

namespace {

// A detail form whose "modal showing" is a function of the test (none: the real one).
class DetalheTeste : public TF_DetailGrid2 {
public:
    using TF_DetailGrid2::TF_DetailGrid2;
    // Receives the form itself, so that a test can type, save or close at the point where the user
    // would.
    std::function<void(DetalheTeste&)> AoMostrar;

protected:
    // Reached from AlteraRegistro, NovoRegistro and ConsultaRegistro once the query is in its
    // state for the showing. After the return the base form finishes as after a real close, which
    // includes cancelling an insert left open.
    int MostraModal() override {
        if (!AoMostrar) return TF_DetailGrid2::MostraModal();
        AoMostrar(*this);
        return qk::ui::mrOk;
    }
};

// Pairs the demo list form, which holds the query, with a separate detail form that works on that
// same query. A test can check a row in three places: in the query through Descricao, in the table
// as this connection sees it, and in the table as a second connection sees it. Comparing them
// tells typed, written and committed values apart.
class DetalheTest : public DialogDbTest {
protected:
    void SetUp() override {
        DialogDbTest::SetUp();
        lista_ = std::make_unique<TF_DemoUnidadeMedida>(app_.get());
        lista_->FormShow();
        d_ = std::make_unique<DetalheTeste>(app_.get());
        d_->DoCreate();
    }
    void TearDown() override {
        // The detail form goes first because its MainTable may point at the query inside the list
        // form. Both go before the base class releases app_, which was passed to their
        // constructors.
        d_.reset();
        lista_.reset();
        DialogDbTest::TearDown();
    }
    qk::db::TQuery& Q() { return lista_->Q_Unidade; }
    std::string Descricao() { return Q().FieldByName("DESCRICAO").AsString(); }
    // The description in the database, as this connection sees it.
    std::string DescricaoNoBanco(const char* codigo) {
        auto cur = conn_->Query("SELECT DESCRICAO FROM TALVO_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :C",
                                {{"C", qk::Variant(codigo)}});
        // The marker text keeps a missing row apart from a row whose description is empty.
        return cur->Next() ? cur->Value(0).AsString() : std::string("<nenhuma>");
    }
    // What another session sees (committed rows only).
    std::string DescricaoCommitada(const char* codigo) {
        auto outra = Open();
        auto cur = outra->Query("SELECT DESCRICAO FROM TALVO_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :C",
                                {{"C", qk::Variant(codigo)}});
        return cur->Next() ? cur->Value(0).AsString() : std::string("<nenhuma>");
    }
    // Moves the cursor of the shared query, so the forms and Descricao work on this row from here
    // on.
    void Posiciona(const char* codigo) { ASSERT_TRUE(Q().Locate("CODIGO_UNIDADE_MEDIDA", qk::Variant(codigo))); }
    // The answer is captured by value because the answerer outlives this call: it stays in force
    // until another replaces it or TearDown clears it.
    void Responde(int resposta) {
        qk::ui::SetMessageBoxAnswerer([resposta](const qk::ui::MessageBoxRequest&) { return resposta; });
    }

    std::unique_ptr<TF_DemoUnidadeMedida> lista_;
    std::unique_ptr<DetalheTeste> d_;
};

TEST_F(DetalheTest, SaveCommitsAndEmptiesTheCache) {
    Posiciona("CX");
    // Starts as true, so the false expected below can only come from the hook being called for a
    // save.
    bool ganchoExclusao = true;
    d_->OnCommit = [&](bool exclusao) { ganchoExclusao = exclusao; };
    d_->AoMostrar = [&](DetalheTeste& d) {
        // AlteraRegistro has already put the row in edit before the form shows.
        EXPECT_EQ(Q().State(), TDataSetState::dsEdit);
        Q().FieldByName("DESCRICAO").SetAsString("CAIXA GRANDE");
        d.Grava();
    };
    d_->AlteraRegistro(Q());
    EXPECT_FALSE(ganchoExclusao);
    // Read through a second connection, so this holds only if the save itself committed.
    EXPECT_EQ(DescricaoCommitada("CX"), "CAIXA GRANDE");
    EXPECT_FALSE(Q().UpdatesPending());
    EXPECT_EQ(Q().State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(db_->InTransaction());
}

TEST_F(DetalheTest, CommitHookFailureRollsBackAndKeepsTheRowInEdit) {
    Posiciona("CX");
    // The hook runs before the commit, so an exception from it can still undo the row just
    // written.
    d_->OnCommit = [](bool) { throw qk::Exception("gancho falhou"); };
    d_->AoMostrar = [&](DetalheTeste& d) {
        Q().FieldByName("DESCRICAO").SetAsString("CAIXA GRANDE");
        try {
            d.Grava();
            ADD_FAILURE() << "a gravação não falhou";
        } catch (const qk::Exception& e) {
            EXPECT_STREQ(e.what(), "gancho falhou");
        }
        EXPECT_EQ(Q().State(), TDataSetState::dsEdit);
        // The typed text survives in the edit buffer only, which lets the user correct the cause
        // and save again.
        EXPECT_EQ(Descricao(), "CAIXA GRANDE");
        EXPECT_FALSE(Q().UpdatesPending());   // the cache as it was before the save
        EXPECT_FALSE(db_->InTransaction());
        // This reads through the saving connection, which would see its own uncommitted change;
        // "CAIXA" therefore shows that the write was rolled back and not just left uncommitted.
        EXPECT_EQ(DescricaoNoBanco("CX"), "CAIXA");
        // Corrected, the next save goes through.
        d.OnCommit = [](bool) {};
        d.Grava();
    };
    d_->AlteraRegistro(Q());
    EXPECT_EQ(DescricaoCommitada("CX"), "CAIXA GRANDE");
}

TEST_F(DetalheTest, FailedInsertStaysInInsertWithTheTypedValues) {
    d_->OnCommit = [](bool) { throw qk::Exception("não"); };
    d_->AoMostrar = [&](DetalheTeste& d) {
        Q().FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString("DZ");
        Q().FieldByName("DESCRICAO").SetAsString("DUZIA");
        EXPECT_THROW(d.Grava(), qk::Exception);
        EXPECT_EQ(Q().State(), TDataSetState::dsInsert);
        EXPECT_EQ(Q().FieldByName("CODIGO_UNIDADE_MEDIDA").AsString(), "DZ");
        EXPECT_EQ(DescricaoNoBanco("DZ"), "<nenhuma>");
    };
    d_->NovoRegistro(Q());
    // Closing the form cancels the insert it left.
    EXPECT_EQ(Q().State(), TDataSetState::dsBrowse);
    // The demo data has 10 units; 11 would mean that the cancelled row had stayed in the query.
    EXPECT_EQ(Q().RecordCount(), 10);
}

TEST_F(DetalheTest, SaveInsideTheHostTransactionLeavesItToTheHost) {
    // With a transaction already open, Grava writes its row but leaves the commit to whoever
    // started it.
    db_->StartTransaction();
    db_->Execute("INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('HOST', 'DO HOST')");
    Posiciona("CX");
    d_->AoMostrar = [&](DetalheTeste& d) {
        Q().FieldByName("DESCRICAO").SetAsString("CAIXA GRANDE");
        d.Grava();
    };
    d_->AlteraRegistro(Q());
    EXPECT_TRUE(db_->InTransaction());
    EXPECT_EQ(DescricaoNoBanco("HOST"), "DO HOST");
    // The save did reach the table, but so far only this connection can see it.
    EXPECT_EQ(DescricaoNoBanco("CX"), "CAIXA GRANDE");
    EXPECT_EQ(DescricaoCommitada("HOST"), "<nenhuma>");   // nothing committed behind the host's back
    EXPECT_EQ(DescricaoCommitada("CX"), "CAIXA");
    db_->Commit();
    EXPECT_EQ(DescricaoCommitada("HOST"), "DO HOST");
    EXPECT_EQ(DescricaoCommitada("CX"), "CAIXA GRANDE");
}

TEST_F(DetalheTest, FailedSaveInsideTheHostTransactionKeepsTheHostsRow) {
    db_->StartTransaction();
    db_->Execute("INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('HOST', 'DO HOST')");
    Posiciona("CX");
    d_->OnCommit = [](bool) { throw qk::Exception("gancho falhou"); };
    d_->AoMostrar = [&](DetalheTeste& d) {
        Q().FieldByName("DESCRICAO").SetAsString("CAIXA GRANDE");
        // Only the save's own write may be undone here; rolling back the whole transaction would
        // also lose the HOST row.
        EXPECT_THROW(d.Grava(), qk::Exception);
    };
    d_->AlteraRegistro(Q());
    EXPECT_TRUE(db_->InTransaction());
    EXPECT_EQ(DescricaoNoBanco("HOST"), "DO HOST");
    EXPECT_EQ(DescricaoNoBanco("CX"), "CAIXA");
    // The host can still roll back its own row, so the failed save neither committed nor ended the
    // transaction.
    db_->Rollback();
    EXPECT_EQ(DescricaoNoBanco("HOST"), "<nenhuma>");
}

TEST_F(DetalheTest, CloseQuestionYesNoCancel) {
    // Each case holds the answer, then the close action, the query state and the description in
    // the query and in the table that must follow. After mrCancel, for example, the query still
    // has the typed "CAIXA GRANDE" while the table has "CAIXA".
    struct Caso {
        int resposta;
        TCloseAction acao;
        TDataSetState estado;
        const char* lista;
        const char* banco;
    } casos[] = {
        {qk::ui::mrYes, TCloseAction::caHide, TDataSetState::dsBrowse, "CAIXA GRANDE", "CAIXA GRANDE"},
        {qk::ui::mrNo, TCloseAction::caHide, TDataSetState::dsBrowse, "CAIXA", "CAIXA"},
        {qk::ui::mrCancel, TCloseAction::caNone, TDataSetState::dsEdit, "CAIXA GRANDE", "CAIXA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta);
        // The mrYes case saves "CAIXA GRANDE", so the row is reset before each case, and reopening
        // the query loads it afresh.
        conn_->Execute("UPDATE TALVO_MAT.UNIDADE_MEDIDA SET DESCRICAO = 'CAIXA' WHERE CODIGO_UNIDADE_MEDIDA = 'CX'", {});
        Q().Close();
        Q().Open();
        Posiciona("CX");
        d_->AoMostrar = [&](DetalheTeste& d) {
            Q().FieldByName("DESCRICAO").SetAsString("CAIXA GRANDE");
            Responde(c.resposta);
            qk::ui::ClearShownMessages();
            // Starts as caHide, so a caNone afterwards can only have been set by FormClose.
            TCloseAction acao = TCloseAction::caHide;
            d.FormClose(acao);
            // Has to be an ASSERT, because the next lines read element 0.
            ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
            EXPECT_EQ(qk::ui::ShownMessages()[0].text, "Dados alterados. Deseja gravar o registro?");
            EXPECT_EQ(qk::ui::ShownMessages()[0].buttons, unsigned(qk::ui::mbYesNoCancel));
            EXPECT_EQ(acao, c.acao);
            EXPECT_EQ(Q().State(), c.estado);
            EXPECT_EQ(Descricao(), c.lista);
            EXPECT_EQ(DescricaoNoBanco("CX"), c.banco);
        };
        d_->AlteraRegistro(Q());
    }
}

TEST_F(DetalheTest, CloseWithoutChangesAsksNothing) {
    Posiciona("CX");
    d_->AoMostrar = [&](DetalheTeste& d) {
        qk::ui::ClearShownMessages();
        TCloseAction acao = TCloseAction::caHide;
        // The query is in edit here, but no field differs, and the edit state alone must not raise
        // the question.
        d.FormClose(acao);
        EXPECT_TRUE(qk::ui::ShownMessages().empty());
        EXPECT_EQ(acao, TCloseAction::caHide);
    };
    d_->AlteraRegistro(Q());
}

TEST_F(DetalheTest, CloseWithAFailingSaveKeepsTheFormOpen) {
    Posiciona("CX");
    d_->OnCommit = [](bool) { throw qk::Exception("gancho falhou"); };
    d_->AoMostrar = [&](DetalheTeste& d) {
        Q().FieldByName("DESCRICAO").SetAsString("CAIXA GRANDE");
        Responde(qk::ui::mrYes);
        TCloseAction acao = TCloseAction::caHide;
        EXPECT_THROW(d.FormClose(acao), qk::Exception);
        // FormClose leaves by exception, so it has to set caNone before it tries to save;
        // otherwise the caller would be left with caHide and the unsaved row.
        EXPECT_EQ(acao, TCloseAction::caNone);
        EXPECT_EQ(Q().State(), TDataSetState::dsEdit);
    };
    d_->AlteraRegistro(Q());
}

TEST_F(DetalheTest, SaveChecksTheRightsItself) {
    // The last three numbers stand for insert, update and delete, and a 1 withholds the right;
    // here insert and update are refused.
    qk::embedded_db::GravaDireitos(*conn_, "TALVO", 0, 1, 1, 0);
    // An implicit save of a new record without the insert right.
    d_->AoMostrar = [&](DetalheTeste& d) {
        Q().FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString("DZ");
        Q().FieldByName("DESCRICAO").SetAsString("DUZIA");
        qk::ui::ClearShownMessages();
        // Grava shows the message itself and then stops with EAbort, so exactly one message is
        // expected.
        EXPECT_THROW(d.Grava(), qk::EAbort);
        ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
        EXPECT_EQ(qk::ui::ShownMessages()[0].text, kMsgSemDireito);
    };
    d_->NovoRegistro(Q());
    EXPECT_EQ(DescricaoNoBanco("DZ"), "<nenhuma>");
    // A change without the update right.
    Posiciona("CX");
    d_->AoMostrar = [&](DetalheTeste& d) {
        Q().FieldByName("DESCRICAO").SetAsString("CAIXA GRANDE");
        // Without the update right the form's save controls are disabled, so the direct call shows
        // that Grava does not rely on them.
        EXPECT_THROW(d.Grava(), qk::EAbort);
    };
    d_->AlteraRegistro(Q());
    EXPECT_EQ(DescricaoNoBanco("CX"), "CAIXA");
}

TEST_F(DetalheTest, DeleteAsksAndDeletes) {
    Posiciona("RL");
    Responde(qk::ui::mrNo);
    qk::ui::ClearShownMessages();
    // The answer is no, so the question appears but the query and the table keep the row.
    d_->ExcluiRegistro(Q());
    ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
    EXPECT_EQ(qk::ui::ShownMessages()[0].text, "Deseja excluir registro?");
    EXPECT_EQ(qk::ui::ShownMessages()[0].buttons, unsigned(qk::ui::mbYesNo));
    EXPECT_EQ(Q().RecordCount(), 10);
    EXPECT_EQ(DescricaoCommitada("RL"), "ROLO");

    // Starts as false, so the true expected below shows that the hook was told about a delete.
    bool ganchoExclusao = false;
    d_->OnCommit = [&](bool exclusao) { ganchoExclusao = exclusao; };
    Responde(qk::ui::mrYes);
    d_->ExcluiRegistro(Q());
    EXPECT_TRUE(ganchoExclusao);
    EXPECT_EQ(Q().RecordCount(), 9);
    EXPECT_FALSE(Q().UpdatesPending());
    EXPECT_EQ(DescricaoCommitada("RL"), "<nenhuma>");
}

TEST_F(DetalheTest, FailedDeleteBringsTheRowBack) {
    Posiciona("RL");
    Responde(qk::ui::mrYes);
    d_->OnCommit = [](bool) { throw qk::Exception("gancho falhou"); };
    EXPECT_THROW(d_->ExcluiRegistro(Q()), qk::Exception);
    // The undo covers both sides: the query has its ten rows again and the table still holds
    // "ROLO".
    EXPECT_EQ(Q().RecordCount(), 10);
    EXPECT_FALSE(Q().UpdatesPending());
    EXPECT_TRUE(Q().Locate("CODIGO_UNIDADE_MEDIDA", qk::Variant("RL")));
    EXPECT_EQ(DescricaoNoBanco("RL"), "ROLO");
    EXPECT_FALSE(db_->InTransaction());
}

TEST_F(DetalheTest, DeleteWithoutTheRightIsRefusedWithoutAsking) {
    qk::embedded_db::GravaDireitos(*conn_, "TALVO", 0, 0, 0, 1);
    Posiciona("RL");
    // A yes is ready, so if the question did come up the delete would go on; the single message
    // must be the refusal.
    Responde(qk::ui::mrYes);
    qk::ui::ClearShownMessages();
    EXPECT_THROW(d_->ExcluiRegistro(Q()), qk::EAbort);
    ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
    EXPECT_EQ(qk::ui::ShownMessages()[0].text, kMsgSemDireito);
    EXPECT_EQ(DescricaoNoBanco("RL"), "ROLO");
}

TEST_F(DetalheTest, DeleteAnsweredNoOrRefusedLeavesTheFormsTableAlone) {
    // The caller's query becomes the form's table only once the delete goes ahead.
    ASSERT_EQ(d_->MainTable, nullptr);
    Posiciona("RL");
    Responde(qk::ui::mrNo);
    d_->ExcluiRegistro(Q());
    EXPECT_EQ(d_->MainTable, nullptr);
    qk::embedded_db::GravaDireitos(*conn_, "TALVO", 0, 0, 0, 1);
    Responde(qk::ui::mrYes);
    EXPECT_THROW(d_->ExcluiRegistro(Q()), qk::EAbort);
    EXPECT_EQ(d_->MainTable, nullptr);
    // The mrYes answer set above still stands, so giving the right back is all this delete needs.
    qk::embedded_db::GravaDireitos(*conn_, "TALVO", 0, 0, 0, 0);
    d_->ExcluiRegistro(Q());
    EXPECT_EQ(d_->MainTable, &Q());
    EXPECT_EQ(DescricaoNoBanco("RL"), "<nenhuma>");
}

TEST_F(DetalheTest, ReadOnlyTableHoldsAtMost512Controls) {
    // In component order the speed buttons come first: B_Novo, B_Grava, then the
    // 600 added here (B_Sair is never saved). 512 - 2 = 510 of the added ones fit
    // in the table; the other 90, and the menu items after them, stay untouched.
    std::vector<QToolButton*> botoes;
    for (int i = 0; i < 600; ++i)
        botoes.push_back(AddToolButton(d_->ToolBar1, "SB_Extra" + std::to_string(i), "x", ""));
    qk::embedded_db::GravaDireitos(*conn_, "TALVO", 0, 0, 1, 0);
    Posiciona("CX");
    // The -1 shows up in the check below if the function never ran.
    int salvos = -1, desligados = 0;
    d_->AoMostrar = [&](DetalheTeste& d) {
        // AoMostrar replaces the real showing, so the activation a window would get is triggered
        // by hand before anything is counted.
        d.FormActivate();
        salvos = d.SavedObjectsCount();
        for (auto* b : botoes) desligados += b->isEnabled() ? 0 : 1;
    };
    d_->AlteraRegistro(Q());
    EXPECT_EQ(salvos, 513);   // the show handler and 512 controls
    EXPECT_EQ(desligados, 510);
    EXPECT_FALSE(d_->B_Grava->isEnabled());
    // The table took the added buttons 0 to 509; the last one, 599, lies beyond it and was never
    // disabled.
    EXPECT_TRUE(botoes.back()->isEnabled());
    // A new record puts back every control that was saved.
    qk::embedded_db::GravaDireitos(*conn_, "TALVO", 0, 0, 0, 0);
    d_->AoMostrar = [](DetalheTeste&) {};
    d_->NovoRegistro(Q());
    for (auto* b : botoes) EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(d_->B_Grava->isEnabled());
    // Restoring also empties the table, down to the entry for the show handler.
    EXPECT_EQ(d_->SavedObjectsCount(), 0);
}

TEST_F(DetalheTest, ReadOnlyOpeningAndItsUndoing) {
    // The form is the grid's parent, so the read-only opening finds it there and Qt deletes it
    // with the form. It starts writable to make the switch visible.
    auto* grade = new qk::ui::TDBGrid(d_.get());
    grade->SetReadOnly(false);
    int mostras = 0;
    // The handler is copied before it is replaced, so the counting wrapper can still call the
    // original.
    auto mostra = d_->OnShow;
    d_->OnShow = [&, mostra] {
        ++mostras;
        if (mostra) mostra();
    };
    qk::embedded_db::GravaDireitos(*conn_, "TALVO", 0, 0, 1, 0);
    Posiciona("CX");
    // Has to be set up before AlteraRegistro, which blocks in the real modal loop because
    // AoMostrar is empty; a timer then runs this function once the dialog is visible.
    QuandoModal([&](QWidget*) {
        EXPECT_FALSE(d_->B_Grava->isEnabled());
        EXPECT_FALSE(d_->B_Novo->isEnabled());
        // The exit button and its menu item stay enabled, so the user can always leave a read-only
        // form.
        EXPECT_TRUE(d_->B_Sair->isEnabled());
        EXPECT_FALSE(d_->Grava1->isEnabled());
        EXPECT_FALSE(d_->Novo1->isEnabled());
        EXPECT_FALSE(d_->Adiciona1->isEnabled());
        EXPECT_TRUE(d_->Sair1->isEnabled());
        EXPECT_TRUE(grade->ReadOnly());
        // Typing is allowed, saving is not, and closing asks nothing.
        Q().FieldByName("DESCRICAO").SetAsString("OUTRA");
        qk::ui::ClearShownMessages();
        // Ends the modal loop; without it AlteraRegistro would not return.
        d_->B_Sair->click();
    });
    d_->AlteraRegistro(Q());
    EXPECT_TRUE(qk::ui::ShownMessages().empty());
    // The show handler is among the things saved away, yet it must have run exactly once for this
    // opening.
    EXPECT_EQ(mostras, 1);
    EXPECT_EQ(Q().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(DescricaoNoBanco("CX"), "CAIXA");
    // More than the show handler is still saved after closing: the controls are not put back until
    // a later opening allows changes.
    EXPECT_GT(d_->SavedObjectsCount(), 1);

    // A new record brings the controls and the show handler back.
    qk::embedded_db::GravaDireitos(*conn_, "TALVO", 0, 0, 0, 0);
    d_->AoMostrar = [&](DetalheTeste& d) {
        EXPECT_TRUE(d.B_Grava->isEnabled());
        EXPECT_TRUE(d.B_Novo->isEnabled());
        EXPECT_TRUE(d.Grava1->isEnabled());
        EXPECT_TRUE(d.Adiciona1->isEnabled());
        EXPECT_FALSE(grade->ReadOnly());
        EXPECT_TRUE(bool(d.OnShow));
    };
    d_->NovoRegistro(Q());
    EXPECT_EQ(d_->SavedObjectsCount(), 0);
}

TEST_F(DetalheTest, ConsultationDisablesTheSaveButtonsWhileShown) {
    Posiciona("CX");
    d_->AoMostrar = [&](DetalheTeste& d) {
        EXPECT_FALSE(d.B_Grava->isEnabled());
        EXPECT_FALSE(d.B_Novo->isEnabled());
        EXPECT_FALSE(d.Grava1->isEnabled());
        EXPECT_FALSE(d.Novo1->isEnabled());
        // A consultation never puts the row in edit, in contrast to AlteraRegistro.
        EXPECT_EQ(Q().State(), TDataSetState::dsBrowse);
    };
    d_->ConsultaRegistro(Q());
    // Here the controls come back as soon as the call returns, while a read-only opening keeps
    // them disabled until the next writable one.
    EXPECT_TRUE(d_->B_Grava->isEnabled());
    EXPECT_TRUE(d_->Novo1->isEnabled());
}

TEST_F(DetalheTest, NewButtonSavesAndOffersAnotherRecord) {
    int mostras = 0;
    d_->OnShow = [&] { ++mostras; };
    d_->AoMostrar = [&](DetalheTeste& d) {
        Q().FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString("DZ");
        Q().FieldByName("DESCRICAO").SetAsString("DUZIA");
        d.B_NovoClick();
        EXPECT_EQ(Q().State(), TDataSetState::dsInsert);
        // The real showing is replaced in this test, so the one run counted here comes with the
        // record that B_NovoClick offers.
        EXPECT_EQ(mostras, 1);
    };
    d_->NovoRegistro(Q());
    EXPECT_EQ(DescricaoCommitada("DZ"), "DUZIA");
    // Ten demo units and DZ make 11; the second, blank insert was cancelled when the form closed.
    EXPECT_EQ(Q().RecordCount(), 11);
}

TEST_F(DetalheTest, RealFormSavesThroughItsEdits) {
    auto* f = lista_->F_Detalhe;
    Posiciona("PC");
    int saidas = 0;
    std::string visto;
    std::string noBanco;
    f->DBE_Descricao->OnExit = [&] {
        if (saidas++ > 0) return;   // closing the form moves the focus away once more
        // Records the field and the table at the moment of the exit. The new text in the first and
        // the old one in the second prove that the exit came before the save.
        visto = Q().FieldByName("DESCRICAO").AsString();
        noBanco = DescricaoNoBanco("PC");
    };
    QuandoModal([&](QWidget* w) {
        ASSERT_EQ(w, f);
        QApplication::setActiveWindow(f);
        f->DBE_Descricao->setFocus();
        // Lets the focus change take effect, so that the typing reaches an edit that really has
        // the focus.
        QApplication::processEvents();
        f->DBE_Descricao->TypeText("peca avulsa");
        // In Qt, click() does not move the focus, so the form has to make the focused edit finish
        // before it saves. The click must also end the modal showing, since nothing else here
        // closes the form.
        f->B_Grava->click();
    });
    lista_->B_AlteraClick();
    // The focused edit's exit check ran before the save, with the typed text
    // already in the field.
    EXPECT_GE(saidas, 1);
    // The text was typed in lower case and reaches the field in upper case.
    EXPECT_EQ(visto, "PECA AVULSA");
    EXPECT_EQ(noBanco, "PECA");
    EXPECT_EQ(DescricaoCommitada("PC"), "PECA AVULSA");
    EXPECT_EQ(Descricao(), "PECA AVULSA");
    // The handler refers to local variables of this test, while the form lives on until TearDown,
    // so it has to be removed here.
    f->DBE_Descricao->OnExit = nullptr;
}

TEST_F(DetalheTest, EnterMovesOnExceptInGridsAndMemos) {
    auto* primeiro = new QLineEdit(d_.get());
    auto* memo = new QPlainTextEdit(d_.get());
    auto* grade = new qk::ui::TDBGrid(d_.get());
    qk::db::TDataSource ds(&Q());
    grade->SetDataSource(&ds);
    auto* ultimo = new QLineEdit(d_.get());
    d_->Client->addWidget(primeiro);
    d_->Client->addWidget(memo);
    d_->Client->addWidget(grade);
    d_->Client->addWidget(ultimo);
    // Shown without a modal loop, so the test can go on and call FormKeyPress directly.
    d_->Show();
    QApplication::setActiveWindow(d_.get());
    auto enter = [&](QWidget* w) {
        w->setFocus();
        QApplication::processEvents();
        // FormKeyPress takes the key by reference: 0 afterwards means the form used up the Enter,
        // and 13 means it is left for the control.
        char32_t key = 13;
        d_->FormKeyPress(key);
        QApplication::processEvents();
        return key;
    };
    EXPECT_EQ(enter(primeiro), 0u);
    EXPECT_NE(QApplication::focusWidget(), primeiro);
    // A memo needs Enter for its own line breaks, so the key passes through and the focus stays.
    EXPECT_EQ(enter(memo), 13u);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    grade->SetSelectedIndex(0);
    EXPECT_EQ(enter(grade), 13u);   // two columns: the first steps to the second
    EXPECT_EQ(grade->SelectedIndex(), 1);
    EXPECT_EQ(enter(grade), 13u);   // and the last back to the first
    EXPECT_EQ(grade->SelectedIndex(), 0);
    d_->hide();
    // The data source is a local variable and the grid lives until the form is destroyed in
    // TearDown, so the link is cut first.
    grade->SetDataSource(nullptr);
}

} // namespace
