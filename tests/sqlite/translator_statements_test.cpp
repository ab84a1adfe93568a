// Oracle text → SQLite: statement kinds (SET ROLE, LOCK TABLE, sequences,
// COMMIT/ROLLBACK), anonymous blocks cut into steps, the translator's
// refusals, and the routine names.
#include <gtest/gtest.h>

#include <string>
#include "platform/core/errors.h"
#include "tests/sqlite/translator_cases.h"

using namespace qk::db;

using namespace qk::db::translator;

namespace {

// Checks what the translator returns for statements that are more than one query text: the kind,
// the fields that belong to that kind, and the steps of a PL/SQL block. Further tests cover the
// texts it refuses with EDatabaseError and the mapping of routine and schema names. These are
// plain tests without the TranslationCases fixture, so those that use a registered routine
// register it themselves first. Here the expected role ends before IDENTIFIED BY, and no SQL is
// left to run.
TEST(TranslatorStatements, SetRoleKeepsTheRoleOnly) {
    Translation t = TranslateOracle("SET ROLE R_TALVO IDENTIFIED BY segredo");
    EXPECT_EQ(t.kind, StatementKind::SetRole);
    EXPECT_EQ(t.role, "R_TALVO");
    EXPECT_TRUE(t.statements.empty());
}

// The table to lock is reported in its SQLite spelling, with the dot between schema and table
// replaced by two underscores.
TEST(TranslatorStatements, LockTable) {
    Translation t = TranslateOracle("LOCK TABLE TALVO_FIS.NUMERO_NOTA IN EXCLUSIVE MODE");
    EXPECT_EQ(t.kind, StatementKind::LockTable);
    EXPECT_EQ(t.lockTable, "TALVO_FIS__NUMERO_NOTA");
}

// Unlike a table name, the sequence name keeps its dot and is only put in upper case. That is the
// spelling the translator also passes to QK_NEXTVAL, so both sides name the same sequence.
TEST(TranslatorStatements, CreateSequence) {
    Translation t = TranslateOracle("CREATE SEQUENCE talvo_mat.seq_x START WITH 5 INCREMENT BY 2 NOCACHE");
    EXPECT_EQ(t.kind, StatementKind::CreateSequence);
    EXPECT_EQ(t.sequenceName, "TALVO_MAT.SEQ_X");
    EXPECT_EQ(t.sequenceStart, 5);
    EXPECT_EQ(t.sequenceIncrement, 2);
}

// The block spells the bind as :empresa and as :Empresa; both must come out as :EMPRESA so that
// one bound value serves both steps.
TEST(TranslatorStatements, BlockWithCallAndDmlSharesBinds) {
    RoutineRegistry::Register("TALVO.PKG_TALVO.SET_EMPRESA");
    Translation t = TranslateOracle(
        "BEGIN\n  TALVO.PKG_TALVO.SET_EMPRESA(:empresa);\n  UPDATE TALVO.PARAMETRO SET EMPRESA = :Empresa;\nEND;");
    EXPECT_EQ(t.kind, StatementKind::Block);
    // ASSERT stops the test here on a wrong count, since the lines below index both vectors.
    ASSERT_EQ(t.statements.size(), 2u);
    EXPECT_EQ(Norm(t.statements[0]), "SELECT TALVO__PKG_TALVO__SET_EMPRESA(:EMPRESA)");
    EXPECT_EQ(Norm(t.statements[1]), "UPDATE TALVO__PARAMETRO AS PARAMETRO SET EMPRESA = :EMPRESA");
    // statementIsCall runs parallel to statements: entry 0 is the procedure call turned into a
    // SELECT, entry 1 the UPDATE.
    EXPECT_TRUE(t.statementIsCall[0]);
    EXPECT_FALSE(t.statementIsCall[1]);
}

// A name standing alone as a block step is a call, so empty parentheses are added.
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

TEST(TranslatorStatements, CommitAndRollback) {
    EXPECT_EQ(TranslateOracle("COMMIT").kind, StatementKind::Commit);
    EXPECT_EQ(TranslateOracle("rollback work").kind, StatementKind::Rollback);
}

// The alias is looked up with its exact case, Data, as quoted names are case-sensitive in Oracle.
TEST(TranslatorStatements, QuotedNamesAreRecorded) {
    Translation t = TranslateOracle("SELECT SYSDATE \"Data\", 1 X FROM DUAL");
    EXPECT_EQ(t.quotedNames.count("Data"), 1u);
    EXPECT_EQ(t.kind, StatementKind::Query);
}

// Three separate refusals: a group never closed, a literal never closed, and a closing parenthesis
// with no opening one.
TEST(TranslatorErrors, UnbalancedAndUnterminated) {
    EXPECT_THROW(TranslateOracle("SELECT (1 FROM DUAL"), qk::EDatabaseError);
    EXPECT_THROW(TranslateOracle("SELECT 'abc FROM DUAL"), qk::EDatabaseError);
    EXPECT_THROW(TranslateOracle("SELECT 1) FROM DUAL"), qk::EDatabaseError);
}

TEST(TranslatorErrors, NestingDeeperThanAHundredIsRefused) {
    // A typed filter text must not take the process down: deeper nesting than
    // 100 levels (SQLite's parser stops before that) is refused with an error.
    auto nested = [](int n) { return "SELECT " + std::string(n, '(') + "1" + std::string(n, ')') + " FROM DUAL"; };
    // The limit is checked on both sides: 101 levels are refused and 100 still give one statement.
    EXPECT_THROW(TranslateOracle(nested(10000)), qk::EDatabaseError);
    EXPECT_THROW(TranslateOracle(nested(101)), qk::EDatabaseError);
    EXPECT_EQ(TranslateOracle(nested(100)).statements.size(), 1u);
}

TEST(TranslatorErrors, OuterJoinNeedsItsTable) {
    // With three tables an unqualified (+) column cannot be placed.
    EXPECT_THROW(TranslateOracle("SELECT 1 FROM A, B, C WHERE A.ID = ID(+)"), qk::EDatabaseError);
}

// Routine names are put in upper case with each dot as two underscores. A schema is known in
// either case when it is TALVO, or TALVO_ with a suffix such as pcp; an empty suffix or the suffix
// 1 is not accepted.
TEST(RoutineNames, SqlFunctionName) {
    EXPECT_EQ(RoutineRegistry::SqlFunctionName("talvo.pkg_talvo.get_empresa"), "TALVO__PKG_TALVO__GET_EMPRESA");
    EXPECT_TRUE(IsKnownSchema("talvo_pcp"));
    EXPECT_TRUE(IsKnownSchema("TALVO"));
    EXPECT_FALSE(IsKnownSchema("TALVO_"));
    EXPECT_FALSE(IsKnownSchema("TALVO_1"));
    EXPECT_FALSE(IsKnownSchema("SYS"));
}

} // namespace
