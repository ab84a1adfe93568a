// Session state on the server: kept per connection, not rolled back with the
// transaction, mirrored in Session(); SET ROLE; user text read-only; cancel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/errors.h"
#include "platform/db/error_texts.h"
#include "platform/db/translator/oracle_translator.h"
#include "tests/db_postgres/server_fixture.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::postgres;
using namespace qk::db::translator;
using namespace qk::db::postgres::testing;

namespace {

using qk::db::postgres::Upper;

class Session : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (!db) return;
        // Routines as the TALVO ones keep their state: custom settings written with SET.
        db->ExecNative(R"(
            CREATE FUNCTION set_empresa(v numeric) RETURNS void LANGUAGE plpgsql AS $$
            BEGIN EXECUTE format('SET %s = %L', 'talvo.empresa', v); END $$;
            CREATE FUNCTION set_nls() RETURNS void LANGUAGE plpgsql AS $$
            BEGIN EXECUTE format('SET %s = %L', 'talvo.nls_date_format', 'DD/MM/YYYY'); END $$;
            CREATE FUNCTION get_nls() RETURNS text LANGUAGE sql AS $$
              SELECT current_setting('talvo.nls_date_format', true) $$;
            CREATE FUNCTION get_empresa() RETURNS numeric LANGUAGE sql AS $$
              SELECT nullif(current_setting('talvo.empresa', true), '')::numeric $$;)");
    }
    static void SetUpTestSuite() { PostgresConnection::DeclareSessionSetting("talvo.nls_date_format"); }
    std::string Setting(Connection& c, const std::string& name) {
        return Scalar(c, "SELECT current_setting(:n, true)", {{"n", Variant(name)}}).AsString();
    }
};

TEST_F(Session, StateSetByRoutinesSurvivesRollbackAndRollbackToSavepoint) {
    db->StartTransaction();
    db->Execute("BEGIN set_empresa(7); set_nls(); END;", {});
    db->Rollback();
    EXPECT_EQ(Setting(*db, "talvo.empresa"), "7");
    EXPECT_EQ(Setting(*db, "talvo.nls_date_format"), "DD/MM/YYYY");
    EXPECT_EQ(db->Session().company, 7);
    EXPECT_EQ(db->Session().vars["NLS_DATE_FORMAT"], "DD/MM/YYYY");

    db->StartTransaction();
    db->Savepoint("S");
    db->Execute("BEGIN set_empresa(8); END;", {});
    db->RollbackToSavepoint("S");
    EXPECT_EQ(Setting(*db, "talvo.empresa"), "8");
    db->Execute("BEGIN set_empresa(9); END;", {});
    db->Rollback();
    EXPECT_EQ(Scalar(*db, "SELECT get_empresa()").AsFloat(), 9);
    EXPECT_EQ(db->Session().company, 9);
}

TEST_F(Session, NamesThatTheRoutinesOfTheTalvoSchemasUseAreKeptWithoutBeingDeclared) {
    const std::string schema = "talvo_" + schema_;
    db->ExecNative("CREATE SCHEMA " + schema + "; CREATE FUNCTION " + schema +
                   ".set_programa(v integer) RETURNS void LANGUAGE plpgsql AS $$"
                   " BEGIN EXECUTE format('SET %s = %L', 'talvo.pkg_teste.programa', v); END $$");
    auto c = Open();
    c->StartTransaction();
    c->Execute("BEGIN " + schema + ".set_programa(4); END;", {});
    c->Rollback();
    db->ExecNative("DROP SCHEMA " + schema + " CASCADE");
    EXPECT_EQ(Setting(*c, "talvo.pkg_teste.programa"), "4");
    EXPECT_EQ(c->Session().vars["PKG_TESTE.PROGRAMA"], "4");
}

TEST_F(Session, WhatTheCallerSetsInSessionReachesTheServerAndSurvivesRollback) {
    db->Session().company = 3;
    db->Session().vars["PKG_TALVO.PROGRAMA"] = "12";
    db->Session().user = "JOAO";
    EXPECT_EQ(Scalar(*db, "SELECT get_empresa()").AsFloat(), 3);
    EXPECT_EQ(Setting(*db, "talvo.pkg_talvo.programa"), "12");
    EXPECT_EQ(Setting(*db, "talvo.user"), "JOAO");

    db->StartTransaction();
    db->Session().company = 4;
    db->Execute("SELECT 1", {});
    db->Rollback();
    EXPECT_EQ(db->Session().company, 4);
    EXPECT_EQ(Setting(*db, "talvo.empresa"), "4");

    // Another connection has its own session.
    auto other = Open();
    EXPECT_EQ(other->Session().company, 0);
    EXPECT_EQ(Setting(*other, "talvo.empresa"), "");
}

TEST_F(Session, AFailedStatementKeepsTheStateBeforeIt) {
    db->StartTransaction();
    db->Execute("BEGIN set_empresa(5); END;", {});
    EXPECT_NE(ErrorOf([&] { db->Execute("BEGIN set_empresa(6); SELECT 1 / 0; END;", {}); }), "");
    db->Commit();
    EXPECT_EQ(db->Session().company, 5);
}

TEST_F(Session, SessionTablesFromTheOpenHookKeepTheirRowsPerConnection) {
    PostgresConnection::AddOpenHook([](PostgresConnection& c) {
        c.ExecNative("CREATE TEMP TABLE IF NOT EXISTS talvo__talvo_session (name text NOT NULL, c_value text) "
                     "ON COMMIT PRESERVE ROWS");
    });
    auto a = Open(), b = Open();
    PostgresConnection::ClearOpenHooks();
    a->Execute("INSERT INTO pg_temp.talvo__talvo_session VALUES ('*BDE*X', 'a')", {});
    EXPECT_EQ(Scalar(*a, "SELECT COUNT(*) FROM pg_temp.talvo__talvo_session").AsInteger(), 1);
    EXPECT_EQ(Scalar(*b, "SELECT COUNT(*) FROM pg_temp.talvo__talvo_session").AsInteger(), 0);
    // Its rows roll back with the transaction, as a global temporary table's.
    a->StartTransaction();
    a->Execute("DELETE FROM pg_temp.talvo__talvo_session", {});
    a->Rollback();
    EXPECT_EQ(Scalar(*a, "SELECT COUNT(*) FROM pg_temp.talvo__talvo_session").AsInteger(), 1);
}

TEST_F(Session, SetRoleBecomesTheServersSetRoleWithoutThePassword) {
    const std::string me = Scalar(*db, "SELECT session_user").AsString();
    db->Execute("SET ROLE " + me + " IDENTIFIED BY segredo123", {});
    EXPECT_EQ(db->Session().role, Upper(me));
    EXPECT_EQ(Setting(*db, "talvo.role"), Upper(me));
    EXPECT_EQ(Scalar(*db, "SELECT current_setting('role')").AsString(), me);
    // The text sent to the server carries no password.
    auto tr = db->Translate("SET ROLE " + me + " IDENTIFIED BY segredo123");
    for (const auto& s : tr->statements) EXPECT_EQ(s.find("segredo123"), std::string::npos) << s;
    // Nor is the text (with its password) kept in the translation cache.
    const uint64_t made = db->TranslationCount();
    db->Translate("SET ROLE " + me + " IDENTIFIED BY segredo123");
    EXPECT_EQ(db->TranslationCount(), made + 1);
    // A role the login is not a member of, or that does not exist: refused by the server.
    EXPECT_EQ(ErrorOf([&] { db->Execute("SET ROLE pg_write_server_files IDENTIFIED BY x", {}); }),
              "ORA-01924: role 'PG_WRITE_SERVER_FILES' not granted or does not exist");
    EXPECT_EQ(ErrorOf([&] { db->Execute("SET ROLE qk_papel_que_nao_existe IDENTIFIED BY x", {}); }),
              "ORA-01924: role 'QK_PAPEL_QUE_NAO_EXISTE' not granted or does not exist");
    EXPECT_EQ(db->Session().role, Upper(me));
    // A role set inside a transaction stays after its rollback, as Oracle's.
    db->StartTransaction();
    db->Execute("SET ROLE NONE", {});
    db->Rollback();
    EXPECT_EQ(Scalar(*db, "SELECT current_setting('role')").AsString(), "none");
    EXPECT_EQ(db->Session().role, "NONE");
}

// ------------------------------------------------------------------ user text

class UserText : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        if (!db) return;
        db->ExecNative(R"(
            CREATE TABLE lista (x integer);
            INSERT INTO lista SELECT g FROM generate_series(1, 10) g;
            CREATE FUNCTION grava() RETURNS integer LANGUAGE plpgsql AS $$
            BEGIN INSERT INTO lista VALUES (99); RETURN 1; END $$;
            CREATE FUNCTION muda_empresa() RETURNS integer LANGUAGE plpgsql AS $$
            BEGIN
              IF current_setting('transaction_read_only') = 'on' THEN
                RAISE EXCEPTION USING MESSAGE = 'ORA-14551: cannot perform a DML operation inside a query', ERRCODE = 'P0001';
              END IF;
              EXECUTE format('SET %s = %L', 'talvo.empresa', '77');
              RETURN 1;
            END $$;
            CREATE FUNCTION muda_sem_checar() RETURNS integer LANGUAGE plpgsql AS $$
            BEGIN EXECUTE format('SET %s = %L', 'talvo.empresa', '55'); RETURN 1; END $$;)");
        // Routines of the system's kind: user text may call them.
        for (const char* r : {"GRAVA", "MUDA_EMPRESA", "MUDA_SEM_CHECAR"}) RoutineRegistry::Register(Schema() + "." + r);
    }
    int Count() { return int(Scalar(*db, "SELECT COUNT(*) FROM lista").AsInteger()); }
    std::string Call(const char* routine) { return Schema() + "." + routine + "()"; }
};

TEST_F(UserText, ReadsInBatchesLikeAnyQuery) {
    PostgresOptions o;
    o.fetchRows = 3;
    auto c = Open(o);
    auto cur = c->QueryReadOnly("SELECT x FROM lista WHERE x > :m ORDER BY x", {{"m", Variant(2)}});
    int n = 0, sum = 0;
    while (cur->Next()) {
        ++n;
        sum += int(cur->Value(0).AsInteger());
    }
    EXPECT_EQ(n, 8);
    EXPECT_EQ(sum, 52);   // 3 + 4 + … + 10 = 55 - 3
}

TEST_F(UserText, NothingItRunsChangesDataOrSession) {
    const std::string refused = "ORA-14551: cannot perform a DML operation inside a query";
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "inside a transaction" : "outside a transaction");
        if (inTransaction) {
            db->StartTransaction();
            db->Execute("INSERT INTO lista VALUES (11)", {});
        }
        const int before = Count();
        EXPECT_EQ(ErrorOf([&] { Rows(*db, "SELECT " + Call("GRAVA") + " FROM lista"); }), "");   // a normal query may
        EXPECT_EQ(Count(), 2 * before);   // one row 99 per row read
        db->Execute("DELETE FROM lista WHERE x = 99", {});
        // A write anywhere in user text: refused, nothing written.
        EXPECT_EQ(ErrorOf([&] { auto c = db->QueryReadOnly("SELECT " + Call("GRAVA") + " FROM lista", {}); while (c->Next()) {} }), refused);
        EXPECT_EQ(Count(), before);
        // A routine that changes the session refuses (it sees the read-only state).
        EXPECT_EQ(ErrorOf([&] { auto c = db->QueryReadOnly("SELECT " + Call("MUDA_EMPRESA") + " FROM lista", {}); while (c->Next()) {} }), refused);
        // A routine that changes a setting without asking: undone after the fetch.
        EXPECT_EQ(ErrorOf([&] { auto c = db->QueryReadOnly("SELECT " + Call("MUDA_SEM_CHECAR") + " FROM lista", {}); while (c->Next()) {} }), "");
        EXPECT_EQ(Setting(*db, "talvo.empresa"), "");
        // Statements that are not one query: refused before they run.
        EXPECT_EQ(ErrorOf([&] { db->QueryReadOnly("DELETE FROM lista", {}); }), refused);
        EXPECT_EQ(ErrorOf([&] { db->QueryReadOnly("WITH d AS (DELETE FROM lista RETURNING x) SELECT x FROM d", {}); }), refused);
        EXPECT_EQ(Count(), before);
        // The transaction goes on, writable, with what it wrote before.
        if (inTransaction) {
            db->Execute("INSERT INTO lista VALUES (12)", {});
            EXPECT_EQ(Count(), before + 1);
            db->Rollback();
            EXPECT_EQ(Count(), 10);
        }
    }
}

TEST_F(UserText, AQueryPastTheTimeLimitIsStoppedAndTheConnectionGoesOn) {
    PostgresOptions o;
    o.userTextTimeoutS = 0.2;
    auto c = Open(o);
    c->Execute("INSERT INTO lista SELECT g FROM generate_series(11, 2000) g", {});
    // 2000³ rows to count: far longer than the limit.
    const std::string e = ErrorOf([&] { auto cur = c->QueryReadOnly("SELECT COUNT(*) FROM lista a, lista b, lista c", {}); cur->Next(); });
    EXPECT_EQ(e.rfind("A consulta passou do tempo limite de 0.2 s e foi interrompida", 0), 0u) << e;
    // (not taken for a cancel the user asked for, which screens pass over in silence)
    EXPECT_EQ(TechnicalErrorOf([&] { auto cur = c->QueryReadOnly("SELECT COUNT(*) FROM lista a, lista b, lista c", {}); cur->Next(); })
                  .find("ORA-01013"),
              std::string::npos);
    EXPECT_EQ(Scalar(*c, "SELECT COUNT(*) FROM lista").AsInteger(), 2000);
    // The limit is the user text's alone.
    EXPECT_EQ(Scalar(*c, "SELECT current_setting('statement_timeout')").AsString(), "0");
}

// ------------------------------------------------------------------ cancel

// Cancels from another thread until the call on this one returns: the cancel
// reaches the server only while the statement runs.
template <typename F>
std::string CancelledError(PostgresConnection& c, F&& f) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread t([&] {
        std::unique_lock<std::mutex> lock(m);
        while (!done) {
            c.Cancel();
            cv.wait_for(lock, std::chrono::milliseconds(20));
        }
    });
    const std::string e = TechnicalErrorOf(f);
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    t.join();
    return e;
}

TEST_F(Session, CancelFromAnotherThreadStopsTheStatementAndTheConnectionGoesOn) {
    const std::string cancelled = kCancelledText;   // the technical text, under the system's sentence
    EXPECT_EQ(CancelledError(*db, [&] { db->Execute("SELECT pg_sleep(60)", {}); }), cancelled);
    EXPECT_EQ(Scalar(*db, "SELECT 1").AsInteger(), 1);
    // Inside a transaction: the statement alone is undone.
    db->ExecNative("CREATE TABLE c (x integer)");
    db->StartTransaction();
    db->Execute("INSERT INTO c VALUES (1)", {});
    EXPECT_EQ(CancelledError(*db, [&] { Rows(*db, "SELECT pg_sleep(60)"); }), cancelled);
    db->Execute("INSERT INTO c VALUES (2)", {});
    db->Commit();
    EXPECT_EQ(Scalar(*db, "SELECT SUM(x) FROM c").AsInteger(), 3);
    // Nothing running: nothing happens.
    db->Cancel();
    EXPECT_EQ(Scalar(*db, "SELECT 2").AsInteger(), 2);
}

} // namespace
