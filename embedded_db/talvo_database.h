#pragma once
// The TALVO database on SQLite: creating a database with demo data, opening one
// (with its schema-version check), the server routines that the system calls
// from SQL, and the connection factory that opens a database from BDE-style
// connection parameters.
//
// Files of a database at PATH: PATH (main), PATH.side (the integration tables,
// attached as `side`) and PATH.seq (the sequence store).
//
// Session state lives per connection: the company, user, role and language
// parameters in Connection::Session(); the session tables TALVO.TALVO_SESSION
// and TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO are temporary tables of the
// connection, so every session sees only its own rows.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "platform/core/datetime.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace qk::embedded_db {

// Version of the schema that this program reads and writes. A file of an
// earlier version (from kBaseSchemaVersion on) is brought up to date when it
// is opened; a file of any other version is refused.
constexpr int kSchemaVersion = 16;
// The version that the main_ and side_ scripts make; the numbered steps
// (embedded_db/sql/step_NN_*.sql) take a database on from there.
constexpr int kBaseSchemaVersion = 2;

// A numbered schema step: SQLite statements that bring a database to `version`.
struct SchemaStep {
    int version;
    std::string_view script;
};
// The program's steps, in order.
std::vector<SchemaStep> SchemaSteps();
// Runs the steps after version `from` (in the caller's transaction) and then
// writes the column rules (sizes and precisions, see
// platform/db/sqlite/oracle_errors.h) for every table, those of the steps too.
// Records no version.
void ApplySchemaSteps(db::sqlite::SqliteConnection& connection, int from, const std::vector<SchemaStep>& steps);

// Demo data of a new database.
constexpr int kDemoCompany = 1;
inline constexpr const char* kDemoCompanyName = "TALVO ALIMENTOS LTDA";
inline constexpr const char* kDemoUser = "DEMO";

// Told, in Portuguese, each step of long work as it starts ("Aplicando a
// etapa 4 de 12 do esquema...").
using Progress = std::function<void(const std::string& step)>;

// Creates a new database at `path` (and its side file and sequence store) with
// the schema and the demo data. Refuses, with qk::Exception, to touch a path
// where any of the three files already exists. On failure nothing is left behind.
//
// The database is built under temporary names (PATH + kSufixoCriacao, with
// its own .side and .seq) and moved into place only when complete: the side
// file and the sequence store first, the main file last, so a database exists
// at `path` only once all of it is there. What an interrupted creation left
// (the temporary files and, when it was moving them, the side and sequence
// files already moved beside no main file) is removed by the next one. A lock
// file (PATH + kSufixoCriacao + ".lock") keeps two creations of one path apart.
inline constexpr const char* kSufixoCriacao = ".criando";
void CreateDemoDatabase(const std::string& path, const Progress& progress = {});
// Creates what a program of schema `version` made (no demo data): the base for
// checking that opening brings an older database up to date.
void CreateDatabaseOfVersion(const std::string& path, int version);

// Opens the database at `path`, checks its schema version (main and side
// file), applies the missing steps to a file of an earlier version (in one
// transaction) and returns the connection, with the server routines installed
// and the default server clock offset applied. Raises qk::EDatabaseError with
// a Portuguese text naming the file (and both versions when they differ) when
// the path is a folder, the file or its side file or sequence store is
// missing or damaged, is not a TALVO database, has a version this program
// cannot use, or cannot be brought up to date. A file that is not part of a
// TALVO database (another program's SQLite file, an empty file) is refused
// before anything writes to it: the three files are first read with
// connections that cannot write.
std::unique_ptr<db::sqlite::SqliteConnection> OpenTalvoDatabase(const std::string& path);

// Opens the TALVO database that a "SERVER NAME" names: a file path opens the
// embedded file (OpenTalvoDatabase); a server's address (a postgresql:// or
// postgres:// URI, or a libpq key=value string such as "host=… dbname=…")
// opens the database on the server. `password` is the connection's PASSWORD
// parameter (empty: the server's own means, such as libpq's password file).
std::unique_ptr<db::Connection> OpenTalvoConnection(const std::string& serverName, const std::string& password = {});

// A private in-memory database with the schema and the demo data, for tests
// that need one connection only (main, side file and sequences all in memory).
std::unique_ptr<db::sqlite::SqliteConnection> OpenDemoDatabaseInMemory();

// Installs, once per process, the open hook that gives every SQLite connection
// the server routines and the session tables. OpenTalvoDatabase calls it.
void InstallServerRoutines();
// Installs the routines and session tables on one connection (what the open
// hook does), and tells whether a connection has them.
void InstallServerRoutinesOn(db::sqlite::SqliteConnection& connection);
bool ServerRoutinesInstalledOn(db::Connection& connection);

// Installs the connection factory (qk::db::SetConnectionFactory): "SERVER NAME"
// names the database (OpenTalvoConnection), "USER NAME" the session user
// (upper-cased), PASSWORD the server's password. `setting` reads the
// connection settings of a server (time limits; see PostgresOptionsFromSettings)
// from then on; without it, the ones given before (or the defaults) stay.
using SettingReader = std::function<std::string(const std::string& key)>;
void InstallConnectionFactory(SettingReader setting = {});

// Offset, in days, of the server clock (SYSDATE) from the local clock for
// every connection opened from now on by OpenTalvoDatabase. 0 at start.
void SetDefaultServerClockOffset(double days);
double DefaultServerClockOffset();

// Stores a user's rights on a screen (programa 0: every screen without a row
// of its own), as get_NO_INSERT / get_NO_UPDATE / get_NO_DELETE answer them:
// 1 denied, 0 or null (nullopt) allowed. Replaces the row there was.
void GravaDireitos(db::Connection& connection, const std::string& usuario, int programa,
                   std::optional<int> noInsert, std::optional<int> noUpdate, std::optional<int> noDelete);
// The screen whose rights the session reads is set with
// "BEGIN TALVO.PKG_TALVO.SET_PROGRAMA(:programa); END;" (0 at the start).

// The connection's session number, given at open (unique in the process).
int64_t SessionId(db::Connection& connection);

// An accounting inconsistency found by the online accounting. The accounting
// keeps them in the session (they survive the rollback of the failed
// accounting) until grava_inconsistencia writes them to the table and
// zera_inconsistencia forgets them. On the server they are the session setting
// talvo.pkg_inconsistencia_contabil.pendentes (a JSON array), which the driver
// keeps in Session().vars["PKG_INCONSISTENCIA_CONTABIL.PENDENTES"].
struct Inconsistencia {
    double codigoEmpresa = 0;   // 0: the session's company
    TDateTime data = 0;
    double chave = 0;
    std::string especie;
    std::string documento;
    std::string descricaoErro;
};
void RegistraInconsistencia(db::Connection& connection, const Inconsistencia& inconsistencia);
size_t InconsistenciasPendentes(db::Connection& connection);

// The Oracle names of the session tables (TALVO.TALVO_SESSION, ...), as the
// session scripts create them; registered with the translator with the routines.
std::vector<std::string> SessionTableNames();

// The Oracle names of the server routines installed, in registration order.
std::vector<std::string> ServerRoutineNames();
// The server routines with their number of arguments (a name may come twice,
// with different numbers) and whether they change the session or the data
// (refused while a user's text runs).
struct ServerRoutine {
    std::string oracleName;
    int arguments;
    bool changesState;
};
std::vector<ServerRoutine> ServerRoutineList();

} // namespace qk::embedded_db
