// Text a user typed (a filter criterion) may call Oracle's own functions and
// the server routines of the registry; any other call is refused before the
// text reaches the database (a server's own functions wait, lock, notify,
// change settings or end sessions even inside a read-only transaction).
#include <gtest/gtest.h>

#include <string>
#include "platform/core/errors.h"
#include "platform/db/translator/oracle_translator.h"

using namespace qk::db;

using namespace qk::db::translator;

namespace {

struct Case {
    const char* name;
    const char* criterion;
    bool allowed;
};

const Case kCases[] = {
    {"columns_and_values", "NOME = 'A' AND CODIGO IN (1, 2) AND NOT (X > 1)", true},
    {"oracle_functions", "NVL(A, 0) = 1 AND UPPER(NOME) LIKE 'A%' AND TO_CHAR(D, 'YYYY') = '2024' AND "
                         "DECODE(B, NULL, 0, B) > 0 AND TRUNC(D) = TO_DATE('01/01/2024', 'DD/MM/YYYY')", true},
    {"aggregates_in_subselect", "EXISTS (SELECT COUNT(*) FROM T WHERE T.A = X.A HAVING COUNT(*) > 1)", true},
    {"outer_join_mark", "EXISTS (SELECT 1 FROM A, B WHERE A.ID = B.ID(+))", true},
    {"registered_routine", "EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA", true},
    {"registered_routine_unqualified", "EMPRESA = PKG_TALVO.GET_EMPRESA()", true},
    {"server_sleep", "pg_sleep(10) IS NULL", false},
    {"settings", "set_config('talvo.empresa', '2', false) = '2'", false},
    {"quoted_function", "\"set_config\"('a', 'b', false) IS NULL", false},
    {"qualified_catalogue_function", "pg_catalog.pg_sleep(1) IS NULL", false},
    {"advisory_lock", "pg_advisory_lock(1) IS NULL", false},
    {"notify", "pg_notify('c', 'x') IS NULL", false},
    {"orafce_pipe", "DBMS_PIPE.SEND_MESSAGE('x') = 0", false},
    {"end_other_sessions", "pg_terminate_backend(1)", false},
    {"unregistered_talvo_routine", "TALVO.PKG_TALVO.APAGA_TUDO(2) = 1", false},
    {"sequence_function", "nextval('talvo.s') > 0", false},
    {"in_a_subselect", "A IN (SELECT pg_sleep(1) FROM DUAL)", false},
};

class UserText : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { RoutineRegistry::Register("TALVO.PKG_TALVO.GET_EMPRESA"); }
};

TEST_P(UserText, OnlyTheAllowListIsCalled) {
    const Case& c = GetParam();
    const std::string sql = "SELECT * FROM ( SELECT A FROM T ) X where (" + std::string(c.criterion) + ")";
    for (Dialect d : {Dialect::Sqlite, Dialect::Postgres}) {
        if (c.allowed) {
            EXPECT_NO_THROW(TranslateOracle(sql, d, {true})) << c.criterion;
        } else {
            try {
                TranslateOracle(sql, d, {true});
                ADD_FAILURE() << "allowed: " << c.criterion;
            } catch (const qk::EDatabaseError& e) {
                EXPECT_EQ(std::string(e.what()).rfind("O critério chama ", 0), 0u) << e.what();
            }
        }
        // The system's own statements are not checked.
        if (!c.allowed) EXPECT_NO_THROW(TranslateOracle(sql, d)) << c.criterion;
    }
}

INSTANTIATE_TEST_SUITE_P(Criteria, UserText, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// A routine that changes the session or the data is refused as soon as the
// text names it, also where no row would make the database run it (the
// server finds X IS NULL OR 1 = 1 true without calling X).
TEST(UserTextRoutines, OneThatChangesStateIsRefusedWhereverItStands) {
    RoutineRegistry::Register("TALVO.PKG_TALVO.SET_EMPRESA", true);
    RoutineRegistry::Register("TALVO.SET_NLS_PARAMETERS", true);
    RoutineRegistry::Register("TALVO.PKG_TALVO.GET_EMPRESA", false);
    for (const char* criterion : {"TALVO.PKG_TALVO.SET_EMPRESA(5) IS NULL OR 1 = 1", "PKG_TALVO.SET_EMPRESA(5) = 1",
                                  "EXISTS (SELECT TALVO.SET_NLS_PARAMETERS FROM DUAL) AND 1 = 0",
                                  // a sequence's next value advances the sequence (the server's plan for
                                  // a test run that reads no row never took it)
                                  "TALVO_MAT.SQ_INTEGRACAO_LOG.NEXTVAL > 0", "1 = 0 AND SQ_X.nextval = 1"}) {
        const std::string sql = "SELECT * FROM ( SELECT A FROM T ) X where (" + std::string(criterion) + ")";
        for (Dialect d : {Dialect::Sqlite, Dialect::Postgres}) {
            try {
                TranslateOracle(sql, d, {true});
                ADD_FAILURE() << "allowed: " << criterion;
            } catch (const qk::EDatabaseError& e) {
                EXPECT_STREQ(e.what(), "ORA-14551: cannot perform a DML operation inside a query") << criterion;
            }
            EXPECT_NO_THROW(TranslateOracle(sql, d)) << criterion;   // the system's own statements
        }
    }
    EXPECT_NO_THROW(TranslateOracle("SELECT * FROM T WHERE EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA", Dialect::Postgres,
                                    {true}));
    EXPECT_NO_THROW(TranslateOracle("SELECT * FROM T WHERE A = TALVO_MAT.SQ_INTEGRACAO_LOG.CURRVAL", Dialect::Postgres,
                                    {true}));
}

} // namespace
