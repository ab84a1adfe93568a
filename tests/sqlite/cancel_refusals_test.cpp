// The SQLite driver: cancelling a running statement from another thread,
// refusing what only SQLite has while its own set-up keeps using it, and
// refusing a text that is no number in a number column.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

#include "platform/core/errors.h"
#include "platform/db/error_texts.h"
#include "platform/db/sqlite/oracle_errors.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace qk::db::sqlite {
namespace {

// Rows 1..n without a table.
std::string Generated(const char* n) {
    return std::string("WITH RECURSIVE N(I) AS (SELECT 1 FROM DUAL UNION ALL SELECT I + 1 FROM N WHERE I < ") + n +
           ") ";
}

// A statement that would run for hours stops when another thread cancels it;
// a cursor read half-way before is not touched, and the connection goes on.
TEST(Cancel, StopsTheRunningStatementOnly) {
    auto c = SqliteConnection::Open(":memory:");
    c->ExecNative("CREATE TABLE T(X NUMBER); INSERT INTO T VALUES (1), (2), (3)");
    auto halfRead = c->Query("SELECT X FROM T ORDER BY X", {});
    ASSERT_TRUE(halfRead->Next());

    std::atomic<bool> stop{false};
    std::thread canceller([&] {
        // Until the statement has stopped: a cancel while nothing runs does nothing.
        while (!stop) c->Cancel();
    });
    try {
        auto cur = c->Query(Generated("1000000000000") + "SELECT count(*) FROM N", {});
        cur->Next();
        ADD_FAILURE() << "not cancelled";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(IsCancellation(e)) << e.what();
        EXPECT_EQ(e.TechnicalText(), kCancelledText);
        EXPECT_EQ(std::string(e.what()), "A operação foi cancelada pelo usuário.\nDetalhe técnico: " +
                                             std::string(kCancelledText));
    }
    stop = true;
    canceller.join();

    ASSERT_TRUE(halfRead->Next());
    EXPECT_DOUBLE_EQ(halfRead->Value(0).AsFloat(), 2);
    auto again = c->Query(Generated("1000") + "SELECT count(*) FROM N", {});
    ASSERT_TRUE(again->Next());
    EXPECT_DOUBLE_EQ(again->Value(0).AsFloat(), 1000);
}

TEST(Cancel, WhileNothingRunsStopsNothingLater) {
    auto c = SqliteConnection::Open(":memory:");
    c->Cancel();
    auto cur = c->Query(Generated("100000") + "SELECT count(*) FROM N", {});
    ASSERT_TRUE(cur->Next());
    EXPECT_DOUBLE_EQ(cur->Value(0).AsFloat(), 100000);
    EXPECT_EQ(c->Execute("CREATE TABLE T(X NUMBER)", {}), 0);
}

// What only SQLite has is refused in statements of the Oracle dialect, even
// once extension loading is switched on; the driver and embedded_db still run
// their own PRAGMAs and the side file stays attached.
TEST(SqliteOnly, RefusedInTheDialectKeptForTheDriver) {
    auto c = SqliteConnection::Open(":memory:");
    sqlite3_enable_load_extension(c->Handle(), 1);
    const char* refused[] = {
        "PRAGMA foreign_keys = OFF",
        "ATTACH DATABASE ':memory:' AS OUTRO",
        "DETACH DATABASE side",
        "select load_extension('libm.so.6') from dual",
        "VACUUM",
        "REINDEX",
        "ANALYZE",
        "select NAME from sqlite_master",
        "select NAME from pragma_table_info('DUAL')",
        "select sqlite_version() from dual",
        // SQLite's transaction commands and conflict clauses
        "SAVEPOINT S",
        "RELEASE S",
        "END",
        "/* x */ end transaction",
        "REPLACE INTO side.S (X) VALUES (1)",
        "INSERT OR REPLACE INTO side.S (X) VALUES (1)",
        "insert\n  or ignore into side.S (X) VALUES (1)",
        "UPDATE OR IGNORE side.S SET X = 2",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        for (int kind = 0; kind < 2; ++kind) {
            try {
                if (kind == 0) c->Execute(sql, {});
                else c->Query(sql, {})->Next();
                ADD_FAILURE() << "ran";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(std::string(e.what()).rfind(UserErrorSentence(DatabaseErrorKind::NotAllowed), 0), 0u)
                    << e.what();
            }
        }
    }
    // No transaction was left open by a refused SAVEPOINT.
    EXPECT_EQ(sqlite3_get_autocommit(c->Handle()), 1);
    // Foreign keys still on, side still attached: nothing of the refused ran.
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(c->Handle(), "PRAGMA foreign_keys", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    c->ExecNative("CREATE TABLE side.S(X NUMBER)");
    EXPECT_EQ(c->Execute("INSERT INTO S (X) VALUES (1)", {}), 1);
    // An INSERT or UPDATE whose first name is OR is another matter.
    c->ExecNative("CREATE TABLE side.\"OR\"(X NUMBER)");
    EXPECT_EQ(c->Execute("UPDATE \"OR\" SET X = 1", {}), 0);
}

// What SQLite's engine says in English of a name, a transaction or a
// savepoint reads as the server's text, or as the system's sentence with
// SQLite's text as detail.
TEST(SqliteOnly, EngineRefusalsReadAsTheServers) {
    auto c = SqliteConnection::Open(":memory:");
    c->ExecNative("CREATE TABLE T(X NUMBER); CREATE INDEX I_T ON T(X)");
    struct Case {
        const char* sql;
        std::string expected;   // what() of the error
    } cases[] = {
        {"CREATE TABLE T (Y NUMBER)", "ORA-00955: name is already used by an existing object"},
        {"CREATE INDEX I_T ON T (X)", "ORA-00955: name is already used by an existing object"},
        {"DROP INDEX NAO_EXISTE",
         UserErrorSentence(DatabaseErrorKind::Unavailable) + "\nDetalhe técnico: no such index: NAO_EXISTE"},
        {"ROLLBACK TO S", UserErrorSentence(DatabaseErrorKind::Unavailable) + "\nDetalhe técnico: no such savepoint: S"},
        {"DROP VIEW NAO_EXISTE",
         UserErrorSentence(DatabaseErrorKind::Unavailable) + "\nDetalhe técnico: no such view: NAO_EXISTE"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        try {
            c->Execute(k.sql, {});
            ADD_FAILURE() << "ran";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(std::string(e.what()), k.expected);
        }
    }
}

// A server routine whose own statement fails hands its caller only SQLite's
// text for the failure: the caller's error is the same as if its own
// statement had met it (the user's sentence, the server's text).
TEST(RoutineFailures, ReadAsTheirOwnKind) {
    auto c = SqliteConnection::Open(":memory:");
    // A routine that fails as its inner statement did, with SQLite's text for `code`.
    ASSERT_EQ(sqlite3_create_function_v2(
                  c->Handle(), "QK_TESTE_FALHA", 1, SQLITE_UTF8, nullptr,
                  [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                      sqlite3_result_error(ctx, sqlite3_errstr(sqlite3_value_int(argv[0])), -1);
                  },
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    struct Case {
        int code;
        const char* message;   // what() of the caller's error
    };
    const std::string full = UserErrorText(DatabaseErrorKind::DiskFull, "database or disk is full");
    const std::string io = UserErrorText(DatabaseErrorKind::IoError, "disk I/O error");
    const std::string damaged = UserErrorText(DatabaseErrorKind::Damaged, "database disk image is malformed");
    const std::string notDb = UserErrorText(DatabaseErrorKind::Damaged, "file is not a database");
    const std::string busy = UserErrorText(DatabaseErrorKind::Busy, "database is locked");
    const std::string memory = UserErrorText(DatabaseErrorKind::OutOfMemory, "out of memory");
    const std::string cancelled = UserErrorText(DatabaseErrorKind::Cancelled, kCancelledText);
    const Case cases[] = {
        {SQLITE_FULL, full.c_str()},
        {SQLITE_IOERR, io.c_str()},
        {SQLITE_CORRUPT, damaged.c_str()},
        {SQLITE_NOTADB, notDb.c_str()},
        {SQLITE_BUSY, busy.c_str()},
        {SQLITE_NOMEM, memory.c_str()},
        {SQLITE_INTERRUPT, cancelled.c_str()},
        {SQLITE_READONLY, "ORA-16000: database open for read-only access"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(sqlite3_errstr(k.code));
        try {
            c->Query("select QK_TESTE_FALHA(" + std::to_string(k.code) + ") from dual", {})->Next();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(std::string(e.what()), k.message);
        }
    }
}

// A number column takes numbers and texts that read as numbers ('' is NULL);
// any other text is refused as the server refuses it, on insert and update.
TEST(NumberColumns, RefuseTextThatIsNoNumber) {
    auto c = SqliteConnection::Open(":memory:");
    c->ExecNative("CREATE TABLE TALVO_MAT__T(ID NUMBER(10) PRIMARY KEY, QTD NUMBER, PRECO NUMBER(10,2), "
                  "N INTEGER, NOME VARCHAR2(10))");
    InstallColumnRules(*c);
    struct Case {
        const char* values;
        bool refused;
    } cases[] = {
        {"1, 2, 3.5, 4, 'a'", false},
        {"2, '12', ' 3.25 ', '7', 'b'", false},   // texts that read as numbers
        {"3, '', NULL, NULL, 'c'", false},         // '' is NULL
        {"'abc', 1, 1, 1, 'x'", true},
        {"4, 'x1', 1, 1, 'x'", true},
        {"5, 1, '1,5', 1, 'x'", true},
        {"6, 1, 1, 'dez', 'x'", true},
        {"7, 1, '99999999999', 1, 'x'", true},     // a number beyond NUMBER(10,2): ORA-01438
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.values);
        const std::string sql = std::string("INSERT INTO TALVO_MAT.T (ID, QTD, PRECO, N, NOME) VALUES (") + k.values + ")";
        if (!k.refused) {
            EXPECT_EQ(c->Execute(sql, {}), 1);
            continue;
        }
        try {
            c->Execute(sql, {});
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError& e) {
            const bool precision = std::string(k.values).find("99999999999") != std::string::npos;
            EXPECT_STREQ(e.what(), precision ? "ORA-01438: value larger than specified precision allowed for this column"
                                             : "ORA-01722: invalid number");
        }
    }
    EXPECT_THROW(c->Execute("UPDATE TALVO_MAT.T SET QTD = 'muito' WHERE ID = 1", {}), EDatabaseError);
    auto cur = c->Query("SELECT QTD + PRECO FROM TALVO_MAT.T WHERE ID = 2", {});
    ASSERT_TRUE(cur->Next());
    EXPECT_DOUBLE_EQ(cur->Value(0).AsFloat(), 15.25);   // 12 + 3.25
}

} // namespace
} // namespace qk::db::sqlite
