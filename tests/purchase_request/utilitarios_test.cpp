// The request library's utility routines.
#include <gtest/gtest.h>

#include "purchase_request/utilitarios.h"
#include "tests/support/talvo_fixture.h"

using namespace qk::purchase_request;
using qk::Variant;

namespace {

// Each row gives the text, the marker, the replacement and the result. In "aaa" the search resumes
// after the replaced pair, so "aa" becomes "b" and the single "a" left over stays, giving "ba".
TEST(SubstituiTudo, CadaOcorrenciaUmaVez) {
    struct Caso {
        const char* texto;
        const char* procurado;
        const char* substituto;
        const char* esperado;
    } casos[] = {
        {"a /*FILTRO*/ b /*FILTRO*/", "/*FILTRO*/", "X", "a X b X"},
        {"aa", "a", "aa", "aaaa"},          // the replacement is not scanned again
        {"abc", "", "X", "abc"},            // nothing searched
        {"ABC", "b", "X", "ABC"},           // case-sensitive
        {"", "a", "b", ""},
        {"xyz", "q", "b", "xyz"},
        {"aaa", "aa", "b", "ba"},           // from the left, after each occurrence
    };
    for (const auto& k : casos) EXPECT_EQ(SubstituiTudo(k.texto, k.procurado, k.substituto), k.esperado) << k.texto;
}

// True picks the second argument and false the third. The chosen value keeps its own type, and a
// null choice stays null.
TEST(EscolheValor, CopiaUmDosDois) {
    EXPECT_EQ(EscolheValor(Variant(false), Variant(1.0), Variant("")).AsString(), "");
    EXPECT_EQ(EscolheValor(Variant(true), Variant(7.0), Variant("")).AsFloat(), 7.0);
    EXPECT_TRUE(EscolheValor(Variant(1 == 2), Variant(7.0), Variant()).IsNull());
}

TEST(TemPermissao, ConcedeTudo) {
    EXPECT_TRUE(TemPermissao("print", "F_Rel_Solicitacao_Material_Compra"));
    EXPECT_TRUE(TemPermissao("", ""));
}

class UtilitariosBanco : public qk::testing::TalvoDatabaseTest {};

// The user is read from the session on each call, so the change to "TALVO" shows up at once.
TEST_F(UtilitariosBanco, UsuarioDaConexao) {
    conn_->Session().user = "DEMO";
    EXPECT_EQ(UsuarioBanco(), "DEMO");
    conn_->Session().user = "TALVO";
    EXPECT_EQ(UsuarioBanco(), "TALVO");
}

TEST_F(UtilitariosBanco, SubstituiNoSQLTrocaOMarcadorEmCadaLinha) {
    qk::db::TQuery q;
    q.DatabaseName = "Data_Base";
    q.SQL().Add("SELECT CODIGO_MATERIAL FROM TALVO_MAT.MATERIAL M WHERE 1 = 1");
    q.SQL().Add("/*FILTRO*/");
    q.SQL().Add("ORDER BY 1");
    q.Open();
    const std::vector<std::string> antes = q.SQL().Lines();
    // The marker does not occur, so the lines stay equal to the copy taken before, yet the query
    // that was open is closed afterwards.
    SubstituiNoSQL(q, "/*NADA*/", " AND 1 = 0 ");
    EXPECT_EQ(q.SQL().Lines(), antes);
    EXPECT_FALSE(q.Active());
    SubstituiNoSQL(q, "/*FILTRO*/", " AND M.CODIGO_MATERIAL = 1001 ");
    EXPECT_EQ(q.SQL()[1], " AND M.CODIGO_MATERIAL = 1001 ");
    // The query is opened again because replacing text left it closed. The expected single record
    // needs one material with code 1001 in the test database.
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
}

} // namespace
