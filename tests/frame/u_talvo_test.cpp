/*
 * Runs lookup functions of qk::frame against the demo database that the fixture opens: Exec
 * prepares rows or session state, and the functions read them back. Some take no company argument
 * and use the one SET_EMPRESA stored, so that call comes first. Table, column and sequence names
 * are passed as text, and the tests expect an exception when such a text holds more than a name. A
 * lookup that finds no row answers with empty text, a null value or an empty result instead of an
 * error.
 */
#include <gtest/gtest.h>

#include "frame/u_talvo.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "tests/support/talvo_fixture.h"

using namespace qk::frame;
using qk::Variant;

class UTalvo : public qk::testing::TalvoDatabaseTest {};

TEST_F(UTalvo, CompanyAndItsName) {
    // The company is kept on the database side, so RetornaEmpresa needs no argument; the bound 1.0
    // comes back as the integer 1.
    Exec("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(1.0)}});
    EXPECT_EQ(RetornaEmpresa().AsInteger(), 1);
    Exec("insert into TALVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) values (7, 'Açougue Bom')");
    EXPECT_EQ(RetornaNomeEmpresa(7), "AçOUGUE BOM");    // only a-z change
    // Zero and negative codes mean all companies, while 999, a positive code without a row, gives
    // empty text.
    EXPECT_EQ(RetornaNomeEmpresa(0), "<Todas>");
    EXPECT_EQ(RetornaNomeEmpresa(-3), "<Todas>");
    EXPECT_EQ(RetornaNomeEmpresa(999), "");
}

TEST_F(UTalvo, LogoOfTheCurrentCompanyOrNothing) {
    Exec("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(1.0)}});
    auto logo = LogotipoEmpresa();
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->isNull());
    Exec("update TALVO_FIS.EMPRESA set LOGOTIPO = :l where CODIGO_EMPRESA = 1", {{"l", Variant(qk::Blob{"not a picture"})}});
    EXPECT_FALSE(LogotipoEmpresa());          // unreadable picture: nothing, no error
    Exec("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(5.0)}});
    EXPECT_FALSE(LogotipoEmpresa());          // no such company
}

TEST_F(UTalvo, ServerClockFollowsTheServer) {
    conn_->SetServerClockOffset(0.5);
    // The clock counts in days: the offset 0.5 is twelve hours, and 1/86400 * 5 allows five
    // seconds between the two readings.
    EXPECT_NEAR(DataHoraServidor(), qk::Now() + 0.5, 1.0 / 86400 * 5);
}

TEST_F(UTalvo, SequenceNextValueAndTheReplacedError) {
    // Blanks and tabs around the name are trimmed, so this call and the next draw from the same
    // sequence and differ by exactly one.
    const double a = ProximoSequencial("  TALVO_MAT.SQ_INTEGRACAO_LOG \t");
    EXPECT_EQ(ProximoSequencial("TALVO_MAT.SQ_INTEGRACAO_LOG"), a + 1);
    try {
        ProximoSequencial(" TALVO_MAT.SQ_NAO_EXISTE ");
        // FAIL() returns from the test and does not throw, so the catch below cannot swallow it.
        FAIL() << "no error";
    } catch (const qk::Exception& e) {
        // The message carries the trimmed name, although the call had blanks around it.
        EXPECT_STREQ(e.what(), "Sequence TALVO_MAT.SQ_NAO_EXISTE não existe!");
        EXPECT_NE(e.TechnicalText(), e.what());                 // the original error is kept
        EXPECT_NE(e.TechnicalText().find("ORA-02289"), std::string::npos) << e.TechnicalText();
    }
    // A name that is not a plain name never reaches the statement.
    EXPECT_THROW(ProximoSequencial("DUAL; delete from TALVO_FIS.EMPRESA"), qk::Exception);
    EXPECT_EQ(Scalar("select count(*) from TALVO_FIS.EMPRESA").AsInteger(), 2);   // the demo company and its branch
}

TEST_F(UTalvo, SingleValueAndRowLookups) {
    // The arguments are the table, the column wanted, the key column, an extra condition and the
    // key value.
    EXPECT_EQ(RetornaCampo("TALVO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Variant(1)).AsString(),
              "TALVO ALIMENTOS LTDA");
    // A null key finds nothing and gives a null value, not an error.
    EXPECT_TRUE(RetornaCampo("TALVO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Variant()).IsNull());
    // The key matches company 1, but the extra condition excludes its row.
    EXPECT_TRUE(RetornaCampo("TALVO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "ATIVO = 0", Variant(1)).IsNull());
    // The condition goes in parentheses after the key: with an OR inside it the
    // key still decides (no company 999, so no row).
    EXPECT_TRUE(
        RetornaCampo("TALVO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "ATIVO = 0 OR 1 = 1", Variant(999)).IsNull());
    // The table text may be a comma list with aliases. The condition then has to pick the layout,
    // since the key only fixes the company.
    EXPECT_EQ(RetornaCampo("TALVO_FIS.EMPRESA E, TALVO_VEN.LAYOUT_EXP L", "L.DESCRICAO", "E.CODIGO_EMPRESA",
                           "L.ID_LAYOUT_EXP = 2", Variant(1))
                  .AsString(),
              "ETIQUETA CAIXA MASTER");
    EXPECT_THROW(RetornaCampo("TALVO_FIS.EMPRESA; drop table x", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Variant(1)),
                 qk::Exception);
    EXPECT_THROW(RetornaCampo("TALVO_FIS.EMPRESA", "(select 1)", "CODIGO_EMPRESA", "", Variant(1)), qk::Exception);

    // The column list becomes one parameter per column, in the order written, so positions 0 to 2
    // are code, UF and parent company.
    auto row = RetornaRegistro("TALVO_FIS.EMPRESA", "CODIGO_EMPRESA, UF, CODIGO_EMPRESA_MATRIZ", "CODIGO_EMPRESA", "", Variant(1));
    ASSERT_TRUE(row);
    ASSERT_EQ(row->Count(), 3);
    EXPECT_EQ(row->Items(0).Name(), "CODIGO_EMPRESA");
    EXPECT_EQ(row->Items(0).AsString(), "1");
    EXPECT_EQ(row->Items(1).AsString(), "SC");
    EXPECT_EQ(row->Items(2).AsString(), "");                    // null column: empty text
    EXPECT_EQ(row->Items(2).ParamType(), qk::db::TParamType::ptInputOutput);
    // Without a row the result itself is empty, unlike a null column in a row that was found.
    EXPECT_FALSE(RetornaRegistro("TALVO_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", "", Variant(2)));
}

TEST_F(UTalvo, ConfigurationLayoutsAndIntegration) {
    EXPECT_EQ(RetornaConfiguracao("ATIVA_CAD_PRODUTO_SUPRIMENTO").AsInteger(), 1);
    EXPECT_THROW(RetornaConfiguracao("1 FROM DUAL --"), qk::Exception);
    EXPECT_EQ(LayoutExportacaoAtivo(1), 1);
    EXPECT_EQ(LayoutExportacaoAtivo(3), 0);
    EXPECT_EQ(LayoutExportacaoAtivo(99), 0);
    // The demo database's API has no address: every resource is off.
    EXPECT_FALSE(RecursoIntegracaoHabilitado("velmorin", "PRODUTOS"));
    Exec("update TALVO_MAT.INTEGRACAO_API set URL = 'https://webhooks.example.com'");
    EXPECT_TRUE(RecursoIntegracaoHabilitado("velmorin", "PRODUTOS"));
    EXPECT_TRUE(RecursoIntegracaoHabilitado("WEBHOOKS", "familia"));
    EXPECT_FALSE(RecursoIntegracaoHabilitado("velmorin", "Produto"));   // resource name must match whole
    Exec("update TALVO_MAT.INTEGRACAO_API set URL = NULL");
    EXPECT_FALSE(RecursoIntegracaoHabilitado("velmorin", "Produtos"));
}

TEST_F(UTalvo, AbreQueryHandsTheQueryOverEvenWhenOpeningFails) {
    std::unique_ptr<qk::db::TQuery> q;
    EXPECT_EQ(AbreQuery(q, "select UF from TALVO_FIS.EMPRESA")->FieldByName("UF").AsString(), "SC");
    std::unique_ptr<qk::db::TQuery> bad;
    // The query object is stored in the caller's pointer before it is opened, so it is still there
    // after the exception.
    EXPECT_THROW(AbreQuery(bad, "select NADA from TALVO_FIS.EMPRESA"), qk::EDatabaseError);
    EXPECT_TRUE(bad);
}

TEST_F(UTalvo, RegistroAlterado) {
    qk::db::TQuery q;
    q.DatabaseName = "Data_Base";
    q.SQL().Add("select CODIGO_EMPRESA, UF, ATIVO, LOGOTIPO from TALVO_FIS.EMPRESA");
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&q));     // closed
    q.Open();
    EXPECT_FALSE(RegistroAlterado(&q));     // browse
    q.Edit();
    q.FieldByName("ATIVO").SetAsFloat(1.0);  // 1 → 1.0 prints the same
    EXPECT_FALSE(RegistroAlterado(&q));
    q.FieldByName("UF").SetAsString("PR");
    EXPECT_TRUE(RegistroAlterado(&q));
    // Cancel drops the UF change, so in the next edit the blob is the only difference.
    q.Cancel();
    q.Edit();
    q.FieldByName("LOGOTIPO").SetValue(qk::Blob{"png"});
    EXPECT_TRUE(RegistroAlterado(&q));
    q.Cancel();
    q.Insert();
    // A fresh insert counts as changed only after a field has been filled.
    EXPECT_FALSE(RegistroAlterado(&q));
    q.FieldByName("UF").SetAsString("RS");
    EXPECT_TRUE(RegistroAlterado(&q));
    q.Cancel();
}

TEST(JuntaLinhas, JoinsTrimmedLinesWithOneBlank) {
    // The lines are trimmed first and then joined: "  a  " and "b" become "a" and "b", with one
    // blank between them.
    EXPECT_EQ(JuntaLinhas("  a  \r\nb"), "a b");
    EXPECT_EQ(JuntaLinhas("a\n\nb"), "a  b");     // the empty line adds its own blank
    EXPECT_EQ(JuntaLinhas(""), "");
    EXPECT_EQ(JuntaLinhas("\r\n"), "");
}

TEST_F(UTalvo, HandOverRowsReadInOrderThenDeleted) {
    // The last argument goes to n_value, which sets the reading order regardless of the order of
    // insertion.
    auto put = [&](const char* name, const char* value, double n) {
        Exec("insert into talvo.talvo_session (name, c_value, n_value) values (:n, :v, :o)",
             {{"n", Variant(name)}, {"v", Variant(value)}, {"o", Variant(n)}});
    };
    put("*BDE*USER NAME", "DEMO", 2);
    put("*BDE*SERVER NAME", "demo.db", 1);
    put("*BDE*LANGUAGE", "3", 3);
    // The marker is removed wherever it stands in the name, which leaves XY.
    put("*BDE*X*BDE*Y", "z", 4);
    put("*bde*MINUSCULO", "1", 5);                 // not the marker: LIKE is case-sensitive
    put("OUTRO", "fica", 6);
    EXPECT_EQ(ParametrosSessaoBDE(), "SERVER NAME=demo.db\r\nUSER NAME=DEMO\r\nLANGUAGE=3\r\nXY=z\r\n");
    // Four of the six rows were read and deleted; the lower-case marker and OUTRO remain.
    EXPECT_EQ(Scalar("select count(*) from talvo.talvo_session").AsInteger(), 2);
    EXPECT_EQ(ParametrosSessaoBDE(), "");
}
