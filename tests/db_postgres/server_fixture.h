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

#include "platform/core/variant.h"
#include "platform/db/postgres/postgres_connection.h"

namespace qk::db::testing {

inline std::string TestServer() {
    const char* v = std::getenv("QUIRMAK_TEST_PG");
    return v ? v : "";
}

#define QK_NEEDS_SERVER()                                                                                  \
    do {                                                                                                   \
        if (::qk::db::testing::TestServer().empty())                                                       \
            GTEST_SKIP() << "QUIRMAK_TEST_PG is not set: no PostgreSQL server to test the driver against "  \
                            "(a libpq address, e.g. host=/tmp/cluster dbname=teste user=teste)";            \
    } while (0)

using Row = std::vector<Variant>;

inline std::vector<Row> Rows(Connection& c, const std::string& sql, const ParamValues& p = {}) {
    auto cur = c.Query(sql, p);
    std::vector<Row> out;
    while (cur->Next()) {
        Row r;
        for (size_t i = 0; i < cur->Columns().size(); ++i) r.push_back(cur->Value(i));
        out.push_back(std::move(r));
    }
    return out;
}

inline Variant Scalar(Connection& c, const std::string& sql, const ParamValues& p = {}) {
    auto rows = Rows(c, sql, p);
    if (rows.empty() || rows[0].empty()) return Variant();
    return rows[0][0];
}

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

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QK_NEEDS_SERVER();
        static std::atomic<int> n{0};
        schema_ = "qk_teste_" + std::to_string(::getpid()) + "_" + std::to_string(n++);
        db = Open();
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

    std::string schema_;
    std::unique_ptr<PostgresConnection> db;
};

} // namespace qk::db::testing
