#pragma once
// PostgreSQL driver: a Connection that speaks the Oracle dialect to a
// PostgreSQL 15 server (with orafce) through libpq.
//
//   PostgresOptions o = PostgresOptionsFromSettings(frame::Setting);
//   o.password = params.Values("PASSWORD");
//   auto c = PostgresConnection::Open("postgresql://talvo@db.firma/talvo", o);
//
// Statements
//   Every text is translated once (cache per connection, of the texts used
//   last) and run with its Oracle parameters bound by name (any case, one
//   value per name wherever it stands; see server_values.h for how values
//   travel). Statements that are not queries run as prepared statements kept
//   per connection (the texts used last), so a statement run again is neither
//   parsed nor planned again. Several commands go to the server in one round
//   trip (libpq's pipeline mode).
//
// Transactions
//   Outside a transaction every statement commits at once. Inside one, every
//   statement (and every fetch) runs under a savepoint of its own, so a
//   statement that fails undoes only itself and the transaction goes on, as
//   on Oracle. Savepoint() outside a transaction starts one, which the release
//   of that savepoint commits (as the embedded file does).
//
// Cursors
//   A query is a server cursor (DECLARE … CURSOR) read in batches of
//   PostgresOptions::fetchRows rows, the first one of firstFetchRows (what a
//   screen shows first comes without the rows after it); the declaration of
//   the system's statements is kept prepared. A cursor needs a transaction: outside the
//   system's own one the driver opens an implicit transaction, which it ends
//   as soon as no cursor needs it; InTransaction() does not count it, and a
//   StartTransaction() while it is open carries on in it. Before a commit or a
//   rollback ends the transaction (and before a rollback to a savepoint that
//   predates a cursor), open cursors read their remaining rows into memory,
//   so they keep returning what their query found; an error met while doing
//   so is raised by the cursor when it reaches the rows it could not read.
//
// Session state (not rolled back)
//   The TALVO routines keep the session's state in custom settings talvo.<name>
//   (and the driver the clock offset in qk.clock_offset); PostgreSQL rolls them
//   back with the transaction, Oracle's package state does not. The driver reads
//   them before every ROLLBACK and ROLLBACK TO SAVEPOINT and writes them again
//   after it (with SET). Session() mirrors them: user ↔ talvo.user, role ↔
//   talvo.role, company ↔ talvo.empresa, vars[NAME] ↔ talvo.<lower(NAME)>. It is
//   read from the server when asked for after statements ran; what the caller
//   changed in it is written to the server before the next statement. The names
//   kept: talvo.user, talvo.role, talvo.empresa, those declared with
//   DeclareSessionSetting, every 'talvo.…'/'qk.…' literal in the source of the
//   functions of the talvo*/qk schemas (read on connect), and every name of
//   Session().vars. A statement that fails loses what it set before failing.
//   SET ROLE r IDENTIFIED BY p becomes the server's SET ROLE r (the server's
//   role membership decides; the password is neither sent nor kept) and
//   talvo.role = 'R'.
//   Session tables and the rest of the TALVO session come from the open hooks
//   (AddOpenHook), run on every Open after the driver's set-up, outside any
//   transaction.
//
// User text (QueryReadOnly)
//   Each statement and each fetch of its cursor runs under a read-only
//   savepoint with the time limit of user text: SAVEPOINT; SET LOCAL
//   transaction_read_only = on; SET LOCAL statement_timeout = …; then DECLARE
//   (released: the end of a savepoint ends its read-only state, the cursor
//   stays) or FETCH (rolled back to the savepoint, so that even a setting the
//   text changed is undone). A write fails (ORA-14551), the routines that
//   change state see transaction_read_only = on and raise ORA-14551 themselves,
//   and a statement or fetch that runs past the limit is stopped with a
//   Portuguese text. The translator allows only its list of functions there.
//   Inside the caller's transaction the same holds, and the transaction goes
//   on writable afterwards.
//
// Locks, cancel, clock
//   Lock waits end after PostgresOptions::lockTimeoutS with ORA-00054 (Oracle's
//   LOCK TABLE would wait for ever). Cancel() (any thread) stops what runs: it
//   fails with the system's sentence for a cancel and the technical text
//   ORA-01013 (platform/db/error_texts.h). ServerNow() is the server's local time (its TimeZone) plus the
//   offset; SetServerClockOffset also sets qk.clock_offset, which SYSDATE reads.
//
// Errors
//   qk::EDatabaseError with the embedded driver's texts (server_errors.h). A
//   lost connection is never opened again behind the caller's back: every
//   later call fails with the same Portuguese sentence (naming the server
//   without password) until the connection is closed and a new one opened.
//
// Values: DATE columns are timestamp(0); the declared Oracle type of a column
// (its comment) is ColumnInfo::declType, read once per table per connection.
// Result names are upper case unless the statement quoted them.
//
// A Cursor must not outlive its connection (after it, it only ends).
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/postgres/server_address.h"
#include "platform/db/postgres/server_errors.h"
#include "platform/db/postgres/server_wire.h"
#include "platform/db/postgres/server_translation.h"
#include "platform/db/translator/translation_cache.h"

struct pg_conn;
struct pg_cancel;
struct pg_result;

namespace qk::db::postgres {

struct PostgresOptions {
    std::string password;          // empty: PGPASSWORD or libpq's password file
    double connectTimeoutS = 10;   // setting database/connect_timeout
    double lockTimeoutS = 10;      // setting database/lock_timeout
    double userTextTimeoutS = 30;  // setting database/user_text_timeout
    int fetchRows = 500;           // rows per batch of a cursor
    int firstFetchRows = 128;      // rows of its first batch (at most fetchRows): a screen's page of 100 rows
                                   // and whether more follow, without reading the server's next 400
};
// The settings above (in seconds) through the caller's reader; a missing or
// unreadable value keeps the default.
PostgresOptions PostgresOptionsFromSettings(const std::function<std::string(const std::string& key)>& setting);

class Wire;
struct Command;
struct BoundValue;
struct ErrorContext;
class ServerCursor;

class PostgresConnection : public Connection {
public:
    // Raises qk::EDatabaseError in Portuguese, naming the server without its
    // password, when the server cannot be reached, refuses the login or its
    // certificate is not accepted.
    static std::unique_ptr<PostgresConnection> Open(const std::string& serverName, const PostgresOptions& options = {});
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    std::unique_ptr<Cursor> Query(const std::string& oracleSql, const ParamValues& params) override;
    std::unique_ptr<Cursor> QueryReadOnly(const std::string& oracleSql, const ParamValues& params) override;
    int64_t Execute(const std::string& oracleSql, const ParamValues& params) override;

    bool InTransaction() const override { return userTransaction_; }
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    void Savepoint(const std::string& name) override;
    void ReleaseSavepoint(const std::string& name) override;
    void RollbackToSavepoint(const std::string& name) override;

    SessionState& Session() override;
    TDateTime ServerNow() const override;
    void SetServerClockOffset(double days) override;
    double ServerClockOffset() const { return clockOffset_; }
    void Cancel() override;

    // Which database this is, without password.
    std::string Describe() const override { return address_; }
    bool Lost() const override { return lost_.has_value(); }
    uint64_t TranslationCount() const override { return translations_.Made(); }

    // --- additions for embedded_db, tests and tools ---

    // Server SQL as it is (several statements, PL/pgSQL bodies), without
    // parameters: in the transaction when one is open, else committed at once.
    void ExecNative(const std::string& serverSql);
    // The translation of an Oracle text (cached like the statements' own).
    static constexpr size_t kTranslationCacheSize = 512;
    std::shared_ptr<const translator::Translation> Translate(const std::string& oracleSql, bool userText = false);
    // Prepared statements kept (for tests: how many, and how often one was reused).
    static constexpr size_t kPreparedCacheSize = 256;
    size_t PreparedCount() const { return prepared_.size(); }
    uint64_t PreparedReuses() const { return preparedReuses_; }
    // Round trips to the server so far (for tests and benchmarks).
    uint64_t RoundTrips() const;
    // The server's process of this connection (pg_backend_pid), for tests.
    int BackendPid() const { return backendPid_; }
    const PostgresOptions& Options() const { return options_; }

    using OpenHook = std::function<void(PostgresConnection&)>;
    static void AddOpenHook(OpenHook hook);
    static void ClearOpenHooks();   // tests
    // A custom setting ("talvo.x") that the session keeps across rollbacks.
    static void DeclareSessionSetting(const std::string& name);

private:
    friend class ServerCursor;
    PostgresConnection() = default;
    void Connect(const std::string& serverName);

    // A piece of work sent in one round: inside a transaction it runs under a
    // savepoint of its own (read-only and with a time limit when asked), so
    // that its failure undoes it alone.
    struct Segment {
        std::vector<postgres::Command> body;
        bool readOnly = false;   // transaction_read_only while it runs
        bool undo = false;       // rolled back to its savepoint even when it succeeds
        double timeLimitS = 0;   // statement_timeout while it runs
    };
    // Runs the segments in one round (with the housekeeping and the caller's
    // session changes in front); returns the results of their bodies in order,
    // or undoes the failed segment and raises its error. beginImplicit: opens
    // the implicit transaction of a cursor with them (all undone on failure).
    std::vector<std::shared_ptr<pg_result>> RunUnits(std::vector<Segment> segments, const postgres::ErrorContext& ctx,
                                                     bool beginImplicit = false);
    std::vector<std::shared_ptr<pg_result>> Round(const std::vector<postgres::Command>& commands);
    [[noreturn]] void Fail(const std::shared_ptr<pg_result>& failed, postgres::ErrorContext ctx);
    void EnsureUsable();
    postgres::ErrorContext Context(const std::string& sql = {}) const;

    // Statements.
    std::vector<postgres::BoundValue> Bind(const translator::Translation& st, size_t index, const ParamValues& params);
    using Statement = std::pair<std::string, std::vector<postgres::BoundValue>>;
    std::vector<std::shared_ptr<pg_result>> RunPrepared(const std::vector<Statement>& statements,
                                                        const postgres::ErrorContext& ctx);
    std::vector<postgres::Command> PreparedCommands(const std::string& sql, std::vector<postgres::BoundValue> values,
                                                  std::string& key, bool& fresh);
    void KeepPrepared(const std::string& key, const std::string& name);
    void DropPrepared(const std::string& key);
    int64_t RunBlock(const translator::Translation& st, const ParamValues& params);
    void RunSetRole(const translator::Translation& st);
    void AutocommitReady();

    // Cursors.
    std::unique_ptr<Cursor> OpenCursor(const translator::Translation& st, const ParamValues& params, bool userText);
    std::string FreeCursorName() const;
    void ColumnsOf(const pg_result* res, const std::set<std::string>& quoted, ServerCursor& c);
    void ReadDeclaredTypes(const std::vector<unsigned>& tables);
    void FetchInto(ServerCursor& c, bool all);
    void CloseCursorOnServer(ServerCursor& c);
    void ForgetCursor(ServerCursor* c);
    void EndImplicitIfIdle();
    void ParkCursors(int fromDepth);   // cursors declared with fromDepth or more savepoints open

    // Transactions.
    void EndTransaction(bool commit);

    // Session state.
    std::vector<std::string> TrackedNames() const;
    std::map<std::string, std::string> SessionAsSettings() const;
    void PushSession(std::vector<postgres::Command>& out, std::map<std::string, std::string>& pushed);
    postgres::Command ReadCommand() const;
    static std::map<std::string, std::string> SettingsOf(const pg_result* r);
    std::map<std::string, std::string> ReadSettings();
    void ApplyPulled(const std::map<std::string, std::string>& values);
    void PullSession();
    void RestoreSettings(const std::map<std::string, std::string>& before);

    std::unique_ptr<postgres::Wire> wire_;
    pg_cancel* cancel_ = nullptr;
    std::atomic<bool> busy_{false};
    std::atomic<bool> cancelRequested_{false};
    PostgresOptions options_;
    std::string address_;
    int backendPid_ = 0;
    std::string defaultStatementTimeout_ = "0";
    std::string defaultUser_;
    std::optional<postgres::OracleError> lost_;       // set once the connection is lost
    std::shared_ptr<PostgresConnection*> alive_;    // cursors hold it weakly
    // Results of the bodies of the round that failed (prepared statements that
    // were made before the failure stay known).
    std::function<void(const std::vector<std::shared_ptr<pg_result>>&)> onBodyResults_;
    std::string lastSqlstate_;
    size_t lastFailedSegment_ = 0;

    bool userTransaction_ = false;     // StartTransaction, Savepoint or LOCK TABLE opened it
    bool needBegin_ = false;           // ... and its BEGIN goes with the next round
    bool implicitTransaction_ = false; // opened for cursors only
    bool savepointStarted_ = false;    // the first Savepoint() opened the transaction
    std::vector<std::string> savepoints_;    // open savepoints of the caller, outermost first
    std::list<ServerCursor*> cursors_;       // open on the server
    std::vector<std::string> pendingCloses_;       // cursors to close with the next round
    std::vector<std::string> pendingDeallocates_;  // prepared statements to drop with it

    // Session state.
    SessionState session_;
    std::map<std::string, std::string> known_;   // what the server held when last read or written
    bool sessionStale_ = false;                  // statements ran since known_ was read
    std::set<std::string> discovered_;           // names found in the routines' source
    double clockOffset_ = 0;

    // Translation and statement caches.
    translator::TranslationCache translations_{kTranslationCacheSize};
    struct Prepared {
        std::string name;
        std::list<std::string>::iterator lru;
    };
    std::unordered_map<std::string, Prepared> prepared_;   // by text and parameter types
    std::list<std::string> preparedLru_;                    // keys, most recent first
    uint64_t nextPrepared_ = 0;
    uint64_t preparedReuses_ = 0;

    // Declared types by (table, column number).
    std::map<std::pair<unsigned, int>, std::string> declTypes_;
    std::set<unsigned> declTypesRead_;
};

} // namespace qk::db::postgres
