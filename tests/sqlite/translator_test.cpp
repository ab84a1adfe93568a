// Oracle text → SQLite text, case by case.
#include <gtest/gtest.h>

#include <string>
#include "platform/core/errors.h"
#include "platform/db/translator/oracle_translator.h"

using namespace qk::db;

namespace {

// Whitespace runs become one blank; no blank after "(" or before ")" and ",".
std::string Norm(const std::string& s) {
    // Only the translator's output passes through here, not the expected text of a row. Expected
    // texts must therefore already be in this form: one written with a blank after an opening
    // parenthesis could not match.
    std::string out;
    // A blank is only remembered here and written when the next visible character arrives, so
    // blanks at the end of the text disappear. For example, "SELECT  F( A , B ) " becomes "SELECT
    // F(A, B)".
    bool space = false;
    for (char c : s) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            space = true;
            continue;
        }
        // The check for an empty result drops leading blanks. Blanks are removed or merged but not
        // added, so "A,B" and "A, B" still count as different texts. The rule looks at single
        // characters and does not know literals or comments, so runs of blanks inside those are
        // merged as well.
        if (space && !out.empty() && out.back() != '(' && c != ')' && c != ',') out += ' ';
        // Cleared even when the blank was dropped; otherwise the blank skipped in "( AB" would
        // come out between A and B.
        space = false;
        out += c;
    }
    return out;
}

// Shortcut for inputs that must give exactly one SQLite statement. Blocks, and statements such as
// SET ROLE that give none, are tested on the Translation itself.
std::string One(const std::string& oracle) {
    Translation t = TranslateOracle(oracle);
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value and
    // cannot be used in a function that returns a string.
    EXPECT_EQ(t.statements.size(), 1u) << oracle;
    // With no statement the count check above has already failed; the empty string avoids reading
    // element 0 of an empty vector and lets the caller's comparison run.
    return t.statements.empty() ? std::string() : Norm(t.statements[0]);
}

// The pointers refer to string literals, which live as long as the program, so copying a row into
// the test parameters needs no ownership.
struct Case {
    const char* name;
    const char* oracle;
    const char* sqlite;
};

// Base for the table-driven tests: GoogleTest creates a new object per row, and GetParam gives the
// test its row.
class TranslationCases : public ::testing::TestWithParam<Case> {
protected:
    // GoogleTest runs this once before the first row of the suite, not per row. The registrations
    // must come first because a row such as TALVO.PKG_TALVO.Get_Empresa has no parentheses that
    // would mark it as a call.
    static void SetUpTestSuite() {
        RoutineRegistry::Register("TALVO.PKG_TALVO.GET_EMPRESA");
        // Registered in lower case on purpose for the lookup: the row that uses it writes
        // get_NO_INSERT and expects the upper-case function name.
        RoutineRegistry::Register("talvo.pkg_talvo.get_no_insert");
        RoutineRegistry::Register("TALVO.SET_NLS_PARAMETERS");
        RoutineRegistry::Register("TALVO.PKG_TALVO.SET_EMPRESA");
    }
};

// A failed row does not stop the others, since each row is a separate test.
TEST_P(TranslationCases, Translates) {
    const Case& c = GetParam();
    EXPECT_EQ(One(c.oracle), c.sqlite) << c.oracle;
}

const Case kCases[] = {
    {"schema_table_gets_alias", "SELECT CODIGO FROM TALVO_MAT.MATERIAL WHERE MATERIAL.CODIGO = :codigo",
     "SELECT CODIGO FROM TALVO_MAT__MATERIAL MATERIAL WHERE MATERIAL.CODIGO = :CODIGO"},
    {"schema_table_keeps_its_alias", "select m.nome from talvo_mat.material m",
     "select m.nome from TALVO_MAT__MATERIAL m"},
    {"several_tables", "SELECT 1 FROM TALVO.EMPRESA, talvo_fis.nota_entrada N WHERE N.EMPRESA = EMPRESA.CODIGO",
     "SELECT 1 FROM TALVO__EMPRESA EMPRESA, TALVO_FIS__NOTA_ENTRADA N WHERE N.EMPRESA = EMPRESA.CODIGO"},
    {"join_tables_get_alias",
     "SELECT 1 FROM TALVO.EMPRESA JOIN TALVO_MAT.MATERIAL ON MATERIAL.EMPRESA = EMPRESA.CODIGO",
     "SELECT 1 FROM TALVO__EMPRESA EMPRESA JOIN TALVO_MAT__MATERIAL MATERIAL ON MATERIAL.EMPRESA = EMPRESA.CODIGO"},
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
    {"concat_chain", "SELECT A || ' - ' || B FROM T", "SELECT QK_CONCAT(A, ' - ', B) FROM T"},
    {"concat_terms", "SELECT 'N' || TO_CHAR(X + 1) || Y * 2 FROM T",
     "SELECT QK_CONCAT('N', TO_CHAR(X + 1), Y * 2) FROM T"},
    // + and || have one precedence, left to right: (A + B) || C, (A || B) + C.
    {"concat_after_plus", "SELECT A + B || C FROM T", "SELECT QK_CONCAT(A + B, C) FROM T"},
    {"plus_after_concat", "SELECT A || B + C FROM T", "SELECT QK_CONCAT(A, B) + C FROM T"},
    {"concat_nested", "SELECT NVL(M.A || 'x', 'y') || M.B FROM T M",
     "SELECT QK_CONCAT(NVL(QK_CONCAT(M.A, 'x'), 'y'), M.B) FROM T M"},
    {"concat_case", "SELECT CASE WHEN A = 1 THEN 'S' ELSE 'N' END || B FROM T",
     "SELECT QK_CONCAT(CASE WHEN A = 1 THEN 'S' ELSE 'N' END, B) FROM T"},
    {"real_division", "SELECT A / B, X * Y / 2 FROM T", "SELECT QK_DIV(A, B), QK_DIV(X * Y, 2) FROM T"},
    // A chain of divisions is one call, read left to right: (A / B) / C.
    {"division_chain", "SELECT A / B / C * D, 1 + E / -F FROM T",
     "SELECT QK_DIV(A, B, C) * D, 1 + QK_DIV(E, -F) FROM T"},
    {"division_after_product_chain", "SELECT A / B * C / D / E FROM T",
     "SELECT QK_DIV(QK_DIV(A, B) * C, D, E) FROM T"},
    {"concat_minus_concat", "SELECT A - B || C - D || E FROM T",
     "SELECT QK_CONCAT(QK_CONCAT(A - B, C) - D, E) FROM T"},
    {"concat_of_unary_and_case_inside_case",
     "SELECT -A || CASE WHEN B = 1 THEN C || D / 2 ELSE CASE WHEN E = 1 THEN F || G END END FROM T",
     "SELECT QK_CONCAT(-A, CASE WHEN B = 1 THEN QK_CONCAT(C, QK_DIV(D, 2)) ELSE CASE WHEN E = 1 THEN QK_CONCAT(F, G) END END) FROM T"},
    {"division_keeps_comment", "SELECT A /*PRG# 7*/ / B FROM T", "SELECT QK_DIV(A, /*PRG# 7*/B) FROM T"},
    {"division_inside_concat", "SELECT 'x' || A / 2 FROM T", "SELECT QK_CONCAT('x', QK_DIV(A, 2)) FROM T"},
    {"division_of_call_and_group", "SELECT NVL(A, 0) / (B + 1) FROM T", "SELECT QK_DIV(NVL(A, 0), (B + 1)) FROM T"},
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
    {"comments_pass_through", "SELECT /*PRG# 123*/ A FROM T -- fim", "SELECT /*PRG# 123*/ A FROM T -- fim"},
    {"params_outside_quotes_and_comments", "SELECT 'a:b', A FROM T /* :x */ WHERE B = :y",
     "SELECT 'a:b', A FROM T /* :x */ WHERE B = :Y"},
    {"functions_kept", "SELECT NVL(A, 0), DECODE(B, 1, 'S', 'N'), SUBSTR(C, 0, 3) FROM T",
     "SELECT NVL(A, 0), DECODE(B, 1, 'S', 'N'), SUBSTR(C, 0, 3) FROM T"},
    {"extract", "SELECT EXTRACT(YEAR FROM SYSDATE) FROM DUAL", "SELECT QK_EXTRACT('YEAR', QK_SYSDATE()) FROM DUAL"},
    {"trim_leading", "SELECT TRIM(LEADING '0' FROM A), TRIM(' ' FROM B), TRIM(C) FROM T",
     "SELECT LTRIM(A, '0'), TRIM(B, ' '), TRIM(C) FROM T"},
    {"trailing_semicolon", "SELECT 1 FROM DUAL;", "SELECT 1 FROM DUAL"},
    {"where_markers_survive_rownum", "SELECT A FROM T WHERE ROWNUM <= 5 /* Clausula WHERE */ ORDER BY A",
     "SELECT A FROM T /* Clausula WHERE */ ORDER BY A NULLS LAST LIMIT 5"},
};

// The lambda names a test after its row instead of a running number, so failures stay readable
// when rows are inserted. GoogleTest needs these names to be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Oracle, TranslationCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// SET ROLE yields no SQL text; the caller learns what was asked from the kind and the role field.
TEST(TranslatorStatements, SetRoleKeepsTheRoleOnly) {
    Translation t = TranslateOracle("SET ROLE R_TALVO IDENTIFIED BY segredo");
    EXPECT_EQ(t.kind, StatementKind::SetRole);
    // The name ends at the blank before IDENTIFIED, so the password clause is not part of it.
    EXPECT_EQ(t.role, "R_TALVO");
    EXPECT_TRUE(t.statements.empty());
}

// The lock is described by its kind and table name. The name has the same form as in translated
// queries, TALVO_FIS__NUMERO_NOTA, so it matches the table those queries use.
TEST(TranslatorStatements, LockTable) {
    Translation t = TranslateOracle("LOCK TABLE TALVO_FIS.NUMERO_NOTA IN EXCLUSIVE MODE");
    EXPECT_EQ(t.kind, StatementKind::LockTable);
    EXPECT_EQ(t.lockTable, "TALVO_FIS__NUMERO_NOTA");
}

// Start and increment are given values other than 1 and different from each other, so a clause
// that is ignored or swapped with the other would be noticed. NOCACHE after them must not disturb
// the parsing.
TEST(TranslatorStatements, CreateSequence) {
    Translation t = TranslateOracle("CREATE SEQUENCE talvo_mat.seq_x START WITH 5 INCREMENT BY 2 NOCACHE");
    EXPECT_EQ(t.kind, StatementKind::CreateSequence);
    // Sequences keep schema and name joined by a dot, as in the argument of QK_NEXTVAL in the
    // table above; only tables and routines get the double underscore.
    EXPECT_EQ(t.sequenceName, "TALVO_MAT.SEQ_X");
    EXPECT_EQ(t.sequenceStart, 5);
    EXPECT_EQ(t.sequenceIncrement, 2);
}

// A block is cut into one statement per step, in source order, without BEGIN and END.
TEST(TranslatorStatements, BlockWithCallAndDmlSharesBinds) {
    // The suite setup of TranslationCases does not run for a plain TEST, so the routine is
    // registered here and the test also works when run alone.
    RoutineRegistry::Register("TALVO.PKG_TALVO.SET_EMPRESA");
    Translation t = TranslateOracle(
        "BEGIN\n  TALVO.PKG_TALVO.SET_EMPRESA(:empresa);\n  UPDATE TALVO.PARAMETRO SET EMPRESA = :Empresa;\nEND;");
    EXPECT_EQ(t.kind, StatementKind::Block);
    // Fatal on purpose: the following lines read elements 0 and 1.
    ASSERT_EQ(t.statements.size(), 2u);
    EXPECT_EQ(Norm(t.statements[0]), "SELECT TALVO__PKG_TALVO__SET_EMPRESA(:EMPRESA)");
    // :Empresa in the UPDATE and :empresa in the call are both expected as :EMPRESA, so the steps
    // share one bind name.
    EXPECT_EQ(Norm(t.statements[1]), "UPDATE TALVO__PARAMETRO AS PARAMETRO SET EMPRESA = :EMPRESA");
    // The flags have the same index as the statements and tell a procedure call, which is now a
    // SELECT, from an ordinary DML step.
    EXPECT_TRUE(t.statementIsCall[0]);
    EXPECT_FALSE(t.statementIsCall[1]);
}

// Covers a call without arguments, first for a registered procedure and then for an unknown one.
// Inside a block a bare name can only be a call, so registration makes no difference to the
// result.
TEST(TranslatorStatements, BlockCallWithoutParentheses) {
    RoutineRegistry::Register("TALVO.SET_NLS_PARAMETERS");
    Translation t = TranslateOracle("BEGIN TALVO.SET_NLS_PARAMETERS; END;");
    ASSERT_EQ(t.statements.size(), 1u);
    EXPECT_EQ(Norm(t.statements[0]), "SELECT TALVO__SET_NLS_PARAMETERS()");
    // An unregistered procedure without arguments is called all the same.
    t = TranslateOracle("begin talvo_fis.pkg_inconsistencia_contabil.zera_inconsistencia; end;");
    ASSERT_EQ(t.statements.size(), 1u);
    EXPECT_EQ(Norm(t.statements[0]), "SELECT TALVO_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA()");
}

// The second text has lower-case letters and the optional word WORK, and both must be recognised.
TEST(TranslatorStatements, CommitAndRollback) {
    EXPECT_EQ(TranslateOracle("COMMIT").kind, StatementKind::Commit);
    EXPECT_EQ(TranslateOracle("rollback work").kind, StatementKind::Rollback);
}

// The set holds the alias without its quotes and with its case unchanged: Data, not DATA.
TEST(TranslatorStatements, QuotedNamesAreRecorded) {
    Translation t = TranslateOracle("SELECT SYSDATE \"Data\", 1 X FROM DUAL");
    EXPECT_EQ(t.quotedNames.count("Data"), 1u);
    EXPECT_EQ(t.kind, StatementKind::Query);
}

// Malformed texts must end in EDatabaseError instead of a partial translation. The inputs are an
// open group, an open literal and a surplus closing parenthesis.
TEST(TranslatorErrors, UnbalancedAndUnterminated) {
    EXPECT_THROW(TranslateOracle("SELECT (1 FROM DUAL"), qk::EDatabaseError);
    EXPECT_THROW(TranslateOracle("SELECT 'abc FROM DUAL"), qk::EDatabaseError);
    EXPECT_THROW(TranslateOracle("SELECT 1) FROM DUAL"), qk::EDatabaseError);
}

TEST(TranslatorErrors, NestingDeeperThanAHundredIsRefused) {
    // A typed filter text must not take the process down: deeper nesting than
    // 100 levels (SQLite's parser stops before that) is refused with an error.
    auto nested = [](int n) { return "SELECT " + std::string(n, '(') + "1" + std::string(n, ')') + " FROM DUAL"; };
    // 10000 levels are far past the limit; 101 and 100 then fix its exact place, the first refused
    // depth and the last accepted one.
    EXPECT_THROW(TranslateOracle(nested(10000)), qk::EDatabaseError);
    EXPECT_THROW(TranslateOracle(nested(101)), qk::EDatabaseError);
    EXPECT_EQ(TranslateOracle(nested(100)).statements.size(), 1u);
}

// A.ID tells its table, but the marked ID could belong to A, B or C, so there is no table to put
// on the right of a LEFT JOIN and the text is refused.
TEST(TranslatorErrors, OuterJoinNeedsItsTable) {
    // With three tables an unqualified (+) column cannot be placed.
    EXPECT_THROW(TranslateOracle("SELECT 1 FROM A, B, C WHERE A.ID = ID(+)"), qk::EDatabaseError);
}

// The function name is the routine's full name in upper case with two underscores for each dot,
// which is the form the translated calls above contain.
TEST(RoutineNames, SqlFunctionName) {
    EXPECT_EQ(RoutineRegistry::SqlFunctionName("talvo.pkg_talvo.get_empresa"), "TALVO__PKG_TALVO__GET_EMPRESA");
    // Case does not matter for a known schema. After TALVO_ a suffix has to follow, and the lone
    // digit in TALVO_1 does not qualify.
    EXPECT_TRUE(IsKnownSchema("talvo_pcp"));
    EXPECT_TRUE(IsKnownSchema("TALVO"));
    EXPECT_FALSE(IsKnownSchema("TALVO_"));
    EXPECT_FALSE(IsKnownSchema("TALVO_1"));
    EXPECT_FALSE(IsKnownSchema("SYS"));
}

} // namespace
