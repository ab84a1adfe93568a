// Oracle text → SQLite text: query structure ((+) joins, ROWNUM, FOR UPDATE,
// ORDER BY NULLs, DELETE/UPDATE forms, MINUS).
#include "tests/sqlite/translator_cases.h"

namespace qk::db::sqlite::testing {
namespace {

// Checks the rewrites that change the shape of a statement: marked outer joins turn into LEFT
// JOIN, ROWNUM conditions into LIMIT, and clauses SQLite lacks are dropped or respelled. The rows
// use the suite setup inherited from TranslationCases, and the test body compares the one
// normalised statement that One returns with the row's expected text.
class QueryCases : public TranslationCases {};

// The whole statement is compared, so a row also proves that the parts around the rewritten
// clause, such as the remaining WHERE conditions, are still in place.
TEST_P(QueryCases, Translates) {
    const Case& c = GetParam();
    EXPECT_EQ(One(c.oracle), c.sqlite) << c.oracle;
}

// ROWNUM < :n becomes LIMIT (:N) - 1, so a value of 10 allows 9 rows. In rownum_paging the inner
// LIMIT 20 and the outer RN > 10 leave rows 11 to 20. The AND inside BETWEEN must not be taken for
// the end of a condition when the ROWNUM test is removed. In outer_join_chain_of_three, A comes
// first because no condition marks it, then B, which needs A, then C, which needs B. NULLS FIRST
// and LAST are written out because SQLite's default order for nulls is the opposite of Oracle's.
const Case kQueryCases[] = {
    {"join_tables_get_alias",
     "SELECT 1 FROM TALVO.EMPRESA JOIN TALVO_MAT.MATERIAL ON MATERIAL.EMPRESA = EMPRESA.CODIGO",
     "SELECT 1 FROM TALVO__EMPRESA EMPRESA JOIN TALVO_MAT__MATERIAL MATERIAL ON MATERIAL.EMPRESA = EMPRESA.CODIGO"},
    {"minus", "SELECT A FROM T MINUS SELECT A FROM U", "SELECT A FROM T EXCEPT SELECT A FROM U"},
    {"for_update_dropped", "SELECT A FROM T WHERE B = 1 FOR UPDATE NOWAIT", "SELECT A FROM T WHERE B = 1"},
    {"for_update_of", "SELECT A FROM T WHERE B = 1 FOR UPDATE OF A", "SELECT A FROM T WHERE B = 1"},
    {"delete_without_from", "DELETE TALVO_MAT.MATERIAL_FORNECEDOR WHERE MATERIAL = :M",
     "DELETE FROM TALVO_MAT__MATERIAL_FORNECEDOR AS MATERIAL_FORNECEDOR WHERE MATERIAL = :M"},
    {"delete_alias", "DELETE FROM T X WHERE X.A = 1", "DELETE FROM T AS X WHERE X.A = 1"},
    {"update_qualified_targets",
     "UPDATE TALVO_MAT.MATERIAL SET MATERIAL.SITUACAO = 'B', NOME = :nome WHERE MATERIAL.CODIGO = :c",
     "UPDATE TALVO_MAT__MATERIAL AS MATERIAL SET SITUACAO = 'B', NOME = :NOME WHERE MATERIAL.CODIGO = :C"},
    {"update_alias", "UPDATE T X SET X.A = 1", "UPDATE T AS X SET A = 1"},
    {"rownum_le", "SELECT * FROM T WHERE ROWNUM <= 10", "SELECT * FROM T LIMIT 10"},
    {"rownum_lt_param_with_order", "SELECT * FROM T WHERE A = 1 AND ROWNUM < :n ORDER BY B",
     "SELECT * FROM T WHERE A = 1 ORDER BY B NULLS LAST LIMIT (:N) - 1"},
    {"rownum_eq_one_after_between", "SELECT A FROM T WHERE D BETWEEN :d1 AND :d2 + 0.99999 AND ROWNUM = 1",
     "SELECT A FROM T WHERE D BETWEEN :D1 AND :D2 + 0.99999 LIMIT 1"},
    {"rownum_paging",
     "SELECT * FROM (SELECT ROWNUM RN, X.* FROM (SELECT A FROM T ORDER BY A) X WHERE ROWNUM <= 20) WHERE RN > 10",
     "SELECT * FROM (SELECT ROW_NUMBER() OVER () RN, X.* FROM (SELECT A FROM T ORDER BY A NULLS LAST) X LIMIT 20) "
     "WHERE RN > 10"},
    {"order_nulls", "SELECT A FROM T ORDER BY A DESC, B", "SELECT A FROM T ORDER BY A DESC NULLS FIRST, B NULLS LAST"},
    {"order_marker_comment", "SELECT A FROM T ORDER BY A ASC /* ORDER ASC */",
     "SELECT A FROM T ORDER BY A ASC NULLS LAST /* ORDER ASC */"},
    {"outer_join_two", "SELECT A.X, B.Y FROM A, B WHERE A.ID = B.ID(+) AND A.K = 1",
     "SELECT A.X, B.Y FROM A LEFT JOIN B ON (A.ID = B.ID) WHERE A.K = 1"},
    {"outer_join_left_side_marked", "SELECT 1 FROM A, B WHERE B.ID(+) = A.ID",
     "SELECT 1 FROM A LEFT JOIN B ON (B.ID = A.ID)"},
    {"outer_join_chain_of_three", "SELECT * FROM C, B, A WHERE A.ID = B.AID(+) AND B.ID = C.BID(+)",
     "SELECT * FROM A LEFT JOIN B ON (A.ID = B.AID) LEFT JOIN C ON (B.ID = C.BID)"},
    {"outer_join_constant_condition", "SELECT * FROM A, B WHERE A.ID = B.ID (+) AND B.TIPO (+) = 'X'",
     "SELECT * FROM A LEFT JOIN B ON (A.ID = B.ID) AND (B.TIPO = 'X')"},
    {"outer_join_schema_tables",
     "SELECT M.NOME, F.NOME FROM TALVO_MAT.MATERIAL M, TALVO_MAT.FAMILIA F WHERE F.CODIGO(+) = M.FAMILIA",
     "SELECT M.NOME, F.NOME FROM TALVO_MAT__MATERIAL M LEFT JOIN TALVO_MAT__FAMILIA F ON (F.CODIGO = M.FAMILIA)"},
    {"outer_join_in_subquery", "SELECT (SELECT MAX(B.V) FROM A, B WHERE A.ID = B.ID(+)) FROM DUAL",
     "SELECT (SELECT MAX(B.V) FROM A LEFT JOIN B ON (A.ID = B.ID)) FROM DUAL"},
    {"where_markers_survive_rownum", "SELECT A FROM T WHERE ROWNUM <= 5 /* Clausula WHERE */ ORDER BY A",
     "SELECT A FROM T /* Clausula WHERE */ ORDER BY A NULLS LAST LIMIT 5"},
};

// A row added to the table becomes a test of its own without further code, and a single one can be
// run by filtering on its name.
INSTANTIATE_TEST_SUITE_P(Oracle, QueryCases, ::testing::ValuesIn(kQueryCases), CaseName);

} // namespace
} // namespace qk::db::sqlite::testing
