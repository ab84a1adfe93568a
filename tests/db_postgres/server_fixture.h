#pragma once
// A connection to the test server (QUIRMAK_TEST_PG, a libpq address) with a
// scratch schema of its own first in the search path, dropped at the end, so
// that tests create their tables without touching anything else in the
// database. Tests skip, saying why, when no server is configured.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/variant.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/postgres/server_names.h"
#include "platform/db/translator/qk_compat.h"
#include "tests/support/query_rows.h"

namespace qk::db::postgres::testing {

inline std::string TestServer() {
    const char* v = std::getenv("QUIRMAK_TEST_PG");
    return v ? v : "";
}

#define QK_NEEDS_SERVER()                                                                                  \
    do {                                                                                                   \
        if (::qk::db::postgres::testing::TestServer().empty())                                                       \
            GTEST_SKIP() << "QUIRMAK_TEST_PG is not set: no PostgreSQL server to test the driver against "  \
                            "(a libpq address, e.g. host=/tmp/cluster dbname=teste user=teste)";            \
    } while (0)

using qk::testing::Row;
using qk::testing::Rows;
using qk::testing::Scalar;

// The text of the error a call raises ("" when it raises none).
template <typename F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Its technical text (for the errors the user reads as a sentence).
template <typename F>
std::string TechnicalErrorOf(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.TechnicalText();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// A number in letters (a schema name of the TALVO kind takes no digits).
inline std::string Letters(unsigned long n) {
    std::string out;
    do {
        out += char('a' + n % 26);
        n /= 26;
    } while (n);
    return out;
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QK_NEEDS_SERVER();
        static std::atomic<int> n{0};
        // talvo_qkt…: a schema of the TALVO kind, so that routines made in it
        // may be registered as the system's (user text may call those).
        schema_ = "talvo_qkt" + Letters(unsigned(::getpid())) + "x" + Letters(unsigned(n++));
        db = Open();
        if (Scalar(*db, "SELECT COUNT(*) FROM pg_extension WHERE extname = 'orafce'").AsInteger() != 1) {
            db.reset();
            GTEST_FAIL() << "the database of QUIRMAK_TEST_PG has no orafce: a superuser must run CREATE EXTENSION orafce there";
        }
        InstallCompatibility(*db);
        db->ExecNative("CREATE SCHEMA " + schema_);
        UseScratch(*db);
    }
    void TearDown() override {
        if (!db) return;
        db.reset();
        try {
            auto admin = PostgresConnection::Open(TestServer());
            admin->ExecNative("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
        } catch (...) {
        }
    }
    std::unique_ptr<PostgresConnection> Open(PostgresOptions o = {}) {
        auto c = PostgresConnection::Open(TestServer(), o);
        if (!schema_.empty() && db) UseScratch(*c);
        return c;
    }
    void UseScratch(PostgresConnection& c) {
        c.ExecNative("SET search_path = " + schema_ + ", talvo, qk, pg_catalog, public");
    }
    // The compatibility schema the translated statements call (once per
    // process; one installation at a time on the server).
    static void InstallCompatibility(PostgresConnection& c) {
        static bool done = false;
        if (done) return;
        c.ExecNative("SELECT pg_advisory_lock(7012345)");
        try {
            c.ExecNative(translator::QkCompatSql());
        } catch (...) {
            c.ExecNative("SELECT pg_advisory_unlock(7012345)");
            throw;
        }
        c.ExecNative("SELECT pg_advisory_unlock(7012345)");
        done = true;
    }
    std::string Schema() const { return postgres::Upper(schema_); }

    std::string schema_;
    std::unique_ptr<PostgresConnection> db;
};

} // namespace qk::db::postgres::testing
