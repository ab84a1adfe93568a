// Oracle text → SQLite text: names (schemas, routines, sequences, SYSDATE, USER,
// DUAL, '', parameters, comments, EXTRACT/TRIM).
#include "tests/sqlite/translator_cases.h"

namespace qk::db::sqlite::testing {
namespace {

// Runs a table of Oracle statements about names through the translator and compares the SQLite
// text with the expected one. The fixture inherits the suite setup of TranslationCases, which
// registers four routines before the first row runs, because some rows call a registered routine
// without parentheses. A row then travels from the table through the instantiation to the test
// body, where One translates it, requires exactly one resulting statement and normalises its
// blanks before the comparison.
class NamesCases : public TranslationCases {};

// One returns a std::string, so the comparison with the row's const char* is by content. The
// Oracle text is added to a failure because the expected text alone does not show what was
// translated.
TEST_P(NamesCases, Translates) {
    const Case& c = GetParam();
    EXPECT_EQ(One(c.oracle), c.sqlite) << c.oracle;
}

const Case kNamesCases[] = {
    {"schema_table_gets_alias", "SELECT CODIGO FROM TALVO_MAT.MATERIAL WHERE MATERIAL.CODIGO = :codigo",
     "SELECT CODIGO FROM TALVO_MAT__MATERIAL MATERIAL WHERE MATERIAL.CODIGO = :CODIGO"},
    {"schema_table_keeps_its_alias", "select m.nome from talvo_mat.material m",
     "select m.nome from TALVO_MAT__MATERIAL m"},
    {"several_tables", "SELECT 1 FROM TALVO.EMPRESA, talvo_fis.nota_entrada N WHERE N.EMPRESA = EMPRESA.CODIGO",
     "SELECT 1 FROM TALVO__EMPRESA EMPRESA, TALVO_FIS__NOTA_ENTRADA N WHERE N.EMPRESA = EMPRESA.CODIGO"},
    {"three_part_column", "SELECT TALVO_MAT.MATERIAL.NOME FROM TALVO_MAT.MATERIAL",
     "SELECT MATERIAL.NOME FROM TALVO_MAT__MATERIAL MATERIAL"},
    {"three_part_star", "SELECT TALVO_MAT.MATERIAL.*, 1 FROM TALVO_MAT.MATERIAL",
     "SELECT MATERIAL.*, 1 FROM TALVO_MAT__MATERIAL MATERIAL"},
    {"any_talvo_schema", "SELECT X FROM Talvo_Xyz.Tabela", "SELECT X FROM TALVO_XYZ__TABELA TABELA"},
    {"other_owner_untouched", "SELECT X FROM OUTRO.TABELA", "SELECT X FROM OUTRO.TABELA"},
    {"registered_routine_without_parentheses", "SELECT TALVO.PKG_TALVO.Get_Empresa FROM DUAL",
     "SELECT TALVO__PKG_TALVO__GET_EMPRESA() FROM DUAL"},
    {"registered_routine_with_parentheses", "select talvo.pkg_talvo.get_NO_INSERT() INS from dual",
     "select TALVO__PKG_TALVO__GET_NO_INSERT() INS from dual"},
    {"unregistered_package_call", "SELECT TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(:mat) FROM DUAL",
     "SELECT TALVO_MAT__PKG_ORDEM_COMPRA__QUANTIDADE_PENDENTE(:MAT) FROM DUAL"},
    {"unqualified_package_in_talvo", "SELECT PKG_TALVO.GET_EMPRESA FROM DUAL",
     "SELECT TALVO__PKG_TALVO__GET_EMPRESA() FROM DUAL"},
    {"standalone_function", "SELECT talvo_mat.custo_medio(:m, :d, :e) FROM DUAL",
     "SELECT TALVO_MAT__CUSTO_MEDIO(:M, :D, :E) FROM DUAL"},
    {"nextval_qualified", "SELECT TALVO_MAT.SEQ_MATERIAL.NEXTVAL FROM DUAL",
     "SELECT QK_NEXTVAL('TALVO_MAT.SEQ_MATERIAL') \"NEXTVAL\" FROM DUAL"},
    {"currval_plain", "select seq_x.currval from dual", "select QK_CURRVAL('SEQ_X') \"CURRVAL\" from dual"},
    {"nextval_in_insert", "INSERT INTO TALVO_MAT.OBS (ID, TEXTO) VALUES (TALVO_MAT.SEQ_OBS.NEXTVAL, :t)",
     "INSERT INTO TALVO_MAT__OBS (ID, TEXTO) VALUES (QK_NEXTVAL('TALVO_MAT.SEQ_OBS'), :T)"},
    {"sysdate_quoted_alias", "SELECT SYSDATE \"Data\" FROM DUAL", "SELECT QK_SYSDATE() \"Data\" FROM DUAL"},
    {"user", "SELECT USER FROM DUAL", "SELECT QK_USER() \"USER\" FROM DUAL"},
    {"unaliased_keep_server_names", "SELECT SYSDATE, S.NEXTVAL, USER U, NVL(USER, 'X') FROM DUAL",
     "SELECT QK_SYSDATE() \"SYSDATE\", QK_NEXTVAL('S') \"NEXTVAL\", QK_USER() U, NVL(QK_USER(), 'X') FROM DUAL"},
    {"sys_dual", "SELECT 1 FROM SYS.DUAL", "SELECT 1 FROM DUAL"},
    {"empty_literal_is_null", "UPDATE T SET A = '' WHERE B = 'x'", "UPDATE T SET A = NULL WHERE B = 'x'"},
    {"comments_pass_through", "SELECT /*PRG# 123*/ A FROM T -- fim", "SELECT /*PRG# 123*/ A FROM T -- fim"},
    {"params_outside_quotes_and_comments", "SELECT 'a:b', A FROM T /* :x */ WHERE B = :y",
     "SELECT 'a:b', A FROM T /* :x */ WHERE B = :Y"},
    {"functions_kept", "SELECT NVL(A, 0), DECODE(B, 1, 'S', 'N'), SUBSTR(C, 0, 3) FROM T",
     "SELECT NVL(A, 0), DECODE(B, 1, 'S', 'N'), SUBSTR(C, 0, 3) FROM T"},
    {"extract", "SELECT EXTRACT(YEAR FROM SYSDATE) FROM DUAL", "SELECT QK_EXTRACT('YEAR', QK_SYSDATE()) FROM DUAL"},
    {"trim_leading", "SELECT TRIM(LEADING '0' FROM A), TRIM(' ' FROM B), TRIM(C) FROM T",
     "SELECT LTRIM(A, '0'), TRIM(B, ' '), TRIM(C) FROM T"},
    {"trailing_semicolon", "SELECT 1 FROM DUAL;", "SELECT 1 FROM DUAL"},
};

// CaseName turns the first field into the last part of the test's name, so a new row needs a name
// that is unique in this table and made of letters, digits and underscores, as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(Oracle, NamesCases, ::testing::ValuesIn(kNamesCases), CaseName);

} // namespace
} // namespace qk::db::sqlite::testing
