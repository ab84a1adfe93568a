// Oracle text → PostgreSQL text, case by case, pass by pass. What the texts do
// on a server is checked in oracle_semantics_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include "platform/core/errors.h"
#include "platform/db/translator/oracle_translator.h"
#include "tests/translator/translation_text.h"

using namespace qk::db;

using namespace qk::db::translator;

namespace {

// One row drives one run of the parameterised test below: the Oracle text goes through
// TranslateOracle, the statements it yields are normalised and joined, and both the joined text
// and the joined parameter names must equal the row's strings exactly. The name becomes part of
// the gtest name, so it has to be unique in the table and hold only letters, digits and
// underscores.
struct Case {
    const char* name;
    const char* oracle;
    // Each statement has passed through Norm before the comparison, so this text must be written
    // the way Norm leaves it: single blanks, none after "(" and none before ")" or ",". Norm does
    // not spare quoted literals, so a difference in the number of blanks inside one goes
    // unnoticed.
    const char* postgres;   // statements joined by " ;; "
    // The position of a name in its statement's list is its $ number, so "X,Y" means $1 is X and
    // $2 is Y. A statement without parameters still leaves its separator: the block row expects
    // "EMPRESA;EMPRESA;;" for four statements, of which the last two have no names.
    const char* params;     // per statement, names joined by "," and statements by ";"
};

class PostgresTranslation : public ::testing::TestWithParam<Case> {
protected:
    // Runs once, before the first row. The rows depend on these entries: GET_EMPRESA written
    // without parentheses looks just like a column, and only the registry can tell that it is a
    // call.
    static void SetUpTestSuite() {
        RoutineRegistry::Register("TALVO.PKG_TALVO.GET_EMPRESA");
        RoutineRegistry::Register("TALVO.PKG_TALVO.SET_EMPRESA");
        // Registration is what sends this table to pg_temp, with schema and table joined as
        // talvo__talvo_session. Outside INSERT the rows also expect the bare name as alias, so
        // that columns qualified with TALVO_SESSION would still resolve.
        SessionTableRegistry::Register("TALVO.TALVO_SESSION");
    }
};

TEST_P(PostgresTranslation, Translates) {
    const Case& c = GetParam();
    Translation t = TranslateOracle(c.oracle, Dialect::Postgres);
    std::string text, params;
    for (size_t i = 0; i < t.statements.size(); ++i) {
        // The separators go in before every statement but the first, so an empty statement stays
        // visible as an empty piece. The block row relies on this: its COMMIT has no text, and the
        // expected string therefore ends in " ;; ".
        if (i) { text += " ;; "; params += ";"; }
        text += Norm(t.statements[i]);
        // Guards the index in the next line: with fewer name lists than statements the test stops
        // here instead of reading past the end of the vector.
        ASSERT_LT(i, t.paramNames.size());
        for (size_t k = 0; k < t.paramNames[i].size(); ++k) params += (k ? "," : "") + t.paramNames[i][k];
    }
    // Both checks are EXPECT, so a row that is wrong in text and in parameters reports both in one
    // run, each with the Oracle text that caused it.
    EXPECT_EQ(text, c.postgres) << c.oracle;
    EXPECT_EQ(params, c.params) << c.oracle;
}

// Some rows rest on a rule of the server. A LIMIT must stay with its own UNION branch, so that
// branch is wrapped in a subselect. FOR UPDATE is refused together with aggregates, so it is
// dropped there, and it is refused on the nullable side of an outer join, so only A is locked. In
// the paging row the inner ROWNUM <= 20 becomes LIMIT 20 and RN > 10 stays outside, which leaves
// rows 11 to 20. A strict bound loses one: with :n = 5, LIMIT ($1) - 1 gives 4 rows.
const Case kCases[] = {
    // --- names
    {"schema_table_real_schema_and_bare_alias", "SELECT CODIGO FROM TALVO_MAT.MATERIAL WHERE MATERIAL.CODIGO = :codigo",
     "SELECT CODIGO FROM talvo_mat.material MATERIAL WHERE MATERIAL.CODIGO = $1", "CODIGO"},
    {"three_part_column", "SELECT TALVO_MAT.MATERIAL.NOME FROM TALVO_MAT.MATERIAL",
     "SELECT MATERIAL.NOME FROM talvo_mat.material MATERIAL", ""},
    {"routine_without_parentheses", "SELECT TALVO.PKG_TALVO.Get_Empresa FROM DUAL",
     "SELECT talvo.pkg_talvo__get_empresa() FROM talvo.dual DUAL", ""},
    {"unqualified_package_resolves_in_talvo", "SELECT PKG_TALVO.GET_EMPRESA FROM SYS.DUAL",
     "SELECT talvo.pkg_talvo__get_empresa() FROM talvo.dual DUAL", ""},
    {"schema_function", "SELECT talvo_mat.custo_medio(:m, :d, :e) FROM DUAL",
     "SELECT talvo_mat.custo_medio($1, $2, $3) FROM talvo.dual DUAL", "M,D,E"},
    {"unregistered_packaged_routine", "SELECT TALVO_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE(:mat) FROM DUAL",
     "SELECT talvo_mat.pkg_ordem_compra__quantidade_pendente($1) FROM talvo.dual DUAL", "MAT"},
    {"sequences", "SELECT TALVO_MAT.SEQ_MATERIAL.NEXTVAL, seq_x.currval FROM DUAL",
     "SELECT qk.nextval('talvo_mat.seq_material') \"nextval\", qk.currval('seq_x') \"currval\" FROM talvo.dual DUAL",
     ""},
    {"sysdate_and_user_keep_their_names", "SELECT SYSDATE, USER FROM DUAL",
     "SELECT qk.sysdate() \"sysdate\", qk.session_user_name() \"user\" FROM talvo.dual DUAL", ""},
    {"session_table", "SELECT X FROM TALVO.TALVO_SESSION WHERE CHAVE = :c",
     "SELECT X FROM pg_temp.talvo__talvo_session TALVO_SESSION WHERE CHAVE = $1", "C"},
    // The column list after INSERT INTO is no call's argument list.
    {"session_table_as_insert_target", "INSERT INTO TALVO.TALVO_SESSION (NAME, N_VALUE) VALUES (:n, :v)",
     "INSERT INTO pg_temp.talvo__talvo_session (NAME, N_VALUE) VALUES ($1, $2)", "N,V"},
    {"session_table_insert_target_without_space", "INSERT INTO TALVO.TALVO_SESSION(NAME) SELECT NOME FROM TALVO_MAT.MATERIAL",
     "INSERT INTO pg_temp.talvo__talvo_session(NAME) SELECT NOME FROM talvo_mat.material MATERIAL", ""},
    {"session_table_as_update_and_delete_target", "UPDATE TALVO.TALVO_SESSION SET N_VALUE = 1",
     "UPDATE pg_temp.talvo__talvo_session AS TALVO_SESSION SET N_VALUE = 1", ""},
    {"session_table_delete_without_from", "DELETE TALVO.TALVO_SESSION WHERE NAME LIKE '*BDE*%'",
     "DELETE FROM pg_temp.talvo__talvo_session AS TALVO_SESSION WHERE NAME LIKE '*BDE*%'", ""},
    // ROWID: the row's version (place and writer), named as Oracle names it.
    {"rowid_alone_keeps_its_name", "SELECT ROWID, CODIGO FROM T WHERE ROWID = :r",
     "SELECT qk.rowid(ctid, xmin) \"rowid\", CODIGO FROM T WHERE qk.rowid(ctid, xmin) = $1", "R"},
    {"qualified_rowid", "SELECT A.ROWID R FROM TALVO_MAT.MATERIAL A, T B WHERE A.X = B.X",
     "SELECT qk.rowid(A.ctid, A.xmin) R FROM talvo_mat.material A, T B WHERE A.X = B.X", ""},
    {"quoted_upper_name_is_the_plain_name", "SELECT A \"CODIGO\", B \"Código\" FROM T",
     "SELECT A \"codigo\", B \"Código\" FROM T", ""},
    {"empty_literal_is_null", "UPDATE T SET A = '' WHERE B = 'x'", "UPDATE T SET A = NULL WHERE B = 'x'", ""},
    {"one_parameter_per_name", "SELECT 1 FROM T WHERE A = :x OR B = :X OR C = :y", "SELECT 1 FROM T WHERE A = $1 OR B = $1 OR C = $2",
     "X,Y"},
    {"parameters_in_quotes_and_comments_stay", "SELECT 'a:b', A FROM T /* :x */ WHERE B = :y",
     "SELECT 'a:b', A FROM T /* :x */ WHERE B = $1", "Y"},
    // --- query structure
    {"outer_join", "SELECT A.X, B.Y FROM A, B WHERE A.ID = B.ID(+) AND A.K = 1",
     "SELECT A.X, B.Y FROM A LEFT JOIN B ON (A.ID = B.ID) WHERE A.K = 1", ""},
    {"rownum_paging_subselects_get_aliases",
     "SELECT * FROM (SELECT ROWNUM RN, X.* FROM (SELECT A FROM T ORDER BY A) X WHERE ROWNUM <= 20) WHERE RN > 10",
     "SELECT * FROM (SELECT ROW_NUMBER() OVER () RN, X.* FROM (SELECT A FROM T ORDER BY A) X LIMIT 20) qk_q1 WHERE RN > 10",
     ""},
    {"rownum_lt_param", "SELECT * FROM T WHERE A = 1 AND ROWNUM < :n ORDER BY B",
     "SELECT * FROM T WHERE A = 1 ORDER BY B LIMIT ($1) - 1", "N"},
    {"rownum_in_union_branch", "SELECT A FROM T WHERE ROWNUM = 1 UNION ALL SELECT A FROM U",
     "SELECT * FROM (SELECT A FROM T LIMIT 1) qk_q1 UNION ALL SELECT A FROM U", ""},
    {"order_by_left_to_the_server", "SELECT A FROM T ORDER BY A DESC, B", "SELECT A FROM T ORDER BY A DESC, B", ""},
    {"for_update_kept", "SELECT A FROM T WHERE B = 1 FOR UPDATE", "SELECT A FROM T WHERE B = 1 FOR UPDATE", ""},
    {"for_update_of_names_tables", "SELECT A FROM T WHERE B = 1 FOR UPDATE OF T.A NOWAIT",
     "SELECT A FROM T WHERE B = 1 FOR UPDATE OF T NOWAIT", ""},
    {"for_update_wait_goes", "SELECT A FROM T WHERE B = 1 FOR UPDATE WAIT 5", "SELECT A FROM T WHERE B = 1 FOR UPDATE", ""},
    {"for_update_outer_join_locks_inner_tables", "SELECT 1 FROM A, B WHERE A.ID = B.ID(+) FOR UPDATE",
     "SELECT 1 FROM A LEFT JOIN B ON (A.ID = B.ID) FOR UPDATE OF A", ""},
    {"for_update_with_grouping_goes", "SELECT MAX(A) FROM T FOR UPDATE", "SELECT MAX(A) FROM T", ""},
    {"delete_without_from", "DELETE TALVO_MAT.MATERIAL_FORNECEDOR WHERE MATERIAL = :M",
     "DELETE FROM talvo_mat.material_fornecedor AS MATERIAL_FORNECEDOR WHERE MATERIAL = $1", "M"},
    {"update_qualified_targets", "UPDATE TALVO_MAT.MATERIAL SET MATERIAL.SITUACAO = 'B', NOME = :nome WHERE MATERIAL.CODIGO = :c",
     "UPDATE talvo_mat.material AS MATERIAL SET SITUACAO = 'B', NOME = $1 WHERE MATERIAL.CODIGO = $2", "NOME,C"},
    {"minus", "SELECT A FROM T MINUS SELECT A FROM U", "SELECT A FROM T EXCEPT SELECT A FROM U", ""},
    // --- operators
    {"concat_of_text", "SELECT A || ' - ' || B FROM T", "SELECT qk.concat(qk.txt(A), ' - ', qk.txt(B)) FROM T", ""},
    {"concat_after_plus", "SELECT A + B || C FROM T", "SELECT qk.concat(qk.txt(A + B), qk.txt(C)) FROM T", ""},
    {"division_chain", "SELECT A / B / C * D FROM T", "SELECT qk.div(A, B, C) * D FROM T", ""},
    {"date_arithmetic_left_to_the_operators", "SELECT D + 1, D - :d FROM T", "SELECT D + 1, D - $1 FROM T", "D"},
    // --- functions
    {"decode_becomes_case", "SELECT DECODE(A, NULL, 'n', 1, 'um', 'outro') FROM T",
     "SELECT CASE WHEN (A) IS NULL THEN ('n') WHEN (A) IS NOT DISTINCT FROM (1) THEN ('um') ELSE ('outro') END FROM T", ""},
    {"nvl_nvl2", "SELECT NVL(A, 0), NVL2(B, 1, 0) FROM T",
     "SELECT coalesce(A, 0), CASE WHEN (B) IS NOT NULL THEN (1) ELSE (0) END FROM T", ""},
    {"text_functions", "SELECT SUBSTR(C, 0, 3), INSTR(C, 'x'), TRIM(LEADING '0' FROM A), CONCAT(A, 1) FROM T",
     "SELECT qk.substr(C, 0, 3), qk.instr(C, 'x'), qk.ltrim(A, '0'), qk.concat(qk.txt(A), qk.txt(1)) FROM T", ""},
    {"dates", "SELECT TRUNC(D), TO_CHAR(D, 'DD/MM/YYYY'), TO_DATE(:t, 'DD/MM/YYYY'), EXTRACT(YEAR FROM D) FROM T",
     "SELECT qk.trunc(D), qk.to_char(D, 'DD/MM/YYYY'), qk.to_date($1, 'DD/MM/YYYY'), EXTRACT(YEAR FROM D) FROM T", "T"},
    {"column_named_like_a_function_stays", "SELECT T.TRUNC, NVL FROM T", "SELECT T.TRUNC, NVL FROM T", ""},
    // --- statements
    {"set_role_without_password", "SET ROLE R_TALVO IDENTIFIED BY segredo", "SET ROLE \"r_talvo\"", ""},
    {"lock_table", "LOCK TABLE TALVO_FIS.NUMERO_NOTA IN EXCLUSIVE MODE",
     "LOCK TABLE talvo_fis.numero_nota IN EXCLUSIVE MODE", ""},
    {"create_sequence", "CREATE SEQUENCE talvo_mat.seq_x START WITH 5 INCREMENT BY 2 NOCACHE",
     "CREATE SEQUENCE talvo_mat.seq_x START WITH 5 INCREMENT BY 2", ""},
    // --- blocks: steps run by the client with the block's parameters
    {"block_steps",
     "BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); UPDATE TALVO.PARAMETRO SET EMPRESA = :Empresa; "
     "LOCK TABLE TALVO_FIS.NUMERO_NOTA IN EXCLUSIVE MODE; COMMIT; END;",
     "SELECT talvo.pkg_talvo__set_empresa($1) ;; UPDATE talvo.parametro AS PARAMETRO SET EMPRESA = $1 ;; "
     "LOCK TABLE talvo_fis.numero_nota IN EXCLUSIVE MODE ;; ",
     "EMPRESA;EMPRESA;;"},
};

// The generator replaces gtest's running index with the row's name, so a row can be picked by a
// filter such as Oracle/PostgresTranslation.Translates/outer_join, and inserting a row does not
// rename the others.
INSTANTIATE_TEST_SUITE_P(Oracle, PostgresTranslation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Covers the fields a caller reads beside the SQL text, which the table above does not compare.
TEST(PostgresStatements, KindsAndFieldsAsForSqlite) {
    Translation t = TranslateOracle("SET ROLE R_TALVO IDENTIFIED BY segredo", Dialect::Postgres);
    EXPECT_EQ(t.kind, StatementKind::SetRole);
    // The role keeps Oracle's upper case here, although the statement text names it as "r_talvo";
    // lockTable further down holds the translated lower-case name instead.
    EXPECT_EQ(t.role, "R_TALVO");
    // Looks through every statement, because the password after IDENTIFIED BY must not be passed
    // on in any of them.
    for (const auto& s : t.statements) EXPECT_EQ(s.find("segredo"), std::string::npos) << s;
    t = TranslateOracle("LOCK TABLE TALVO_FIS.NUMERO_NOTA IN EXCLUSIVE MODE", Dialect::Postgres);
    EXPECT_EQ(t.kind, StatementKind::LockTable);
    EXPECT_EQ(t.lockTable, "talvo_fis.numero_nota");
    t = TranslateOracle("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(1); COMMIT; END;", Dialect::Postgres);
    // An ASSERT, since the lines after it index both steps. COMMIT counts as a step of its own and
    // is known by its kind, as it carries no SQL text.
    ASSERT_EQ(t.stepKinds.size(), 2u);
    EXPECT_EQ(t.stepKinds[0], StatementKind::Other);
    // The kind of a routine call is just Other, so this flag is what sets it apart from other
    // steps of that kind.
    EXPECT_TRUE(t.statementIsCall[0]);
    EXPECT_EQ(t.stepKinds[1], StatementKind::Commit);
    EXPECT_TRUE(TranslateOracle("SELECT 1 FROM DUAL", Dialect::Postgres).resultHints.empty());
}

// The server's own commands are refused before it sees them; SET ROLE is
// Oracle's, and the SQLite back end leaves SQLite's own to its driver.
TEST(PostgresStatements, TheServersOwnCommandsAreRefused) {
    // The list mixes upper and lower case, single words and longer statements, so the refusal may
    // depend neither on case nor on what follows the command.
    for (const char* text : {"VACUUM", "vacuum full T", "COPY T TO STDOUT", "DO $$BEGIN NULL; END$$",
                             "SET search_path = public", "SET TRANSACTION READ ONLY", "DISCARD ALL", "RESET ALL",
                             "SHOW search_path", "LISTEN c", "NOTIFY c", "START TRANSACTION", "SAVEPOINT s"}) {
        try {
            TranslateOracle(text, Dialect::Postgres);
            ADD_FAILURE() << "aceitou " << text;
        } catch (const qk::EDatabaseError& e) {
            // rfind with start 0 can match only at position 0, so this is a prefix test; the rest
            // of the message may change freely.
            EXPECT_EQ(std::string(e.what()).rfind("Esta instrução não existe no SQL do sistema", 0), 0u) << e.what();
            // The expected prefix stops at the open parenthesis, so the detail inside it is not
            // fixed by this test.
            EXPECT_EQ(e.TechnicalText().rfind("ORA-00900: invalid SQL statement (", 0), 0u) << e.TechnicalText();
        }
        // Ties the refusal to the dialect: a check moved into a step that both dialects share
        // would fail here.
        EXPECT_NO_THROW(TranslateOracle(text, Dialect::Sqlite)) << text;
    }
    EXPECT_EQ(TranslateOracle("SET ROLE R_TALVO IDENTIFIED BY x", Dialect::Postgres).kind, StatementKind::SetRole);
    // SHOW and SET are column names in this query. A search for the command words anywhere in the
    // text, rather than at the start of a statement, would refuse it.
    EXPECT_EQ(TranslateOracle("SELECT SHOW, SET FROM T", Dialect::Postgres).kind, StatementKind::Query);
}

// The server would read SELECT FROM T as rows of no columns; Oracle and the
// embedded file refuse it as a statement not written correctly.
TEST(PostgresStatements, ASelectWithoutColumnsIsRefused) {
    // The empty column list appears in lower case, behind DISTINCT, behind a comment, in a
    // subselect and inside a block, so a check of the outermost SELECT alone, or of the word right
    // after it, is not enough.
    for (const char* oracle : {"select from dual", "SELECT DISTINCT FROM T", "SELECT /* nada */ FROM T",
                               "SELECT A FROM T WHERE B IN (SELECT FROM U)", "BEGIN UPDATE T SET A = (SELECT FROM U); END;"}) {
        try {
            TranslateOracle(oracle, Dialect::Postgres);
            ADD_FAILURE() << "aceitou " << oracle;
        } catch (const qk::EDatabaseError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("A instrução SQL não está escrita corretamente", 0), 0u) << e.what();
            // Compared whole, unlike the ORA-00900 text above, so nothing may be appended to this
            // one.
            EXPECT_EQ(e.TechnicalText(), "ORA-00936: missing expression") << oracle;
        }
    }
    // FROM_DATE begins with the letters of FROM; the check has to compare whole words, or this
    // valid column would be refused.
    EXPECT_NO_THROW(TranslateOracle("SELECT FROM_DATE FROM T", Dialect::Postgres));
}

} // namespace
