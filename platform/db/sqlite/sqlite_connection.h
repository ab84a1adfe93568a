#pragma once
// SQLite driver: a Connection that speaks the Oracle dialect over one SQLite
// database file.
//
// Conventions (what the schema and the server routines must follow)
// ------------------------------------------------------------------
// Files
//   <path>        main database (WAL, busy timeout 10 s, foreign keys on).
//   <path>.side   attached as schema `side`. Tables that the webhook client
//                 writes through its own connection while the main one holds a
//                 write transaction live here (create them as
//                 `side.TALVO_MAT__INTEGRACAO_API`). Unqualified names resolve
//                 to them because SQLite searches main, then attached files.
//   <path>.seq    the sequence store (own connection, autocommit): NEXTVAL
//                 commits at once and survives a rollback of the main work.
//   For path ":memory:" all three are private in-memory databases.
//   SQLite's locks on these files (and their -wal and -shm) hold until SQLite
//   lets them go, whatever else in the process opens and closes the same
//   files (file_locks.h).
//
// Names
//   Known schemas: TALVO, TALVO_MAT, TALVO_FIS, TALVO_VEN, TALVO_FIN, TALVO_GER,
//   TALVO_RH, TALVO_PEC, TALVO_PCP and any TALVO_[A-Z]+. `SCHEMA.NAME` becomes
//   the SQLite identifier SCHEMA__NAME upper-cased (talvo_mat.material →
//   TALVO_MAT__MATERIAL); a table so named in FROM/JOIN/UPDATE/DELETE without
//   alias gets its bare name as alias, so MATERIAL.CODIGO keeps working
//   (UPDATE/DELETE get "AS MATERIAL"); SCHEMA.TABLE.COLUMN → TABLE.COLUMN, the
//   alias that the table has by that rule. Unknown owners (OUTRO.T) stay.
//
// Server routines
//   RoutineRegistry::Register("TALVO.PKG_TALVO.GET_EMPRESA") declares an Oracle
//   routine; its SQLite function is SqlFunctionName(name) =
//   "TALVO__PKG_TALVO__GET_EMPRESA". A registered routine referenced with or
//   without parentheses becomes a call (`TALVO.PKG_TALVO.Get_Empresa` →
//   TALVO__PKG_TALVO__GET_EMPRESA()). Three-part names followed by "(" become
//   calls even when not registered; `SCHEMA.FUNC(...)` → SCHEMA__FUNC(...).
//   An unqualified PKG.FUNC (or FUNC(...)) that is registered under TALVO.
//   resolves there, as through the server's synonyms.
//   Register the SQLite functions in an open hook
//   (SqliteConnection::AddOpenHook), which runs on every Open after the
//   driver's own set-up; inside a function, find the connection with
//   SqliteConnection::FromHandle(sqlite3_context_db_handle(ctx)) and its
//   Session(). A procedure is a function whose result is ignored: an anonymous
//   block `BEGIN PKG.PROC(:a); UPDATE ...; END;` runs "SELECT PKG__PROC(?)"
//   then the UPDATE, in order, under one savepoint (all or nothing), every
//   :name bound with the same value. Inside a block: nested BEGIN ... END (no
//   handlers), NULL;, LOCK TABLE, COMMIT and ROLLBACK (which end the
//   connection's transaction, host's work included, as on the server).
//   Raise errors from a function with sqlite3_result_error(ctx, "ORA-20001: ...").
//   A routine that changes anything (session state, package variables,
//   sequences, rows) is declared with DeclareStateChanging and refuses to act
//   while the connection is in the read-only state (InReadOnlyStatement).
//
// Values
//   Dates are REAL day counts since 1899-12-30 with the time as fraction.
//   Declare columns with Oracle types (VARCHAR2(n), NUMBER(p,s), DATE, CLOB,
//   BLOB, CHAR(n)); NUMBER gets NUMERIC affinity, so `CODIGO = '123'` matches.
//   Every number reads back as a float, DATE columns as a DateTime, '' as NULL.
//   A result expression reads as a DATE column when the server would describe
//   it so: SYSDATE, TO_DATE, ADD_MONTHS, LAST_DAY, and TRUNC/ROUND (without a
//   number of digits), MAX, MIN, NVL of one of those or of a DATE column of a
//   FROM table (as far as the first query block's select list goes before a *).
//   Binding an empty text or blob binds NULL; an integral float binds as an
//   integer (so it compares equal to the text "123" in a VARCHAR2 column).
//   Functions registered by the driver (Oracle semantics, '' results are NULL):
//   NVL NVL2 DECODE SUBSTR INSTR LENGTH UPPER LOWER INITCAP TRIM LTRIM RTRIM
//   REPLACE TRANSLATE LPAD RPAD CHR ASCII CONCAT TO_CHAR TO_CLOB TO_DATE TO_NUMBER TRUNC
//   ROUND MOD CEIL FLOOR POWER GREATEST LEAST ADD_MONTHS LAST_DAY
//   MONTHS_BETWEEN, plus QK_CONCAT (the || operator), QK_DIV (the / operator:
//   real division, ORA-01476 for a zero divisor), QK_SYSDATE, QK_USER,
//   QK_NEXTVAL, QK_CURRVAL, QK_EXTRACT (EXTRACT(YEAR FROM d)) and
//   SYS_CONTEXT('USERENV', 'SESSION_USER'); TRIM(LEADING|TRAILING|BOTH c FROM s)
//   becomes LTRIM/RTRIM/TRIM(s, c). Date-valued results carry the SQLite subtype 'D'
//   (QkDateSubtype) so that a one-argument TO_CHAR formats them as a date.
//   Session variables read by the functions: NLS_DATE_LANGUAGE ("PORTUGUESE" or
//   "BRAZILIAN PORTUGUESE" for Portuguese month names; English otherwise),
//   NLS_DATE_FORMAT (default "DD/MM/YYYY") and NLS_NUMERIC_CHARACTERS (decimal
//   then group character, default ".,"; used by TO_CHAR's D and G, TO_NUMBER
//   and the number-to-text conversion of ||).
//
// Statements
//   Translated once per text (cache per connection, of the texts used last); errors
//   raise qk::EDatabaseError with the server's text for SQLite's error (never the
//   statement; see oracle_errors.h). SET ROLE
//   records the role in Session().role. LOCK TABLE t IN EXCLUSIVE MODE takes the
//   write lock of t's file inside the current transaction (starting one when
//   none is open, as Oracle's implicit transaction) by a write that changes
//   nothing (DELETE FROM t WHERE 0), waiting up to the busy timeout; numbering
//   is so serialised across connections and processes. SQLite (WAL) cannot
//   make a transaction that has already read wait for the write lock; when it
//   has only read and holds no savepoint, the lock restarts it first (COMMIT;
//   BEGIN: nothing is lost, the server reads committed data per statement);
//   otherwise a busy lock fails at once with "database is locked".
//   COMMIT/ROLLBACK without an open transaction do nothing. ORDER BY sorts
//   NULLs last ascending and first descending, as the server does.
//   ROWNUM <= n / < n / = 1 in a WHERE become LIMIT (a branch of a UNION is
//   read in a sub-select so that its limit stays its own; a block that groups,
//   aggregates or removes duplicates limits the rows of its one table in a
//   sub-select, and is refused over several tables); ROWNUM in a select list
//   becomes ROW_NUMBER() OVER (). SELECT ... FOR UPDATE loses the clause.
//   DUAL is a one-row temporary table of every connection.
//
// A Cursor must not outlive its connection.
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/db/connection.h"
#include "platform/db/translator/oracle_translator.h"
#include "platform/db/translator/translation_cache.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qk::db::sqlite {

// SQLite subtype that marks a date-valued function result.
constexpr unsigned int QkDateSubtype = 'D';

struct SqliteOpenOptions {
    int busyTimeoutMs = 10000;
    bool foreignKeys = true;
    bool attachSide = true;          // attach <path>.side as `side`
    std::string sequencePath;        // default: <path>.seq (":memory:" for an in-memory main)
    bool readOnly = false;
    bool immutable = false;          // files on a read-only medium: read-only, no locks
};

// A file name as an SQLite URI that opens the file as unchanging (read-only,
// no locks, no log or index beside it).
std::string ImmutableFileUri(const std::string& file);

class SqliteConnection : public Connection {
public:
    static std::unique_ptr<SqliteConnection> Open(const std::string& path, const SqliteOpenOptions& options = {});
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    std::unique_ptr<Cursor> Query(const std::string& oracleSql, const ParamValues& params) override;
    std::unique_ptr<Cursor> QueryReadOnly(const std::string& oracleSql, const ParamValues& params) override;
    int64_t Execute(const std::string& oracleSql, const ParamValues& params) override;

    bool InTransaction() const override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    void Savepoint(const std::string& name) override;
    void ReleaseSavepoint(const std::string& name) override;
    void RollbackToSavepoint(const std::string& name) override;

    SessionState& Session() override { return session_; }
    TDateTime ServerNow() const override;
    void SetServerClockOffset(double days) override { clockOffset_ = days; }
    double ServerClockOffset() const { return clockOffset_; }

    std::string Describe() const override { return path_; }
    uint64_t TranslationCount() const override { return translations_.Made(); }
    // How many translated statements were prepared (not found prepared already).
    uint64_t PreparationCount() const { return preparationCount_; }
    void Cancel() override;

    // --- what only the embedded file has: for embedded_db, tests, benchmarks ---

    const std::string& Path() const { return path_; }   // main database file
    sqlite3* Handle() { return db_; }

    // Runs SQLite statements as they are (no translation, no parameters), e.g. DDL.
    void ExecNative(const std::string& sqliteSql);
    // The translation of an Oracle text (from the cache when seen before).
    // The cache keeps the kTranslationCacheSize texts used last; a translation
    // stays valid for as long as someone holds it, evicted or not.
    static constexpr size_t kTranslationCacheSize = 512;
    std::shared_ptr<const translator::Translation> Translate(const std::string& oracleSql);
    size_t TranslationCacheSize() const { return translations_.Size(); }

    // Sequences (the store commits at once). CreateSequence does nothing when
    // the sequence exists. Names as Oracle writes them ("TALVO_MAT.SEQ_X" or "SEQ_X").
    void CreateSequence(const std::string& name, int64_t start = 1, int64_t increment = 1);
    void DropSequence(const std::string& name);
    bool SequenceExists(const std::string& name);
    int64_t NextVal(const std::string& name);          // throws EDatabaseError ORA-02289
    int64_t CurrVal(const std::string& name);          // throws ORA-08002 before the first NextVal

    // Hooks run on every Open (after the driver's set-up), in the order added.
    using OpenHook = std::function<void(SqliteConnection&)>;
    static void AddOpenHook(OpenHook hook);
    static void ClearOpenHooks();   // tests
    // The connection that owns an sqlite3 handle (nullptr if none).
    static SqliteConnection* FromHandle(sqlite3* db);

    // Raises EDatabaseError with the handle's current message.
    [[noreturn]] void ThrowError(int rc) const;

    // Read-only state: while a statement opened by QueryReadOnly is prepared
    // or stepped, and so also inside the routines it calls and the statements
    // they run. In it every state-changing routine raises kReadOnlyRefusal
    // (RefuseInReadOnlyStatement) instead of acting, and preparing anything
    // but a read is refused. A counter, so nesting and exceptions unwind it.
    bool InReadOnlyStatement() const { return readOnlyDepth_ > 0; }
    void RefuseInReadOnlyStatement() const;
    class ReadOnlyScope {
    public:
        explicit ReadOnlyScope(SqliteConnection& c) : c_(c) { ++c_.readOnlyDepth_; }
        ~ReadOnlyScope() { --c_.readOnlyDepth_; }
        ReadOnlyScope(const ReadOnlyScope&) = delete;
        ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

    private:
        SqliteConnection& c_;
    };
    // SQL functions (SQLite names, any case) that change state: a statement
    // prepared in the read-only state that names one is refused at once, even
    // where the server would never evaluate the call.
    static void DeclareStateChanging(const std::string& sqliteFunction);
    static bool ChangesState(const std::string& sqliteFunction);

    // A step (or run) of a statement in progress, which Cancel may stop.
    class Running {
    public:
        explicit Running(SqliteConnection& c);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        SqliteConnection& c_;
    };
    // Holds the connection for the calling thread (see QueryCache::use).
    std::unique_lock<std::recursive_mutex> Use() const { return std::unique_lock<std::recursive_mutex>(queries_->use); }

private:
    SqliteConnection() = default;
    void OpenFiles(const std::string& path, const SqliteOpenOptions& options);
    static int Authorize(void* self, int action, const char* arg1, const char* arg2, const char*, const char*);
    static int CancelRequested(void* self);
    // Prepares a translated statement of the Oracle dialect: what only SQLite
    // has is refused (Authorize).
    void PrepareDialect(const std::string& sql, void* stmt);

    int64_t RunStatement(const std::string& sql, const ParamValues& params, bool& wasDml);
    void LockTable(const std::string& sqliteTable);
    void ReadyForLock();
    int64_t SeqStep(const std::string& name);

    sqlite3* db_ = nullptr;
    sqlite3* seq_ = nullptr;
    std::string path_;
    SessionState session_;
    double clockOffset_ = 0;
    uint64_t preparationCount_ = 0;
    int savepointDepth_ = 0;   // savepoints opened through Savepoint() and not released
    int readOnlyDepth_ = 0;    // see InReadOnlyStatement
    int dialectDepth_ = 0;     // preparing a statement of the Oracle dialect (see Authorize)
    // Cancel: steps in progress and whether the user asked to stop them. The
    // progress handler reads the request every kCancelCheckSteps instructions
    // of the statement; the last step to end forgets it, so a request made
    // while nothing runs stops nothing. One word holds both (the count in
    // the low bits, the request in kCancelBit), so that a step's start and
    // end and a request never see each other half done, without a lock.
    static constexpr int kCancelCheckSteps = 1000;
    static constexpr uint64_t kCancelBit = uint64_t(1) << 32;
    std::atomic<uint64_t> running_{0};
    translator::TranslationCache translations_{kTranslationCacheSize};
    std::map<std::string, int64_t> currVals_;   // by resolved sequence name

public:
    // Prepared statements that nothing uses, kept for the next opening or run
    // of the same text (reset, bindings cleared): queries and the statements
    // that Execute runs alike. Cursors hold it weakly, so a cursor
    // that outlives its connection simply finalizes its statement.
    // A cursor that can read its remaining rows into memory and let go of its statement.
    struct Parkable {
        virtual void Park() = 0;
    protected:
        ~Parkable() = default;
    };
    struct QueryCache {
        sqlite3* db = nullptr;
        // Held by every use of the connection (statements, transactions,
        // cursors' steps and reads), so that a long statement run on a worker
        // thread and anything the screens' thread may still reach meanwhile
        // take turns. Recursive: routines run statements inside a step.
        std::recursive_mutex use;
        // A query's result columns as the cursor describes them, worked out
        // once per prepared statement (again when SQLite prepared it anew).
        struct Description {
            std::vector<ColumnInfo> columns;
            std::vector<uint8_t> isDate;
            int reprepared = 0;   // SQLITE_STMTSTATUS_REPREPARE when described
        };
        struct Idle {
            sqlite3_stmt* st = nullptr;
            std::shared_ptr<const Description> description;
        };
        using IdleMap = std::unordered_multimap<std::string, Idle>;
        IdleMap idle;
        std::set<Parkable*> stepping;   // cursors whose statement is still stepping
        ~QueryCache();
        sqlite3_stmt* Take(const std::string& sql);
        void Give(const std::string& sql, sqlite3_stmt* st);
        // A query's entry taken out whole (its text, idle statement and
        // description; empty when none is idle) and given back so, with the
        // statement that it then holds: a query opened again allocates nothing.
        IdleMap::node_type TakeEntry(const std::string& sql);
        IdleMap::node_type NewEntry(const std::string& sql);   // with no statement yet
        void Give(IdleMap::node_type entry);
    };

private:
    std::shared_ptr<QueryCache> queries_;
};

// The SQLite connection behind `c`, or nullptr when `c` speaks to another
// driver. For what exists only on the embedded file (its files, native SQL,
// the sqlite3 handle); everything else goes through Connection.
SqliteConnection* AsSqlite(Connection& c);
inline SqliteConnection* AsSqlite(Connection* c) { return c ? AsSqlite(*c) : nullptr; }

} // namespace qk::db::sqlite
