// The search dialogs over the demo database, driven by scripted keys.
#include <gtest/gtest.h>

#include <QTest>

#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/db/fields.h"
#include "platform/ui/db_grid.h"
#include "tests/framework/dialog_test_support.h"
#include "tests/support/native_sql.h"

using namespace qk::framework;
using qk::testing::DialogDbTest;
using qk::testing::QuandoModal;
using qk::Variant;

namespace {

// Adds a small table of units to the demo database, so that the tests can count on known rows. The
// dialogs differ in how they number the operators: 1 means "Contendo" in TF_PesquisaGlobal2 but
// "Iniciado" in TF_PesquisaGlobal5.
class PesquisaTest : public DialogDbTest {
protected:
    void SetUp() override {
        DialogDbTest::SetUp();
        // Units of measure: names upper case, one with accented letters.
        qk::testing::RunNative(*conn_, path_,
                               {"CREATE TABLE TESTE_UNIDADE (CODIGO NUMBER(5), NOME VARCHAR2(40))",
                                "CREATE TABLE talvo.teste_unidade (codigo numeric(5), nome text);"
                                "COMMENT ON COLUMN talvo.teste_unidade.codigo IS 'NUMBER(5)';"
                                "COMMENT ON COLUMN talvo.teste_unidade.nome IS 'VARCHAR2(40)'"});
        // The position gives the code: QUILOGRAMA is 1, CAIXA 2, PACOTE 3, CABO 4, AÇÃO 5. The
        // empty name of unit 6 is stored as null, so no LIKE condition finds it.
        const char* nomes[] = {"QUILOGRAMA", "CAIXA", "PACOTE", "CABO", "AÇÃO", ""};
        for (int i = 0; i < 6; ++i)
            conn_->Execute("INSERT INTO TESTE_UNIDADE VALUES (:c, :n)",
                           {{"c", Variant(int64_t(i + 1))}, {"n", Variant(std::string(nomes[i]))}});
    }

    // Collects one column in the query's current order and goes back to the first row, so a later
    // step does not start at the end.
    static std::vector<std::string> Coluna(qk::db::TQuery& q, const char* campo) {
        std::vector<std::string> r;
        for (q.First(); !q.Eof(); q.Next()) r.push_back(q.FieldByName(campo).AsString());
        q.First();
        return r;
    }
};

constexpr const char* kSqlUnidade = "select codigo, nome from teste_unidade";

// ---------------------------------------------------------------- TF_PesquisaGlobal2

TEST_F(PesquisaTest, Pesquisa2ContendoMaiusculasGravaLinhaEVinculaValor) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal2>(app_.get());
    EXPECT_EQ(f->Caption(), "Pesquisa ");
    // Field 2 and operator 1 count from 1, while the combo boxes count from 0. That is why index 1
    // further down selects the second operator, "Iniciado".
    f->PrepararConsulta(kSqlUnidade, 2, 1, pgWordSearch);
    EXPECT_EQ(f->ComboBox1->currentText().toStdString(), "NOME");
    EXPECT_EQ(f->ComboBox2->currentText().toStdString(), "Contendo");
    EXPECT_TRUE(f->RadioMaiuscula->isChecked());
    f->Word_Search->setText("ab");
    f->B_PesquisaClick();
    const auto& l = f->Query.SQL();
    ASSERT_EQ(l.Count(), 6);
    EXPECT_EQ(l[3], "/* Clausula WHERE */");
    EXPECT_EQ(l[4], "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA");
    EXPECT_EQ(l[5], "/* Clausula ORDER BY */");
    EXPECT_EQ(f->Query.ParamByName("VALOR_PESQUISA").AsString(), "%AB%");
    EXPECT_EQ(Coluna(f->Query, "NOME"), (std::vector<std::string>{"CABO"}));

    // A second search replaces the line.
    f->ComboBox2->setCurrentIndex(1);   // "Iniciado"
    f->Word_Search->setText("pa");
    f->B_PesquisaClick();
    // Still six lines: the new condition took the place of the old one instead of being added to
    // it.
    ASSERT_EQ(f->Query.SQL().Count(), 6);
    EXPECT_EQ(f->Query.SQL()[4], "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA");
    EXPECT_EQ(f->Query.ParamByName("VALOR_PESQUISA").AsString(), "PA%");
    EXPECT_EQ(Coluna(f->Query, "NOME"), (std::vector<std::string>{"PACOTE"}));
}

TEST_F(PesquisaTest, Pesquisa2AcentosFicamComoDigitados) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal2>(app_.get());
    f->PrepararConsulta(kSqlUnidade, 2, 1, pgWordSearch);
    f->Word_Search->setText("ção");
    f->B_PesquisaClick();
    // Only the plain letter o is raised; ç and ã stay as typed.
    EXPECT_EQ(f->Query.ParamByName("VALOR_PESQUISA").AsString(), "%çãO%");
    // The server upper-cases the column completely (AÇÃO), so çãO does not match.
    EXPECT_TRUE(f->Query.IsEmpty());
    // Identical case finds it as stored.
    f->RadioIdentico->setChecked(true);
    f->Word_Search->setText("ÇÃO");
    f->B_PesquisaClick();
    // Identical case drops Upper from the column and leaves the typed text alone, so both sides
    // are compared as they are.
    EXPECT_EQ(f->Query.SQL()[4], "WHERE \"NOME\" LIKE :VALOR_PESQUISA");
    EXPECT_EQ(Coluna(f->Query, "CODIGO"), (std::vector<std::string>{"5"}));
}

TEST_F(PesquisaTest, Pesquisa2ValorComAspasNaoQuebraOComando) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal2>(app_.get());
    f->PrepararConsulta(kSqlUnidade, 2, 4, pgWordSearch);   // "="
    f->RadioIdentico->setChecked(true);
    // The quotes travel inside the bound value, so the whole text is compared with the names and
    // matches none. Were it pasted into the statement, '1'='1' would hold for every row.
    f->Word_Search->setText("X' OR '1'='1");
    EXPECT_NO_THROW(f->B_PesquisaClick());
    EXPECT_TRUE(f->Query.IsEmpty());
}

TEST_F(PesquisaTest, Pesquisa2TituloOrdenaMantendoACondicao) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal2>(app_.get());
    f->PrepararConsulta(kSqlUnidade, 2, 1, pgWordSearch);
    f->Word_Search->setText("a");
    f->B_PesquisaClick();
    f->DBGrid1TitleClick("NOME");
    const auto& l = f->Query.SQL();
    ASSERT_EQ(l.Count(), 7);
    EXPECT_EQ(l[4], "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA");
    EXPECT_EQ(l[6], "ORDER BY \"NOME\"");
    // Names holding A, in name order (the null name is out).
    EXPECT_EQ(Coluna(f->Query, "NOME"), (std::vector<std::string>{"AÇÃO", "CABO", "CAIXA", "PACOTE", "QUILOGRAMA"}));
}

TEST_F(PesquisaTest, Pesquisa2CamposForaDaListaFicamSemSelecao) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal2>(app_.get());
    // The query has two columns, so field 3 and operator 10 do not exist. Both boxes end up
    // without a selection, and no exception is raised.
    f->PrepararConsulta(kSqlUnidade, 3, 10, pgWordSearch);
    EXPECT_EQ(f->ComboBox1->count(), 2);
    EXPECT_EQ(f->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(f->ComboBox2->currentIndex(), -1);
}

TEST_F(PesquisaTest, Pesquisa2EstiloSimplesEscondePainel) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal2>(app_.get());
    f->PrepararConsulta(kSqlUnidade, 1, 1, pgSingle);
    // The dialog is never shown in this test, so isVisible would be false in any case. isVisibleTo
    // tells whether the panel itself was hidden.
    EXPECT_FALSE(f->Panel1->isVisibleTo(f));
    EXPECT_FALSE(f->B_Pesquisa->isVisibleTo(f));
    EXPECT_FALSE(f->Pesquisar1->isEnabled());
    // Preparing already opens the query, without a condition, so the unit without a name is
    // counted too.
    EXPECT_EQ(f->Query.RecordCount(), 6);
}

TEST_F(PesquisaTest, Pesquisa2TeclasEnterPesquisaEEnterNaGradeAceita) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal2>(app_.get());
    QuandoModal([&](QWidget*) {
        f->activateWindow();
        f->Word_Search->setFocus();
        QTest::keyClicks(f->Word_Search, "cai");
        QTest::keyClick(f->Word_Search, Qt::Key_Return);
        // The search ran and the grid has the focus: Enter accepts the row.
        QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    });
    // After the statement come the result field, the default field and the operator. Field 1 is
    // CODIGO, hence 2 for CAIXA.
    const Variant r = f->Open(kSqlUnidade, 1, 2, 1, pgWordSearch);
    EXPECT_EQ(r.AsInteger(), 2);   // CAIXA
    EXPECT_FALSE(f->Query.Active());
    // The dialog keeps what was typed and chosen.
    EXPECT_EQ(f->Word_Search->text().toStdString(), "cai");
}

TEST_F(PesquisaTest, Pesquisa2EscCancelaERetornaNulo) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal2>(app_.get());
    QuandoModal([&](QWidget*) {
        f->activateWindow();
        // Escape works from the field list too, not only from the grid or the search text.
        QTest::keyClick(f->ComboBox1, Qt::Key_Escape);
    });
    EXPECT_TRUE(f->Open(kSqlUnidade, 1, 2, 1, pgWordSearch).IsNull());
}

TEST_F(PesquisaTest, Pesquisa2ComandoRejeitadoLevantaDoOpen) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal2>(app_.get());
    // This dialog lets the database error through to the caller of Open, so the caller has to be
    // ready for it. The query is left closed.
    EXPECT_THROW(f->Open("select nada from tabela_que_nao_existe", 1, 1, 1, pgWordSearch), std::exception);
    EXPECT_FALSE(f->Query.Active());
}

// ---------------------------------------------------------------- TF_PesquisaGlobal5

TEST_F(PesquisaTest, Pesquisa5UmSoResultadoRetornaDeImediato) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal5>(app_.get());
    bool fechouSozinho = false;
    QuandoModal([&](QWidget*) {
        f->activateWindow();
        f->ComboBox2->setCurrentIndex(2);   // "Contendo"
        f->Word_Search->setFocus();
        // Only PACOTE contains these letters, and a single hit closes the dialog without a further
        // key.
        QTest::keyClicks(f->Word_Search, "cot");
        EXPECT_TRUE(f->B_Localiza->isEnabled());
        QTest::keyClick(f->Word_Search, Qt::Key_Return);
        qk::testing::ProcessaEventos();
        fechouSozinho = !f->isVisible();
        // Closes the dialog when it did not close by itself. Without this, Open would never return
        // and the test would hang instead of failing.
        if (!fechouSozinho) f->B_Cancela->click();
    });
    // The last argument names the column to order by. Result field 2 is NOME, so the text comes
    // back and not the code.
    const Variant r = f->Open(kSqlUnidade, 2, 2, 1, pgWordSearch, "NOME");
    EXPECT_TRUE(fechouSozinho);
    EXPECT_EQ(r.AsString(), "PACOTE");
}

TEST_F(PesquisaTest, Pesquisa5DoisResultadosFicaAbertoNoPrimeiro) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal5>(app_.get());
    bool aberto = false;
    std::string atual;
    QuandoModal([&](QWidget*) {
        f->activateWindow();
        f->Word_Search->setFocus();
        QTest::keyClicks(f->Word_Search, "ca");   // "Iniciado": CABO and CAIXA
        QTest::keyClick(f->Word_Search, Qt::Key_Return);
        // Lets pending events run first, so that a dialog about to close is not taken for one that
        // stays open.
        qk::testing::ProcessaEventos();
        aberto = f->isVisible();
        atual = f->Query.FieldByName("NOME").AsString();
        // The silent abort kept the focus in the search text.
        EXPECT_EQ(f->ActiveControl(), f->Word_Search);
        QTest::keyClick(f->Word_Search, Qt::Key_F3);   // search again: still two
        EXPECT_TRUE(f->isVisible());
        f->DBGrid1->setFocus();
        // Moves from CABO to CAIXA, to show that Enter returns the current row and not simply the
        // first.
        f->Query.Next();
        QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    });
    const Variant r = f->Open(kSqlUnidade, 2, 2, 1, pgWordSearch, "NOME");
    EXPECT_TRUE(aberto);
    EXPECT_EQ(atual, "CABO");   // ordered by NOME: CABO before CAIXA
    EXPECT_EQ(r.AsString(), "CAIXA");
}

TEST_F(PesquisaTest, Pesquisa5EnterNoComboAceitaEEscCancela) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal5>(app_.get());
    QuandoModal([&](QWidget*) {
        f->activateWindow();
        f->DBGrid1->setFocus();
        f->Query.SetRecNo(3);   // ordered by CODIGO: the third unit
        f->ComboBox1->setFocus();
        // Enter in the field list accepts the current row; it does not start a search as it does
        // in the search text.
        QTest::keyClick(f->ComboBox1, Qt::Key_Return);
    });
    EXPECT_EQ(f->Open(kSqlUnidade, 1, 2, 1, pgWordSearch, "CODIGO").AsInteger(), 3);
    QuandoModal([&](QWidget*) {
        f->activateWindow();
        QTest::keyClick(f->Word_Search, Qt::Key_Escape);
    });
    EXPECT_TRUE(f->Open(kSqlUnidade, 1, 2, 1, pgWordSearch, "CODIGO").IsNull());
}

TEST_F(PesquisaTest, Pesquisa5RowidEscondidoESelecaoNaListaCompleta) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal5>(app_.get());
    // Position 2 counts ROWID, although neither the field list nor the grid shows it. CODIGO is
    // therefore item 2 of the query but item 0 of the list.
    f->PrepararConsulta("select rowid, codigo, nome from teste_unidade", 2, 3, pgWordSearch, "CODIGO");
    ASSERT_EQ(f->ComboBox1->count(), 2);
    EXPECT_EQ(f->ComboBox1->itemText(0).toStdString(), "CODIGO");
    EXPECT_EQ(f->ComboBox1->currentText().toStdString(), "CODIGO");   // item 2 of ROWID, CODIGO, NOME
    EXPECT_EQ(f->ComboBox2->currentText().toStdString(), "Contendo");
    ASSERT_EQ(f->DBGrid1->ShownColumnCount(), 2);
    EXPECT_EQ(f->DBGrid1->ShownColumn(0).FieldName, "CODIGO");
    EXPECT_EQ(f->Query.SQL()[5], "ORDER BY \"CODIGO\"");
    // Hidden again after a search re-opens the query.
    f->Word_Search->setText("o");
    // Index 1 of the visible list is NOME. The letter occurs in QUILOGRAMA and PACOTE, among
    // others, so the search cannot end with a single row.
    f->ComboBox1->setCurrentIndex(1);
    // Called directly, so the abort reaches the test. When a key starts the search, as in the test
    // with two results, the script simply goes on.
    EXPECT_THROW(f->B_LocalizaClick(), qk::EAbort);   // several rows: silent abort
    EXPECT_EQ(f->DBGrid1->ShownColumnCount(), 2);
}

TEST_F(PesquisaTest, Pesquisa5EstiloSimplesFocoNaGrade) {
    auto* f = app_->CreateForm<TF_PesquisaGlobal5>(app_.get());
    QWidget* foco = nullptr;
    QuandoModal([&](QWidget*) {
        qk::testing::ProcessaEventos();
        // Read while the dialog is open; after Open returns, the focus would say nothing about
        // where the user began.
        foco = f->focusWidget();
        EXPECT_FALSE(f->B_Localiza->isVisibleTo(f));
        EXPECT_FALSE(f->Pesquisar1->isEnabled());
        // Nothing was searched or moved, so OK returns the first row in order of CODIGO.
        f->B_OK->click();
    });
    const Variant r = f->Open(kSqlUnidade, 1, 1, 1, pgSingle, "CODIGO");
    EXPECT_EQ(foco, f->DBGrid1);
    EXPECT_EQ(r.AsInteger(), 1);
}

// ---------------------------------------------------------------- TF_PesquisaGlobal

class Pesquisa1Test : public PesquisaTest {
protected:
    void SetUp() override {
        PesquisaTest::SetUp();
        f = app_->CreateForm<TF_PesquisaGlobal>(app_.get());
        // This dialog gets its statement from the caller, line by line, with the condition already
        // in it. The search only supplies the value of :wordsearch.
        f->Query.SQL().Add("select codigo, nome from teste_unidade");
        f->Query.SQL().Add("where nome like :wordsearch");
    }
    TF_PesquisaGlobal* f = nullptr;
};

TEST_F(Pesquisa1Test, TextoVazioListaTodosComColunaNaoNula) {
    int linhas = -1;
    std::string parametro;
    QuandoModal([&](QWidget*) {
        linhas = f->Query.RecordCount();
        // The parameter is found although the statement writes it in lower case. Open has already
        // searched with the empty text, which gives "%%"; that matches any name but a null one.
        parametro = f->Query.ParamByName("WordSearch").AsString();
        EXPECT_TRUE(f->Panel1->isVisible());
        f->B_Cancela->click();
    });
    f->WordSearch = true;
    f->ResultField = 1;
    EXPECT_TRUE(f->Open().IsNull());
    EXPECT_EQ(parametro, "%%");
    EXPECT_EQ(linhas, 5);   // six units, one without a name
}

TEST_F(Pesquisa1Test, PesquisaIniciadoPorEAceitaComResultados) {
    QuandoModal([&](QWidget*) {
        f->RadioButton2->setChecked(true);
        // The blanks around the text are cut and the rest is upper-cased before the operator adds
        // its sign, which gives "CAI%". The statement compares NOME as stored, so upper case
        // matters here.
        f->Word_Search->setText(" cai ");
        f->B_Pesquisa->click();
        EXPECT_EQ(f->Query.ParamByName("WordSearch").AsString(), "CAI%");
        EXPECT_EQ(f->Query.RecordCount(), 1);
        f->B_OK->click();
    });
    f->WordSearch = true;
    f->ResultField = 2;
    EXPECT_EQ(f->Open().AsString(), "CAIXA");
    EXPECT_FALSE(f->Query.Active());
    // All columns of the accepted row are kept, counted from 1, and can be read after the query
    // has closed. ResultField only chooses which one Open returns.
    ASSERT_EQ(f->ResultCount(), 2);
    EXPECT_EQ(f->GetResults(1).AsInteger(), 2);
    EXPECT_EQ(f->GetResults(2).AsString(), "CAIXA");

    // Cancelling returns Null and keeps the columns of the last accepted row.
    QuandoModal([&](QWidget*) { f->B_Cancela->click(); });
    EXPECT_TRUE(f->Open().IsNull());
    EXPECT_EQ(f->GetResults(2).AsString(), "CAIXA");
}

TEST_F(Pesquisa1Test, TeclasDoPainelEDaGrade) {
    std::string depoisEnter, depoisF3;
    QWidget* focoDepoisEnter = nullptr;
    QuandoModal([&](QWidget*) {
        f->activateWindow();
        f->RadioButton3->setChecked(true);   // "Finalizado por"
        f->Word_Search->setFocus();
        QTest::keyClicks(f->Word_Search, "xa");
        QTest::keyClick(f->Word_Search, Qt::Key_Return);   // search, then the grid
        depoisEnter = f->Query.ParamByName("WordSearch").AsString();
        // The search by Enter has to leave the focus in the grid, where the next Enter would
        // accept.
        focoDepoisEnter = f->ActiveControl();
        f->Word_Search->setText("o");
        // F3 is pressed in the grid and not in the search text, yet it searches with the text now
        // in the box.
        f->DBGrid1->setFocus();
        QTest::keyClick(f->DBGrid1, Qt::Key_F3);           // the grid's search entry
        depoisF3 = f->Query.ParamByName("WordSearch").AsString();
        QTest::keyClick(f->DBGrid1, Qt::Key_Escape);       // the grid's cancel entry
    });
    f->WordSearch = true;
    EXPECT_TRUE(f->Open().IsNull());
    EXPECT_EQ(depoisEnter, "%XA");
    EXPECT_EQ(focoDepoisEnter, f->DBGrid1);
    EXPECT_EQ(depoisF3, "%O");
}

TEST_F(Pesquisa1Test, TituloAlternaAscendenteEDescendente) {
    // The dialog is not opened here, so the test supplies the parameter and opens the query
    // itself. All five named units contain an A.
    f->Query.ParamByName("wordsearch").SetAsString("%A%");
    f->Query.Open();
    f->DBGrid1TitleClick("CODIGO");
    // The rewritten statement is stored as one line, whatever number of lines it had before. Code
    // that adds lines by position cannot rely on the old layout after a title click.
    EXPECT_EQ(f->Query.SQL().Count(), 1);
    // Head "select codigo, nome from teste_unidade\n", criterion "nome like :wordsearch".
    EXPECT_EQ(f->Query.SQL()[0], "select codigo, nome from teste_unidade\n where nome like :wordsearch"
                                 " order by \"CODIGO\" ASC /* ORDER ASC */");
    EXPECT_EQ(Coluna(f->Query, "CODIGO"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    f->DBGrid1TitleClick("CODIGO");
    // The second click on the same title turns the order round and replaces the old clause.
    EXPECT_NE(f->Query.SQL()[0].find("order by \"CODIGO\" DESC /* ORDER DESC */"), std::string::npos);
    // The saved parameter value came back.
    EXPECT_EQ(Coluna(f->Query, "CODIGO"), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
}

TEST_F(Pesquisa1Test, TituloComErroAvisaEVoltaAoComandoAnterior) {
    // The first "order by" lies inside the sub-select: cutting there leaves
    // the parenthesis open and the new statement fails.
    f->Query.SQL().Clear();
    f->Query.SQL().Add("select codigo, nome from teste_unidade");
    f->Query.SQL().Add("where nome like :wordsearch and codigo in (select codigo from teste_unidade order by codigo)");
    f->Query.ParamByName("wordsearch").SetAsString("%%");
    f->Query.Open();
    // The whole text is kept, because the failed sort has to bring back exactly this statement.
    const std::string antes = f->Query.SQL().Text();
    // After the message the abort still reaches the caller, but only once the old statement is
    // back and open again.
    EXPECT_THROW(f->DBGrid1TitleClick("CODIGO"), qk::EAbort);
    ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
    EXPECT_EQ(qk::ui::ShownMessages()[0].text, "Erro no filtro!");
    EXPECT_EQ(qk::ui::ShownMessages()[0].type, qk::ui::TMsgDlgType::mtError);
    EXPECT_EQ(f->Query.SQL().Text(), antes);
    EXPECT_TRUE(f->Query.Active());
    // Five rows mean that the parameter value came back too, not just the statement.
    EXPECT_EQ(f->Query.RecordCount(), 5);
}

TEST_F(Pesquisa1Test, SemWordSearchPainelEscondidoEF3Desligado) {
    // Without a search the statement has no :wordsearch, and the panel and the F3 action have
    // nothing to act on.
    f->Query.SQL().Clear();
    f->Query.SQL().Add("select codigo, nome from teste_unidade order by codigo");
    QuandoModal([&](QWidget*) {
        EXPECT_FALSE(f->Panel1->isVisible());
        EXPECT_FALSE(f->Pesquisar1->isEnabled());
        f->DBGrid1->setFocus();
        // Unit 6 is the last by code, the one whose name is null.
        f->Query.Last();
        QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    });
    f->WordSearch = false;
    f->ResultField = 2;
    EXPECT_TRUE(f->Open().IsNull());   // the last unit has no name
    // Null from Open does not prove a cancel: here it is the accepted row's own empty name. The
    // code kept in the results shows that the row was accepted.
    EXPECT_TRUE(f->GetResults(1).AsInteger() == 6);
}

} // namespace
