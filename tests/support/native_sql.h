#pragma once
// SQL that a test runs as it is on its own database, for a set-up of its own
// that the system's statements do not make (a table of the test's, a trigger
// that makes a write fail): one text for the embedded file, one for the
// server, both run on the test's connection (in its transaction, if one is
// open). A connection of no driver's (a wrapper) gets the server's text
// through a connection of its own to `address`, committed at once.
//
//   qk::testing::RunNative(*conn_, path_, {"CREATE TABLE T (X NUMBER(5))",      // SQLite
//                                          "CREATE TABLE t (x numeric(5))"});   // PostgreSQL
//   qk::testing::FailingTrigger(*conn_, path_, {"FALHA", "BEFORE UPDATE", "TALVO_MAT.CONTA_CORRENTE_ESTOQUE"},
//                               "falha no livro");
#include <string>

#include "platform/core/format.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "tests/support/test_server.h"

namespace qk::testing {

struct NativeSql {
    std::string sqlite;
    std::string postgres;
};

// `address`: the test's database as "SERVER NAME" names it.
inline void RunNative(qk::db::Connection& c, const std::string& address, const NativeSql& sql) {
    if (auto* arquivo = qk::db::sqlite::AsSqlite(c)) arquivo->ExecNative(sql.sqlite);
    else if (auto* servidor = dynamic_cast<qk::db::postgres::PostgresConnection*>(&c)) servidor->ExecNative(sql.postgres);
    else RunOnServerDatabase(address, sql.postgres);
}

// A trigger of the test's own on a TALVO table.
struct Trigger {
    std::string name;    // "FALHA"
    std::string event;   // "BEFORE UPDATE", "BEFORE UPDATE OF ALTERADO", "BEFORE INSERT"
    std::string table;   // as the system writes it: "TALVO_MAT.CONTA_CORRENTE_ESTOQUE"
    std::string when;    // condition on NEW ("NEW.QUANTIDADE = 666"), or empty
};

// Makes every write that fires the trigger fail with `message` (letters,
// digits and blanks only). Each row fires it, as on the server.
inline void FailingTrigger(qk::db::Connection& c, const std::string& address, const Trigger& t,
                           const std::string& message) {
    std::string sqliteTable = t.table;
    if (size_t dot = sqliteTable.find('.'); dot != std::string::npos) sqliteTable.replace(dot, 1, "__");
    RunNative(c, address,
              {"CREATE TRIGGER " + t.name + " " + t.event + " ON " + sqliteTable +
                   (t.when.empty() ? "" : " WHEN " + t.when) + " BEGIN SELECT RAISE(ABORT, '" + message + "'); END",
               "CREATE OR REPLACE FUNCTION public.qk_teste_falha() RETURNS trigger LANGUAGE plpgsql AS "
               "$$BEGIN RAISE EXCEPTION USING MESSAGE = TG_ARGV[0], ERRCODE = 'P0001'; END$$;"
               "CREATE TRIGGER " + t.name + " " + t.event + " ON " + qk::LowerCase(t.table) + " FOR EACH ROW" +
                   (t.when.empty() ? "" : " WHEN (" + t.when + ")") + " EXECUTE FUNCTION public.qk_teste_falha('" +
                   message + "')"});
}

inline void DropTrigger(qk::db::Connection& c, const std::string& address, const Trigger& t) {
    RunNative(c, address, {"DROP TRIGGER " + t.name, "DROP TRIGGER " + t.name + " ON " + qk::LowerCase(t.table)});
}

} // namespace qk::testing
