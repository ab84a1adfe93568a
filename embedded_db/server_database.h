#pragma once
// The TALVO database on a PostgreSQL server: building it in an empty database,
// bringing one of an earlier version up to date, and the scripts that the
// driver and an administrator run. The scripts are embedded_db/sql/postgres/,
// the server's twins of the embedded file's steps (same version rows, tables,
// views, sequences and constraint names; the rules as triggers; the routines
// as PL/pgSQL functions, whose header says how they are named and which
// session settings they keep).
//
// Nothing here speaks to a server: the caller hands in a way to run SQL on
// its connection. For example (init-db):
//   conn.Exec("BEGIN");
//   try {
//       InstallServerDatabase([&](const std::string& sql) { conn.Exec(sql); }, QkCompatSql(), true);
//       conn.Exec("COMMIT");
//   } catch (...) { conn.Exec("ROLLBACK"); throw; }
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qk::embedded_db {

// Runs one text of server SQL as it is (no translation, no parameters; it may
// hold several statements and PL/pgSQL bodies) inside the caller's transaction,
// raising on the first error.
using ServerSqlRunner = std::function<void(const std::string& sql)>;

// Builds TALVO in a database that has orafce and nothing of TALVO: the
// compatibility script (the translator's qk schema, given by the caller), the
// administrator's script (see ServerAdministratorScript), every step up to
// kSchemaVersion with its sequences, the routines, the demo data when `demo`
// (with the company's logo), the version rows and the rights of the role
// TALVO_USER (grants_00_talvo.sql). The caller runs it in one transaction
// (BEGIN … COMMIT, ROLLBACK on an exception) and has checked that the database
// is empty and has orafce.
void InstallServerDatabase(const ServerSqlRunner& run, std::string_view compatibilityScript, bool demo);

// What a program of schema `version` built (kBaseSchemaVersion …
// kSchemaVersion), without demo data nor, below kSchemaVersion, the routines
// (those of that time are not kept): the base for checking that an upgrade
// brings an older database up to date.
void InstallServerDatabaseOfVersion(const ServerSqlRunner& run, std::string_view compatibilityScript, int version);

// Brings a server database of schema version `from` (kBaseSchemaVersion …
// kSchemaVersion) up to kSchemaVersion: the steps after `from` with their
// sequences, the routines again, the version rows and the rights of
// TALVO_USER. Same transaction rule.
void UpgradeServerDatabase(const ServerSqlRunner& run, int from);

// The session tables (temporary tables pg_temp.<schema>__<table>, rows kept
// across commits): the driver runs this on every connection, outside any
// transaction.
std::string_view ServerSessionScript();

// The session settings that the server routines keep (their header lists
// them): the driver keeps them across rollbacks, as Oracle keeps package
// state (PostgresConnection::DeclareSessionSetting).
std::vector<std::string> ServerSessionSettings();

// What an administrator runs once, as a superuser, in the database that will
// hold TALVO (postgres/admin_00_superuser.sql): CREATE EXTENSION orafce and
// taking from PUBLIC the rights the program's role must not have. The install
// runs it too, where it changes nothing unless a superuser installs.
std::string ServerAdministratorScript();

// The server's numbered steps, in order (the versions of the embedded steps).
struct ServerStep {
    int version;
    std::string_view script;
};
std::vector<ServerStep> ServerSchemaSteps();

} // namespace qk::embedded_db
