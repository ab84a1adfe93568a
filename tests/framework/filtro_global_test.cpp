// The filter and sort dialog: the statements it builds, the fragments of its
// operator buttons, its sort list, and the criteria it refuses.
#include <gtest/gtest.h>

#include "framework/filtro_global.h"
#include "platform/core/errors.h"
#include "platform/db/fields.h"
#include "tests/framework/dialog_test_support.h"

using namespace qk::framework;
using qk::testing::DialogDbTest;

namespace {

// Fixture for the filter dialog without the list form. A test fills q_ and SQL_MAINTABLE itself,
// then either builds the statements directly or calls Filtro, which also fills the field lists.
class FiltroTest : public DialogDbTest {
protected:
    void SetUp() override {
        DialogDbTest::SetUp();
        f_ = std::make_unique<TF_FiltroGlobal>(app_.get());
        q_.DatabaseName = "Data_Base";
    }
    // The dialog goes before the query is closed. The input box answerer is shared by the whole
    // program, so it is removed here to keep one test's answer out of the next.
    void TearDown() override {
        f_.reset();
        q_.Close();
        qk::ui::SetInputBoxAnswerer({});
        DialogDbTest::TearDown();
    }
    // Adds its lines to the statement without clearing it first, so a second call in the same test
    // needs q_ closed and its SQL cleared.
    void AbreUsuarios() {
        q_.SQL().Add("SELECT USUARIO, NOME");
        q_.SQL().Add("  FROM TALVO.USUARIO");
        q_.Open();
        f_->SQL_MAINTABLE = q_.SQL().Text();
    }
    // Picks a field for the operator buttons by its exact text. The list has to be filled already,
    // which is done by a call of Filtro.
    void Seleciona(const char* campo) {
        auto itens = f_->ListFieldWhere->findItems(campo, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        f_->ListFieldWhere->setCurrentItem(itens[0]);
    }
    void Responde(const std::string& valor) {
        // The answer is captured by value because the handler outlives this call. It stays in
        // force for later input boxes until another one replaces it.
        qk::ui::SetInputBoxAnswerer([valor](const std::string&, const std::string&, std::string& v) {
            v = valor;
            return true;
        });
    }
    int Usuarios() { return int(Scalar("SELECT count(*) FROM TALVO.USUARIO").AsInteger()); }

    std::unique_ptr<TF_FiltroGlobal> f_;
    qk::db::TQuery q_;
};

TEST(FormataClassificacao, DescendingItemsQuotedAscendingLeftAlone) {
    // The sort list writes a descending item with the direction inside the quotes, which as SQL
    // would name a column called "NOME desc". The closing quote is moved before the direction:
    // "NOME desc" becomes "NOME" desc. The direction keeps its letter case, and outer blanks go.
    struct Caso {
        const char* entrada;
        const char* saida;
    } casos[] = {
        {"CODIGO,\"NOME desc\"", "CODIGO,\"NOME\" desc"},
        {"\"NOME desc\",\"CODIGO desc\"", "\"NOME\" desc,\"CODIGO\" desc"},
        {"  CODIGO  ", "CODIGO"},
        {"\"A DESC\"", "\"A\" DESC"},
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(FormataClassificacao(c.entrada), c.saida) << c.entrada;
}

TEST(ChecaCondicaoFiltro, KeepsTheCriterionInsideItsOwnCondition) {
    // Separators and comment signs are harmless inside a text literal or a quoted name, and a
    // doubled quote does not end its literal. An empty criterion passes too.
    const char* aceitos[] = {
        "A = 1",
        "NOME = 'a;b -- c /* d'",
        "\"X;Y\" = 1",
        "(A = 1) OR (B = 'it''s')",
        "A in (1, 2, (3))",
        "",
    };
    for (const char* c : aceitos) EXPECT_NO_THROW(ChecaCondicaoFiltro(c)) << c;
    // The criterion is later put between parentheses, so it must not end them early. "A = 1) OR (1
    // = 1" has as many opening as closing signs, yet it would become (A = 1) OR (1 = 1); counting
    // alone is not enough, the depth may not drop below zero. Open literals and comments would
    // swallow the text that follows.
    const char* recusados[] = {
        "1=1; delete from x",
        "A = 1 -- resto",
        "A = 1 /* resto",
        "A = 1 */",
        "NOME = 'aberto",
        "\"aberto = 1",
        "A = 1) OR (1 = 1",
        "(A = 1",
    };
    for (const char* c : recusados) EXPECT_THROW(ChecaCondicaoFiltro(c), qk::Exception) << c;
}

TEST_F(FiltroTest, StatementsFromCriterionExtraConditionAndSortList) {
    f_->SQL_MAINTABLE = "SELECT CODIGO, NOME\nFROM T\n";
    f_->SetCriterio("A = 1");
    f_->CONDICAO_EXTRA = "B = 2";
    f_->ListFieldOrderSelect->addItem("CODIGO");
    f_->ListFieldOrderSelect->addItem("NOME desc");
    f_->MontaComandos();
    // ") X", " where ", C trimmed, then the marker directly and " order by ".
    EXPECT_EQ(f_->ResultCommand,
              "SELECT * FROM ( SELECT CODIGO, NOME\nFROM T\n) X where (A = 1) AND (B = 2)"
              "/* Clausula ORDER BY */ order by CODIGO,\"NOME\" desc");
    // The test statement is the same with 1 = 0 added to the condition, so the server checks all
    // of it but returns no row.
    EXPECT_EQ(f_->TestCommand,
              "SELECT * FROM ( SELECT CODIGO, NOME\nFROM T\n) X where (A = 1) AND (B = 2) and 1 = 0"
              "/* Clausula ORDER BY */ order by CODIGO,\"NOME\" desc");
}

TEST_F(FiltroTest, OnlyOneOfCriterionAndExtraCondition) {
    f_->SQL_MAINTABLE = "S\n";
    // A criterion of blanks counts as none. Otherwise the condition would start with an empty pair
    // of parentheses and an AND.
    f_->SetCriterio("  ");
    f_->CONDICAO_EXTRA = "B = 2";
    f_->MontaComandos();
    EXPECT_EQ(f_->ResultCommand, "SELECT * FROM ( S\n) X where (B = 2)");
    f_->SetCriterio("A = 1");
    f_->CONDICAO_EXTRA = "";
    f_->MontaComandos();
    EXPECT_EQ(f_->ResultCommand, "SELECT * FROM ( S\n) X where (A = 1)");
    EXPECT_EQ(f_->TestCommand, "SELECT * FROM ( S\n) X where (A = 1) and 1 = 0");
}

TEST_F(FiltroTest, EmptyCaseWrapsTheStatementOnly) {
    f_->SQL_MAINTABLE = "SELECT USUARIO, NOME\n  FROM TALVO.USUARIO\n";
    f_->MontaComandos();
    EXPECT_EQ(f_->ResultCommand, "SELECT * FROM ( SELECT USUARIO, NOME\n  FROM TALVO.USUARIO\n) X");
    // Without any condition the result has no where at all, but the test statement still needs one
    // of its own for 1 = 0.
    EXPECT_EQ(f_->TestCommand, "SELECT * FROM ( SELECT USUARIO, NOME\n  FROM TALVO.USUARIO\n) X where 1 = 0");
}

TEST_F(FiltroTest, HiddenFilterTestsAndReturnsTheStatement) {
    AbreUsuarios();
    f_->SQL_MAINTABLE = q_.SQL().Text();
    f_->SetCriterio("USUARIO = 'DEMO'");
    // With true as second argument the statement is built, tried and returned without showing the
    // dialog, so no handler for a modal window is needed.
    const std::string r = f_->Filtro(q_, true);
    EXPECT_EQ(r, "SELECT * FROM ( SELECT USUARIO, NOME\n  FROM TALVO.USUARIO\n) X where (USUARIO = 'DEMO')");
    EXPECT_TRUE(qk::ui::ShownMessages().empty());
}

TEST_F(FiltroTest, SecondStatementInCriterionIsRefusedAndNothingIsDeleted) {
    AbreUsuarios();
    const int antes = Usuarios();
    // Makes sure there are users to lose; with an empty table the comparison at the end would
    // prove nothing.
    ASSERT_GT(antes, 0);
    f_->SQL_MAINTABLE = q_.SQL().Text();
    f_->SetCriterio("1=1; delete from TALVO.USUARIO_EMPRESA; delete from TALVO.USUARIO");
    EXPECT_THROW(f_->Filtro(q_, true), qk::EAbort);
    ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
    const auto& m = qk::ui::ShownMessages()[0];
    // A search backwards limited to position 0 tests for a prefix, so the detail after these lines
    // may vary.
    EXPECT_EQ(m.text.rfind("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r", 0), 0u)
        << m.text;
    EXPECT_EQ(m.type, qk::ui::TMsgDlgType::mtError);
    EXPECT_EQ(Usuarios(), antes);
    // The refused run must not leave a transaction open on the shared database connection.
    EXPECT_FALSE(db_->InTransaction());
}

TEST_F(FiltroTest, TestRunLeavesAHalfReadListReadable) {
    // The list reads its rows as it goes; the test run's savepoint must not
    // cut it short.
    q_.SQL().Add("SELECT CODIGO_UNIDADE_MEDIDA FROM TALVO_MAT.UNIDADE_MEDIDA");
    // The query is open but its rows have not been walked yet when the two test runs happen on the
    // same database. One run succeeds and one fails, and neither may cost the list any of its
    // rows.
    q_.Open();
    f_->SQL_MAINTABLE = q_.SQL().Text();
    f_->SetCriterio("CODIGO_UNIDADE_MEDIDA <> 'X'");
    f_->Filtro(q_, true);
    f_->SetCriterio("COLUNA_QUE_NAO_EXISTE = 1");
    EXPECT_THROW(f_->Filtro(q_, true), qk::EAbort);
    EXPECT_EQ(q_.RecordCount(), 10);   // the ten demo units
}

TEST_F(FiltroTest, CriterionTheServerRejectsShowsTheFilterError) {
    AbreUsuarios();
    f_->SQL_MAINTABLE = q_.SQL().Text();
    // Well formed, so the check of quotes and parentheses lets it through and the rejection comes
    // from running the test statement. The user sees the same error heading, and again no
    // transaction stays open.
    f_->SetCriterio("COLUNA_QUE_NAO_EXISTE = 1");
    EXPECT_THROW(f_->Filtro(q_, true), qk::EAbort);
    ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
    EXPECT_EQ(qk::ui::ShownMessages()[0].text.rfind("Erro no filtro!\r", 0), 0u);
    EXPECT_FALSE(db_->InTransaction());
}

TEST_F(FiltroTest, CriterionBeyondTheTranslatorsLimitsSaysInPortugueseWhatToDo) {
    // Parentheses or CASE nested deeper than the translator reads, an
    // operator without its value: the dialog's error says what happened and
    // what the user can do, with the technical detail after it.
    std::string cases = "USUARIO = ";
    // Builds 101 CASE expressions, each nested in the THEN of the one before, which is one more
    // than the limit of 100. The ENDs that follow close them again, so nothing but the depth is
    // wrong.
    for (int i = 0; i < 101; ++i) cases += "CASE WHEN NOME = 'A' THEN ";
    cases += "'DEMO'";
    for (int i = 0; i < 101; ++i) cases += " END";
    struct Caso {
        std::string criterio, frase, detalhe;
    } casos[] = {
        {std::string(101, '(') + "USUARIO = 'DEMO'" + std::string(101, ')'), "Simplifique o critério",
         "parentheses nested more than 100 deep"},
        {cases, "Simplifique o critério", "CASE nested more than 100 deep"},
        {"USUARIO = 'DEMO' ||", "Falta um valor antes ou depois de um operador", "ORA-00936"},
    };
    for (const auto& c : casos) {
        AbreUsuarios();
        // Each case expects exactly one message, so those of the previous case are removed first.
        qk::ui::ClearShownMessages();
        f_->SetCriterio(c.criterio);
        EXPECT_THROW(f_->Filtro(q_, true), qk::EAbort) << c.criterio;
        ASSERT_EQ(qk::ui::ShownMessages().size(), 1u) << c.criterio;
        const std::string& texto = qk::ui::ShownMessages()[0].text;
        EXPECT_EQ(texto.rfind("Erro no filtro!\r", 0), 0u) << texto;
        size_t frase = texto.find(c.frase), detalhe = texto.find(c.detalhe);
        EXPECT_NE(frase, std::string::npos) << texto;
        EXPECT_NE(detalhe, std::string::npos) << texto;
        // The advice for the user has to come before the technical detail.
        EXPECT_LT(frase, detalhe) << texto;
        // Closes and empties the query, because AbreUsuarios will add the same two lines again for
        // the next case.
        q_.Close();
        q_.SQL().Clear();
    }
}

TEST_F(FiltroTest, ComparisonDoublesQuotesOfTypedText) {
    AbreUsuarios();
    f_->Filtro(q_, true);   // fills the field lists
    Seleciona("NOME");
    Responde("D'AGUA");
    // The quote within the typed text is doubled so that it stays part of the literal: D'AGUA
    // becomes 'D''AGUA'. The leading space lets the fragment be appended to what the criterion
    // already holds.
    EXPECT_EQ(f_->Expressao("Valor igual a", "="), " \"NOME\" = 'D''AGUA'");
    Responde("  X'Y ");
    // The number chooses where the wildcards go: 1 matches the beginning, 2 any position, 3 the
    // end. Blanks around the typed text are dropped first, so "  X'Y " gives X''Y.
    EXPECT_EQ(f_->ExpressaoLike(2), " \"NOME\" like '%X''Y%'");
    EXPECT_EQ(f_->ExpressaoLike(1), " \"NOME\" like 'X''Y%'");
    EXPECT_EQ(f_->ExpressaoLike(3), " \"NOME\" like '%X''Y'");
}

TEST_F(FiltroTest, NumberFieldTakesOnlyANumber) {
    q_.SQL().Add("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM TALVO_FIS.EMPRESA");
    q_.Open();
    f_->SQL_MAINTABLE = q_.SQL().Text();
    f_->Filtro(q_, true);
    Seleciona("CODIGO_EMPRESA");
    Responde("12");
    // For a numeric field the value goes into the statement without quotes, so nothing but a
    // number may pass. A decimal comma is written as a point, 2,5 as 2.5, and text such as "1 or
    // 1=1" ends with a message and EAbort.
    EXPECT_EQ(f_->Expressao("Maior que", ">"), " \"CODIGO_EMPRESA\" > 12");
    Responde("2,5");
    EXPECT_EQ(f_->Expressao("Menor que", " < "), " \"CODIGO_EMPRESA\" < 2.5");
    qk::ui::ClearShownMessages();
    Responde("1 or 1=1");
    EXPECT_THROW(f_->Expressao("Valor igual a", "="), qk::EAbort);
    ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
    EXPECT_EQ(qk::ui::ShownMessages()[0].text, "Valor numérico inválido!");
}

TEST_F(FiltroTest, DateFieldWrittenAsToDate) {
    q_.SQL().Add("SELECT VERSAO, CRIADO_EM FROM TALVO.QUIRMAK_SCHEMA");
    q_.Open();
    f_->SQL_MAINTABLE = q_.SQL().Text();
    f_->Filtro(q_, true);
    Seleciona("CRIADO_EM");
    Responde("3/7/2024");
    // The input is read as day, month, year and padded: 3/7/2024 is the third of July. A date that
    // the calendar does not have, such as 31 February, is refused with a message.
    EXPECT_EQ(f_->Expressao("Valor igual a", "="), " \"CRIADO_EM\" = TO_DATE('03/07/2024', 'DD-MM-YYYY')");
    qk::ui::ClearShownMessages();
    Responde("31/02/2024");
    EXPECT_THROW(f_->Expressao("Valor igual a", "="), qk::EAbort);
    ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
    EXPECT_EQ(qk::ui::ShownMessages()[0].text, "Data Inválida!\n\rEstilo válido : DD/MM/AAAA");
}

TEST_F(FiltroTest, NoFieldSelected) {
    AbreUsuarios();
    f_->Filtro(q_, true);
    f_->ListFieldWhere->clearSelection();
    // Clearing the selection leaves Qt's current item in place, so both are removed to have truly
    // no field chosen.
    f_->ListFieldWhere->setCurrentItem(nullptr);
    bool perguntou = false;
    qk::ui::SetInputBoxAnswerer([&](const std::string&, const std::string&, std::string& v) {
        perguntou = true;
        v = "1";
        return true;
    });
    qk::ui::ClearShownMessages();
    // The input box comes first, then the error message; nothing is appended.
    EXPECT_EQ(f_->Expressao("Valor igual a", "="), "");
    EXPECT_TRUE(perguntou);
    ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
    EXPECT_EQ(qk::ui::ShownMessages()[0].text, "Selecione um campo disponível!");
    try {
        f_->ExpressaoLike(1);
        FAIL() << "sem exceção";
    } catch (const qk::Exception& e) {
        EXPECT_STREQ(e.what(), "Nenhum campo foi selecionado !");
    }
}

TEST_F(FiltroTest, SortListAddRemoveAndAvailableFields) {
    AbreUsuarios();
    // Set before Filtro, which fills the list of available fields and leaves out those already
    // sorted by.
    f_->SetClassificacao("\"NOME desc\"");
    f_->Filtro(q_, true);
    // NOME is in the sort list (descending), so only USUARIO is offered.
    ASSERT_EQ(f_->ListFieldOrder->count(), 1);
    EXPECT_EQ(f_->ListFieldOrder->item(0)->text().toStdString(), "USUARIO");
    f_->ListFieldOrder->setCurrentRow(0);
    f_->CheckBoxDecrescente->setChecked(true);
    f_->B_adicionaClick();
    // A descending item is written with its direction inside the quotes, and the new one goes to
    // the end, so the order of adding is the order of sorting.
    EXPECT_EQ(f_->Classificacao(), "\"NOME desc\",\"USUARIO desc\"");
    EXPECT_EQ(f_->ListFieldOrder->count(), 0);
    // Row 1 is the USUARIO item just added. Removing it puts the plain field name back among the
    // available ones, without its direction.
    f_->ListFieldOrderSelect->setCurrentRow(1);
    f_->B_RemoveClick();
    ASSERT_EQ(f_->ListFieldOrder->count(), 1);
    EXPECT_EQ(f_->ListFieldOrder->item(0)->text().toStdString(), "USUARIO");
    EXPECT_EQ(f_->Classificacao(), "\"NOME desc\"");
}

TEST_F(FiltroTest, RestoreBringsBackTheOpeningCriterion) {
    AbreUsuarios();
    f_->SetCriterio("USUARIO = 'DEMO'");
    // Filtro keeps the criterion it was started with, and that is what the restore button brings
    // back after the text has been changed. The clear button empties the text instead.
    f_->Filtro(q_, true);
    f_->SetCriterio("outra coisa");
    f_->B_RestaurarClick();
    EXPECT_EQ(f_->Criterio(), "USUARIO = 'DEMO'");
    f_->B_LimparClick();
    EXPECT_EQ(f_->Criterio(), "");
}

} // namespace
