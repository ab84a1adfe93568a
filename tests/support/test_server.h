#pragma once
// Where the database-facing tests run: on the embedded file (the default) or,
// when the environment variable QUIRMAK_TEST_PG names a PostgreSQL server, on
// a database of its own for each test, cloned from a template that
// scripts/test.sh builds before the tests start (scripts/pg-test-cluster.sh).
//
// QUIRMAK_TEST_PG is a libpq connection string (key=value or URI) of a
// maintenance database on that server, for a role that may create databases,
// e.g. "host=/tmp/quirmak-pg.x/sock dbname=postgres user=quirmak"; the
// password, if any, comes from libpq's password file (PGPASSFILE).
//
//   if (qk::testing::OnServer()) {
//       qk::testing::ServerDatabaseClone db;        // CREATE DATABASE … TEMPLATE quirmak_template
//       auto c = OpenConnection({"SERVER NAME=" + db.Address()}, "");
//   }                                               // DROP DATABASE … WITH (FORCE)
//
// A test whose subject exists only on the embedded file (its files, locks,
// write-ahead log, native SQLite) says so, and is skipped on the server:
//
//   QK_EMBEDDED_ONLY("the side file's locks");
#include <gtest/gtest.h>

#include <string>

namespace qk::testing {

// The templates that scripts/pg-test-cluster.sh builds. A template cannot be
// cloned while anyone is connected to it, so nothing connects to them: the
// script marks them as not accepting connections once built.
inline constexpr const char* kTalvoTemplate = "quirmak_template";   // TALVO with the demo data (quirmak-host init-db)
inline constexpr const char* kOrafceTemplate = "quirmak_orafce";    // empty, with orafce as an administrator leaves it

// The maintenance connection string of QUIRMAK_TEST_PG, or "" on the embedded file.
std::string TestServer();
inline bool OnServer() { return !TestServer().empty(); }

// `address` (a libpq connection string, key=value or URI) with the database
// `dbname` instead of its own, as a key=value string.
std::string WithDatabase(const std::string& address, const std::string& dbname);

// Runs server SQL (as it is: several statements, no parameters) on the
// database at `address` through a connection of its own, committed at once;
// raises std::runtime_error with the server's message when it fails.
void RunOnServerDatabase(const std::string& address, const std::string& sql);
// The same on the maintenance database.
inline void RunOnMaintenanceDatabase(const std::string& sql) { RunOnServerDatabase(TestServer(), sql); }

// A database of the test's own on the test server, dropped (with any
// connection still open on it) when the object goes.
class ServerDatabaseClone {
public:
    // From one of the templates above, or "template0" for a database with nothing.
    explicit ServerDatabaseClone(const std::string& templateName = kTalvoTemplate);
    ~ServerDatabaseClone();
    ServerDatabaseClone(const ServerDatabaseClone&) = delete;
    ServerDatabaseClone& operator=(const ServerDatabaseClone&) = delete;

    const std::string& Name() const { return name_; }
    // The connection string of the clone: what "SERVER NAME" takes.
    const std::string& Address() const { return address_; }

private:
    std::string name_;
    std::string address_;
};

} // namespace qk::testing

// Skips the rest of the test on the server, naming what only the embedded file has.
#define QK_EMBEDDED_ONLY(reason)                                                        \
    do {                                                                                \
        if (::qk::testing::OnServer()) GTEST_SKIP() << "só no banco embutido: " << reason; \
    } while (0)
