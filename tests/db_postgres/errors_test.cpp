// The server's errors as the embedded driver writes them: one row per SQLSTATE,
// each produced on a real server, with the text the user and the callers see.
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/errors.h"
#include "platform/db/error_texts.h"
#include "tests/db_postgres/server_fixture.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::postgres;
using namespace qk::db::postgres::testing;

namespace {

using qk::db::postgres::Upper;

// Tables with named constraints, so that each message can be foretold. Row 1 of e has a child in f
// and row 2 has none, which gives the foreign key cases both a parent in use and a missing one.
class Errors : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The base set-up can end without a connection; there is then nothing to create the tables
        // on.
        if (!db) return;
        db->ExecNative(R"(
            CREATE TABLE e (codigo numeric CONSTRAINT pk_e PRIMARY KEY, nome text NOT NULL,
                            qtd numeric(3), CONSTRAINT ck_e CHECK (qtd >= 0));
            CREATE TABLE f (id numeric CONSTRAINT pk_f PRIMARY KEY,
                            codigo numeric CONSTRAINT fk_f_e REFERENCES e (codigo));
            INSERT INTO e VALUES (1, 'um', 1), (2, 'dois', 2);
            INSERT INTO f VALUES (10, 1);
            CREATE FUNCTION falha() RETURNS void LANGUAGE plpgsql AS $$
            BEGIN RAISE EXCEPTION USING MESSAGE = 'ORA-20001: Empresa não informada', ERRCODE = 'P0001'; END $$;)");
    }
};

// Every statement fails on its own and leaves the two rows of e as they were, so the cases do not
// depend on their order. One SQLSTATE can need several texts: 23503 reads as a missing parent when
// the child row is written, and as a child found when the parent is deleted or renumbered. 22003
// is a precision error for 12345 in a numeric(3), but an overflow for EXP(100000).
TEST_F(Errors, EachSqlstateReadsAsTheEmbeddedDriverWritesIt) {
    const std::string s = Upper(schema_);
    // Column and routine messages quote each part of the name, while constraint messages write
    // schema and constraint bare, hence the two forms.
    const std::string q = "\"" + s + "\"";
    struct Case {
        // Only labels the trace of a failing case; the test compares the message, not this code.
        const char* sqlstate;
        std::string statement;
        std::string expected;
    } cases[] = {
        {"23505", "INSERT INTO e VALUES (1, 'x', 1)", "ORA-00001: unique constraint (" + s + ".PK_E) violated"},
        {"23502", "INSERT INTO e (codigo) VALUES (3)", "ORA-01400: cannot insert NULL into (" + q + ".\"E\".\"NOME\")"},
        {"23502", "UPDATE e SET nome = NULL WHERE codigo = 1", "ORA-01407: cannot update (" + q + ".\"E\".\"NOME\") to NULL"},
        {"23503", "INSERT INTO f VALUES (11, 9)",
         "ORA-02291: integrity constraint (" + s + ".FK_F_E) violated - parent key not found"},
        {"23503", "UPDATE f SET codigo = 9 WHERE id = 10",
         "ORA-02291: integrity constraint (" + s + ".FK_F_E) violated - parent key not found"},
        {"23503", "DELETE FROM e WHERE codigo = 1",
         "ORA-02292: integrity constraint (" + s + ".FK_F_E) violated - child record found"},
        {"23503", "UPDATE e SET codigo = 5 WHERE codigo = 1",
         "ORA-02292: integrity constraint (" + s + ".FK_F_E) violated - child record found"},
        {"23514", "UPDATE e SET qtd = -1", "ORA-02290: check constraint (" + s + ".CK_E) violated"},
        {"22P02", "INSERT INTO e VALUES ('abc', 'x', 1)", "ORA-01722: invalid number"},
        {"22003", "UPDATE e SET qtd = 12345", "ORA-01438: value larger than specified precision allowed for this column"},
        {"22003", "SELECT EXP(100000)", "ORA-01426: numeric overflow"},
        {"22012", "SELECT 1 / 0", "ORA-01476: divisor is equal to zero"},
        {"22007", "SELECT to_date('abc', 'DD/MM/YYYY')", "ORA-01861: literal does not match format string"},
        {"22008", "SELECT to_date('31/02/2026', 'DD/MM/YYYY')",
         "ORA-01847: day of month must be between 1 and last day of month"},
        {"21000", "SELECT (SELECT codigo FROM e)", "ORA-01427: single-row subquery returns more than one row"},
        {"42P01", "SELECT * FROM nao_existe", "ORA-00942: table or view does not exist"},
        {"42P07", "CREATE TABLE e (x integer)", "ORA-00955: name is already used by an existing object"},
        {"42703", "SELECT codig FROM e", "ORA-00904: \"CODIG\": invalid identifier"},
        {"42703", "SELECT e.codig FROM e", "ORA-00904: \"E\".\"CODIG\": invalid identifier"},
        {"42883", "SELECT nao_existe(1)", "ORA-00904: \"NAO_EXISTE\": invalid identifier"},
        {"42883", "SELECT " + schema_ + ".pkg_teste__rotina(1)",
         "ORA-00904: " + q + ".\"PKG_TESTE\".\"ROTINA\": invalid identifier"},
        {"42501", "SELECT * FROM pg_catalog.pg_authid", "ORA-01031: insufficient privileges"},
        {"P0001", "BEGIN falha(); END;", "ORA-20001: Empresa não informada"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sqlstate) + ": " + c.statement);
        // Run first on its own, then inside an open transaction, because the driver must also
        // recover the transaction in the second case. PostgreSQL by itself refuses every further
        // statement after an error until a rollback.
        for (bool inTransaction : {false, true}) {
            if (inTransaction) db->StartTransaction();
            EXPECT_EQ(ErrorOf([&] { Rows(*db, c.statement); }), c.expected);
            if (inTransaction) {
                // The transaction goes on.
                EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM e").AsInteger(), 2);
                // Ends the transaction so that the next case starts outside one again.
                db->Rollback();
            }
        }
    }
}

TEST_F(Errors, ADatabaseThatTheAdministratorMadeReadOnly) {
    // The setting is the session's default for transactions begun from now on, so it covers both
    // the single statement and the explicit transaction below.
    db->ExecNative("SET default_transaction_read_only = on");
    EXPECT_EQ(ErrorOf([&] { db->Execute("DELETE FROM e", {}); }), "ORA-16000: database open for read-only access");
    db->StartTransaction();
    EXPECT_EQ(ErrorOf([&] { db->Execute("DELETE FROM e", {}); }), "ORA-16000: database open for read-only access");
    db->Rollback();
}

TEST_F(Errors, SyntaxErrorsReadInPortuguese) {
    const std::string e = ErrorOf([&] { Rows(*db, "SELECT 1 FROM WHERE"); });
    // The sentence for the user must come first; the server's own text and SQLSTATE may follow
    // only as detail.
    EXPECT_EQ(e.rfind(UserErrorSentence(DatabaseErrorKind::Syntax), 0), 0u) << e;
    EXPECT_NE(e.find("Detalhe técnico: syntax error at or near"), std::string::npos) << e;
    EXPECT_NE(e.find("[42601]"), std::string::npos) << e;
}

// What the server has not, or cannot do now: the system's sentence, the
// server's text and SQLSTATE as detail.
TEST_F(Errors, WhatTheServerHasNotReadsInPortuguese) {
    // The same ROLLBACK TO SAVEPOINT text appears twice because the server answers differently:
    // 25P01 outside a transaction, 3B001 inside one that has no such savepoint. It goes as plain
    // SQL, not through RollbackToSavepoint, which words a missing name in its own way.
    struct Case {
        const char* statement;
        const char* detail;
        bool inTransaction;
    } cases[] = {
        {"DROP INDEX nao_existe", "index \"nao_existe\" does not exist [42704]", false},
        {"CREATE TABLE g (x number)", "type \"number\" does not exist [42704]", false},
        {"ROLLBACK TO SAVEPOINT s", "ROLLBACK TO SAVEPOINT can only be used in transaction blocks [25P01]", false},
        {"ROLLBACK TO SAVEPOINT s", "savepoint \"s\" does not exist [3B001]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        if (c.inTransaction) db->StartTransaction();
        // Compares the whole message, so the line break, the label and the bracketed SQLSTATE are
        // all part of what is fixed here.
        EXPECT_EQ(ErrorOf([&] { Rows(*db, c.statement); }),
                  UserErrorSentence(DatabaseErrorKind::Unavailable) + "\nDetalhe técnico: " + c.detail);
        if (c.inTransaction) db->Rollback();
    }
}

TEST_F(Errors, ALockWaitEndsAfterTheLockTimeout) {
    PostgresOptions o;
    // Short, so that the test spends about 0.2 s on each refused lock. Only b gets it, as b is the
    // one that waits.
    o.lockTimeoutS = 0.2;
    auto a = Open(), b = Open(o);
    a->StartTransaction();
    // EXCLUSIVE conflicts with itself, so b's identical request has to wait for as long as a's
    // transaction is open.
    a->Execute("LOCK TABLE e IN EXCLUSIVE MODE", {});
    EXPECT_EQ(ErrorOf([&] { b->Execute("LOCK TABLE e IN EXCLUSIVE MODE", {}); }),
              "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    // (LOCK TABLE opened b's transaction, as on Oracle)
    EXPECT_TRUE(b->InTransaction());
    // Ends the transaction that LOCK TABLE opened, so the UPDATE below runs as a statement of its
    // own. a's transaction stays open and keeps its locks until the end of the test.
    b->Rollback();
    // A row that another transaction changes: the same.
    a->Execute("UPDATE e SET nome = 'x' WHERE codigo = 1", {});
    EXPECT_EQ(ErrorOf([&] { b->Execute("UPDATE e SET nome = 'y' WHERE codigo = 1", {}); }),
              "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    a->Rollback();
}

TEST_F(Errors, ADeadlockFailsOneOfTheTwo) {
    auto a = Open(), b = Open();
    a->StartTransaction();
    b->StartTransaction();
    // Each transaction takes one row first, a row 1 and b row 2. Each then asks for the other's
    // row, which closes the circle.
    a->Execute("UPDATE e SET nome = 'a' WHERE codigo = 1", {});
    b->Execute("UPDATE e SET nome = 'b' WHERE codigo = 2", {});
    // Whichever of the two the server picks: its statement fails and its
    // transaction, rolled back, lets the other one through.
    std::string ea;
    // A call blocks while it waits for a lock, so a's second update needs its own thread for b's
    // to be sent meanwhile. ErrorOf also matters here: an exception leaving the thread's function
    // would end the whole program.
    std::thread t([&] {
        ea = ErrorOf([&] { a->Execute("UPDATE e SET nome = 'a' WHERE codigo = 2", {}); });
        // Must happen in the thread, before the join. A failed statement undoes only itself, so a
        // would still hold row 1 and b's update in the main thread would go on waiting for it.
        if (!ea.empty()) a->Rollback();
    });
    const std::string eb = ErrorOf([&] { b->Execute("UPDATE e SET nome = 'b' WHERE codigo = 1", {}); });
    if (!eb.empty()) b->Rollback();
    // ea is written by the thread and may be read only after this join.
    t.join();
    const std::string deadlock = "ORA-00060: deadlock detected while waiting for resource";
    EXPECT_TRUE(ea == deadlock || eb == deadlock) << ea << " / " << eb;
    // Together with the check above, exactly one side fails, and with the deadlock text; the
    // other's update goes through.
    EXPECT_TRUE(ea.empty() || eb.empty()) << ea << " / " << eb;
    // The side that got through still has its transaction open; the one that failed has already
    // been rolled back.
    if (a->InTransaction()) a->Rollback();
    if (b->InTransaction()) b->Rollback();
}

} // namespace
