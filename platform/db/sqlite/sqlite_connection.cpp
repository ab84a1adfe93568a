#include "platform/db/sqlite/sqlite_connection.h"

#include <sqlite3.h>
#include <atomic>
#include <cctype>
#include <mutex>
#include <deque>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/quoting.h"
#include "platform/db/empty_cursor.h"
#include "platform/db/error_texts.h"
#include "platform/db/open_hooks.h"
#include "platform/db/sqlite/file_locks.h"
#include "platform/db/sqlite/oracle_errors.h"
#include "platform/db/sqlite/oracle_functions.h"

namespace qk::db::sqlite {

namespace {

OpenHooks<SqliteConnection>& Hooks() { static OpenHooks<SqliteConnection> h; return h; }
// Never destroyed: a connection held by a global may close after the static
// objects are gone, and unregisters itself here when it does.
std::mutex& HandleMutex() { static auto* m = new std::mutex; return *m; }
std::map<sqlite3*, SqliteConnection*>& Handles() {
    static auto* h = new std::map<sqlite3*, SqliteConnection*>;
    return *h;
}

std::string Upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The error as the server reports it; `st` is the statement that failed.
[[noreturn]] void ThrowFor(sqlite3* db, int rc, sqlite3_stmt* st = nullptr) { throw SqliteError(db, rc, st); }

// Checkpoints of the write-ahead log.
//
// SQLite copies the log back into its file (a checkpoint) from the commit
// that makes the log longer than kCheckpointFrames pages, and starts the log
// afresh only once everything in it has been copied while nobody reads it.
// A connection that commits only while another connection of the process is
// in a transaction that has read the same file never gets there: the webhook
// client writes its log rows while the save that called it is still open.
// Its log then grows without end, and each of its commits tries again,
// syncing the files each time. Such a file is noted here, and the next
// transaction of this process to end checkpoints it: at that moment the
// reader that held it up is gone.
constexpr int kCheckpointFrames = 1000;   // SQLite's own default

struct HeldBackLogs {
    std::mutex mutex;
    std::set<std::string> files;   // database files whose log could not be copied whole
    std::atomic<bool> any{false};
};

HeldBackLogs& HeldBack() {
    static auto* h = new HeldBackLogs;   // never destroyed, as Handles()
    return *h;
}

// True when the log of `schema` on `db` is copied whole (or has no pages).
bool Checkpoint(sqlite3* db, const char* schema) {
    int logFrames = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) != SQLITE_OK)
        return false;
    return copied >= logFrames;
}

// In place of SQLite's automatic checkpoint (sqlite3_wal_autocheckpoint).
int AfterCommit(void*, sqlite3* db, const char* schema, int logFrames) {
    if (logFrames < kCheckpointFrames || Checkpoint(db, schema)) return SQLITE_OK;
    const char* file = sqlite3_db_filename(db, schema);
    if (!file || !*file) return SQLITE_OK;
    HeldBackLogs& h = HeldBack();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.files.insert(file);
    h.any = true;
    return SQLITE_OK;
}

// After a transaction of `db` ends: checkpoints the held-back logs of its files.
void CheckpointHeldBack(sqlite3* db) {
    HeldBackLogs& h = HeldBack();
    if (!h.any.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> lock(h.mutex);
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
        const char* file = sqlite3_db_filename(db, schema);
        if (!file || !*file) continue;
        auto it = h.files.find(file);
        if (it != h.files.end() && Checkpoint(db, schema)) h.files.erase(it);
    }
    h.any = !h.files.empty();
}

} // namespace

std::string ImmutableFileUri(const std::string& file) {
    std::string uri = "file:";
    for (char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

namespace {

void ExecOn(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        sqlite3_free(err);
        ThrowFor(db, rc);
    }
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { if (s) sqlite3_finalize(s); }
};

// Set by the read-only state's authorizer when it refuses a preparation.
thread_local bool t_refusedReadOnly = false;
// Set by the authorizer when it refuses what only SQLite has: the server's text for it.
thread_local std::string t_refusedSqliteOnly;

// The word of `s` from `i` on, upper case, past blanks and comments; `i` is
// left after it ("" at the end of the text).
std::string KeywordAt(const std::string& s, size_t& i) {
    for (;;) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (s.compare(i, 2, "--") == 0) {
            i = s.find('\n', i);
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            if (i != std::string::npos) i += 2;
        } else {
            break;
        }
        if (i == std::string::npos) {
            i = s.size();
            return {};
        }
    }
    size_t j = i;
    while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
    std::string word = Upper(s.substr(i, j - i));
    i = j;
    return word;
}

// The first word of a text, upper case, after blanks and comments.
std::string FirstKeyword(const char* sql) {
    const std::string s = sql ? sql : "";
    size_t i = 0;
    return KeywordAt(s, i);
}

// The word after it.
std::string SecondKeyword(const char* sql) {
    const std::string s = sql ? sql : "";
    size_t i = 0;
    if (KeywordAt(s, i).empty()) return {};
    return KeywordAt(s, i);
}

// The server's text for the first name in `sql` that only SQLite has (its
// catalogue sqlite_master and the other sqlite_* tables, the sqlite_*
// functions, the pragma_* table functions), or "" when there is none. Names
// are read outside string literals and comments, quoted or not.
std::string SqliteOnlyName(const std::string& sql) {
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#'; };
    for (size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'') {
            i = sql.find('\'', i + 1);   // '' inside a literal closes and opens it again
            i = i == std::string::npos ? sql.size() : i + 1;
        } else if (sql.compare(i, 2, "--") == 0) {
            i = sql.find('\n', i);
        } else if (sql.compare(i, 2, "/*") == 0) {
            i = sql.find("*/", i + 2);
            i = i == std::string::npos ? sql.size() : i + 2;
        } else if (c == '"' || isName(c)) {
            std::string name;
            if (c == '"') {
                const size_t close = sql.find('"', i + 1);
                name = sql.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
                i = close == std::string::npos ? sql.size() : close + 1;
            } else {
                const size_t b = i;
                while (i < sql.size() && isName(sql[i])) ++i;
                name = sql.substr(b, i - b);
            }
            name = Upper(name);
            if (name.rfind("SQLITE_", 0) != 0 && name.rfind("PRAGMA_", 0) != 0) continue;
            size_t next = i;
            while (next < sql.size() && std::isspace(static_cast<unsigned char>(sql[next]))) ++next;
            if (next < sql.size() && sql[next] == '(') return "ORA-00904: \"" + name + "\": invalid identifier";
            return "ORA-00942: table or view does not exist (" + name + ")";
        } else {
            ++i;
        }
        if (i == std::string::npos) break;
    }
    return {};
}

void Prepare(sqlite3* db, const std::string& sql, Stmt& st) {
    const char* tail = nullptr;
    t_refusedReadOnly = false;
    t_refusedSqliteOnly.clear();
    int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st.s, &tail);
    if (rc != SQLITE_OK && t_refusedReadOnly) throw EDatabaseError(kReadOnlyRefusal, sqlite3_extended_errcode(db));
    if (rc != SQLITE_OK && !t_refusedSqliteOnly.empty())
        throw DatabaseError(DatabaseErrorKind::NotAllowed, t_refusedSqliteOnly, sqlite3_extended_errcode(db));
    if (rc != SQLITE_OK) ThrowFor(db, rc);
    if (!st.s) throw EDatabaseError("ORA-00900: invalid SQL statement");
    // A second statement after the first would be silently skipped: refuse it,
    // as the server refuses a ";" inside a statement.
    if (tail && *tail) {
        sqlite3_stmt* next = nullptr;
        int rc2 = sqlite3_prepare_v2(db, tail, -1, &next, nullptr);
        bool more = rc2 != SQLITE_OK || next != nullptr;
        sqlite3_finalize(next);
        if (more) throw EDatabaseError("ORA-00911: invalid character");
    }
}

void BindAll(sqlite3* db, sqlite3_stmt* st, const ParamValues& params) {
    int count = sqlite3_bind_parameter_count(st);
    if (count == 0) return;
    for (const auto& p : params) {
        std::string name = ":" + Upper(!p.name.empty() && p.name[0] == ':' ? p.name.substr(1) : p.name);
        int idx = sqlite3_bind_parameter_index(st, name.c_str());
        if (idx == 0) continue;
        const Variant& v = p.value;
        int rc = SQLITE_OK;
        if (v.IsNull()) {
            rc = sqlite3_bind_null(st, idx);
        } else if (p.isDateTime || v.type() == Variant::Type::DateTime) {
            rc = sqlite3_bind_double(st, idx, v.AsDateTime());
        } else {
            switch (v.type()) {
            case Variant::Type::Integer:
                rc = sqlite3_bind_int64(st, idx, v.AsInteger());
                break;
            case Variant::Type::Boolean:
                rc = sqlite3_bind_int64(st, idx, v.AsBoolean() ? 1 : 0);
                break;
            case Variant::Type::Float: {
                double d = v.AsFloat();
                // An integral number binds as an integer, so that it also matches
                // the same number kept as text ("123").
                if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
                    rc = sqlite3_bind_int64(st, idx, int64_t(d));
                else
                    rc = sqlite3_bind_double(st, idx, d);
                break;
            }
            case Variant::Type::Text: {
                std::string s = v.AsString();
                if (s.empty()) rc = sqlite3_bind_null(st, idx);   // '' is NULL
                else rc = sqlite3_bind_text(st, idx, s.data(), int(s.size()), SQLITE_TRANSIENT);
                break;
            }
            case Variant::Type::Blob: {
                const Blob* b = v.AsBlob();
                if (!b || b->bytes.empty()) rc = sqlite3_bind_null(st, idx);
                else rc = sqlite3_bind_blob(st, idx, b->bytes.data(), int(b->bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                rc = sqlite3_bind_null(st, idx);
            }
        }
        if (rc != SQLITE_OK) ThrowFor(db, rc);
    }
}

// One value of a result row as SQLite gives it, in the form the driver reads
// it: every number as a float (a date column's or a date-valued result's as a
// date), text and bytes as they are ('' is null), a date kept as text by
// someone else as the date when the text is a number. `out` is a RawRow or
// anything with its Add… members.
template <class Out>
void ReadColumnValue(sqlite3_value* v, bool isDate, Out& out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        out.AddNull();
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        if (isDate || sqlite3_value_subtype(v) == QkDateSubtype) out.AddDateTime(d);
        else out.AddNumber(d);
        return;
    }
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (n > 0 && isDate) {
            std::string s(t, size_t(n));
            char* end = nullptr;
            const double d = std::strtod(s.c_str(), &end);
            if (end && *end == 0) {
                out.AddDateTime(d);
                return;
            }
        }
        out.AddText(t, size_t(n));
        return;
    }
    case SQLITE_BLOB:
        out.AddBlob(static_cast<const char*>(sqlite3_value_blob(v)), size_t(sqlite3_value_bytes(v)));
        return;
    }
    out.AddNull();
}

// ReadColumnValue into one Variant.
struct VariantOut {
    Variant v;
    void AddNull() { v = Variant(); }
    void AddNumber(double d) { v = Variant(d); }
    void AddDateTime(double d) { v = Variant::FromDateTime(d); }
    void AddText(const char* p, size_t n) { v = n ? Variant(std::string(p, n)) : Variant(); }
    void AddBlob(const char* p, size_t n) { v = n ? Variant(Blob{std::string(p, n)}) : Variant(); }
};

using Description = SqliteConnection::QueryCache::Description;
using Entry = SqliteConnection::QueryCache::IdleMap::node_type;

// The cache's entry for a query and its idle statement (moved into `st`), or a
// new entry when none is idle; empty when the connection keeps no cache.
Entry TakeQuery(const std::shared_ptr<SqliteConnection::QueryCache>& cache, const std::string& key, Stmt& st) {
    if (!cache) return {};
    Entry entry = cache->TakeEntry(key);
    if (entry.empty()) return cache->NewEntry(key);
    st.s = entry.mapped().st;
    entry.mapped().st = nullptr;
    return entry;
}

std::shared_ptr<const Description> Describe(sqlite3_stmt* st, const translator::Translation& tr) {
    auto d = std::make_shared<Description>();
    d->reprepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        ColumnInfo ci;
        const char* name = sqlite3_column_name(st, i);
        ci.name = name ? name : "";
        if (!tr.quotedNames.count(ci.name)) ci.name = Upper(ci.name);
        const char* decl = sqlite3_column_decltype(st, i);
        ci.declType = decl ? decl : "";
        if (ci.declType.empty() && size_t(i) < tr.resultHints.size()) {
            // An expression: a date when the server would describe it as one
            // (TRUNC(DATA), MAX(DATA), SYSDATE through a sub-select ...).
            const auto& h = tr.resultHints[size_t(i)];
            const char* type = nullptr;
            if (h.date ||
                (!h.column.empty() &&
                 sqlite3_table_column_metadata(sqlite3_db_handle(st), nullptr, h.table.c_str(), h.column.c_str(),
                                               &type, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK &&
                 type && Upper(type) == "DATE"))
                ci.declType = "DATE";
        }
        std::string du = Upper(ci.declType);
        d->isDate.push_back(du == "DATE" || du.rfind("TIMESTAMP", 0) == 0);
        d->columns.push_back(std::move(ci));
    }
    return d;
}

class SqliteCursor final : public Cursor, public SqliteConnection::Parkable {
public:
    // `entry`: the statement's place in the cache (its text and, when known
    // already, its columns), given back with the statement when done.
    SqliteCursor(SqliteConnection& conn, sqlite3_stmt* st, const translator::Translation& tr,
                 std::weak_ptr<SqliteConnection::QueryCache> cache, Entry entry, bool readOnly)
        : conn_(conn), st_(st), cache_(std::move(cache)), entry_(std::move(entry)), readOnly_(readOnly) {
        if (!entry_.empty() && entry_.mapped().description) description_ = entry_.mapped().description;
        else description_ = Describe(st, tr);
        if (auto c = cache_.lock()) c->stepping.insert(this);
    }
    ~SqliteCursor() override { Release(); }
    const std::vector<ColumnInfo>& Columns() const override { return description_->columns; }
    // The rest of the rows into memory and the statement given back: its read
    // snapshot ends, so this connection can take the write lock of a file that
    // another connection has written meanwhile (SQLite cannot move a snapshot forward).
    void Park() override {
        auto use = Use();
        if (done_ || parked_ || !st_ || !sqlite3_stmt_busy(st_)) return;
        PackRow(current_);
        for (int rc; (rc = Step()) != SQLITE_DONE;) {
            if (rc != SQLITE_ROW) ThrowFor(sqlite3_db_handle(st_), rc, st_);
            remaining_.emplace_back();
            PackRow(remaining_.back());
        }
        parked_ = true;
        Release();
    }
    bool Next() override {
        if (done_) return false;
        auto use = Use();
        return Advance();
    }
    Variant Value(size_t column) const override {
        if (done_ || column >= Columns().size()) return Variant();
        if (parked_) return column < current_.size() ? current_.Value(column) : Variant();
        auto use = Use();
        // One look-up of the column's value, then plain reads of it. The
        // value is used only here, on the connection's own thread.
        VariantOut out;
        ReadColumnValue(sqlite3_column_value(st_, int(column)), description_->isDate[column], out);
        return std::move(out.v);
    }
    // The row packed as SQLite gives it: converted when read.
    void KeepRow(RowValues& row) override {
        if (done_) {
            row.Clear();
            return;
        }
        if (parked_) {
            row.Packed() = current_;
            return;
        }
        auto use = Use();
        PackRow(row.Packed());
    }
    bool NextRow(RowValues& row) override {
        if (done_) return false;
        auto use = Use();
        if (!Advance()) return false;
        if (parked_) row.Packed() = std::move(current_);   // handed over
        else PackRow(row.Packed());
        return true;
    }

private:
    // The connection's use, while the connection lives.
    std::unique_lock<std::recursive_mutex> Use() const {
        if (auto c = cache_.lock()) return std::unique_lock<std::recursive_mutex>(c->use);
        return {};
    }
    // Next, with the connection's use held.
    bool Advance() {
        if (parked_) {
            if (remaining_.empty()) {
                done_ = true;
                current_.Clear();
                return false;
            }
            current_ = std::move(remaining_.front());
            remaining_.pop_front();
            return true;
        }
        const int rc = Step();
        if (rc == SQLITE_ROW) return true;
        done_ = true;
        if (rc == SQLITE_DONE) return false;
        ThrowFor(sqlite3_db_handle(st_), rc, st_);
    }
    void PackRow(RawRow& out) const {
        const size_t n = description_->columns.size();
        out.Clear();
        out.Reserve(n);
        for (size_t c = 0; c < n; ++c) ReadColumnValue(sqlite3_column_value(st_, int(c)), description_->isDate[c], out);
    }
    int Step() {
        SqliteConnection::Running running(conn_);
        if (!readOnly_) return sqlite3_step(st_);
        SqliteConnection::ReadOnlyScope scope(conn_);
        return sqlite3_step(st_);
    }
    void Release() {
        auto cache = cache_.lock();
        std::unique_lock<std::recursive_mutex> use;
        if (cache) use = std::unique_lock<std::recursive_mutex>(cache->use);
        if (cache) cache->stepping.erase(this);
        if (!st_) return;
        if (cache && !entry_.empty()) {
            entry_.mapped().st = st_;
            entry_.mapped().description = description_;
            cache->Give(std::move(entry_));
        } else {
            sqlite3_finalize(st_);
        }
        st_ = nullptr;
    }

    SqliteConnection& conn_;
    sqlite3_stmt* st_;
    std::weak_ptr<SqliteConnection::QueryCache> cache_;
    Entry entry_;
    bool readOnly_;
    std::shared_ptr<const Description> description_;
    bool done_ = false;
    bool parked_ = false;
    RawRow current_;
    std::deque<RawRow> remaining_;
};

std::string SequenceKey(const std::string& name) { return Upper(name); }

std::mutex& StateChangingMutex() { static std::mutex m; return m; }
std::set<std::string>& StateChanging() {
    static std::set<std::string> names{"QK_NEXTVAL"};
    return names;
}

} // namespace

// A statement of the Oracle dialect may not use what only SQLite has: attach
// or detach a file, a PRAGMA, virtual tables, ANALYZE, extension loading.
// (VACUUM, REINDEX and ANALYZE of nothing reach no authorizer, and SQLite's
// own DDL reads its catalogue through it: PrepareDialect refuses those, and
// SQLite's catalogue tables, sqlite_* functions and PRAGMA table functions,
// by name.)
// In the read-only state a statement may read tables and call the functions
// that change nothing; anything else stops its preparation.
int SqliteConnection::Authorize(void* self, int action, const char* arg1, const char* arg2, const char*,
                                const char*) {
    const auto* c = static_cast<const SqliteConnection*>(self);
    if (c->dialectDepth_ > 0) {
        auto refuse = [](std::string text) {
            t_refusedSqliteOnly = std::move(text);
            return SQLITE_DENY;
        };
        const std::string a1 = arg1 ? arg1 : "";
        switch (action) {
        case SQLITE_ATTACH: return refuse("ORA-00900: invalid SQL statement (ATTACH DATABASE '" + a1 + "')");
        case SQLITE_DETACH: return refuse("ORA-00900: invalid SQL statement (DETACH DATABASE " + a1 + ")");
        case SQLITE_PRAGMA: return refuse("ORA-00900: invalid SQL statement (PRAGMA " + a1 + ")");
        case SQLITE_ANALYZE: return refuse("ORA-00900: invalid SQL statement (ANALYZE)");
        case SQLITE_CREATE_VTABLE:
        case SQLITE_DROP_VTABLE: return refuse("ORA-00900: invalid SQL statement (VIRTUAL TABLE)");
        case SQLITE_FUNCTION:
            if (arg2 && Upper(arg2) == "LOAD_EXTENSION")
                return refuse("ORA-00904: \"LOAD_EXTENSION\": invalid identifier");
            break;
        default: break;
        }
    }
    if (!c->InReadOnlyStatement()) return SQLITE_OK;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (!arg2 || !SqliteConnection::ChangesState(arg2)) return SQLITE_OK;
        break;
    default: break;
    }
    t_refusedReadOnly = true;
    return SQLITE_DENY;
}

namespace {

// Prefix of the cache key of a statement prepared in the read-only state:
// one prepared without the authorizer's check is never handed out for it.
constexpr const char* kReadOnlyKey = "\x01ro ";

} // namespace

int SqliteConnection::CancelRequested(void* self) {
    return (static_cast<SqliteConnection*>(self)->running_.load(std::memory_order_relaxed) & kCancelBit) ? 1 : 0;
}

SqliteConnection::Running::Running(SqliteConnection& c) : c_(c) { c_.running_.fetch_add(1, std::memory_order_acq_rel); }

SqliteConnection::Running::~Running() {
    uint64_t old = c_.running_.load(std::memory_order_relaxed);
    for (;;) {
        const uint64_t steps = (old & (kCancelBit - 1)) - 1;
        // The last step to end forgets the request.
        const uint64_t now = steps == 0 ? 0 : steps | (old & kCancelBit);
        if (c_.running_.compare_exchange_weak(old, now, std::memory_order_acq_rel)) return;
    }
}

void SqliteConnection::Cancel() {
    uint64_t old = running_.load(std::memory_order_relaxed);
    while ((old & (kCancelBit - 1)) != 0 && !(old & kCancelBit))
        if (running_.compare_exchange_weak(old, old | kCancelBit, std::memory_order_acq_rel)) return;
}

void SqliteConnection::PrepareDialect(const std::string& sql, void* stmt) {
    Stmt& st = *static_cast<Stmt*>(stmt);
    const std::string first = FirstKeyword(sql.c_str());
    // SQLite's own statements, and its transaction commands (the driver keeps
    // the transactions: a SAVEPOINT would open one behind its back).
    if (first == "VACUUM" || first == "REINDEX" || first == "ANALYZE" || first == "END" || first == "SAVEPOINT" ||
        first == "RELEASE" || first == "REPLACE")
        throw DatabaseError(DatabaseErrorKind::NotAllowed, "ORA-00900: invalid SQL statement (" + first + ")");
    // INSERT OR REPLACE, UPDATE OR IGNORE, ...: SQLite's conflict clauses.
    if ((first == "INSERT" || first == "UPDATE") && SecondKeyword(sql.c_str()) == "OR")
        throw DatabaseError(DatabaseErrorKind::NotAllowed, "ORA-00900: invalid SQL statement (" + first + " OR)");
    if (const std::string refused = SqliteOnlyName(sql); !refused.empty())
        throw DatabaseError(DatabaseErrorKind::NotAllowed, refused);
    ++preparationCount_;
    ++dialectDepth_;
    try {
        Prepare(db_, sql, st);
    } catch (...) {
        --dialectDepth_;
        throw;
    }
    --dialectDepth_;
}

void SqliteConnection::DeclareStateChanging(const std::string& sqliteFunction) {
    std::lock_guard<std::mutex> lock(StateChangingMutex());
    StateChanging().insert(Upper(sqliteFunction));
}

bool SqliteConnection::ChangesState(const std::string& sqliteFunction) {
    std::lock_guard<std::mutex> lock(StateChangingMutex());
    return StateChanging().count(Upper(sqliteFunction)) > 0;
}

void SqliteConnection::RefuseInReadOnlyStatement() const {
    if (InReadOnlyStatement()) throw EDatabaseError(kReadOnlyRefusal);
}

// ---------------------------------------------------------------------------

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path, const SqliteOpenOptions& options) {
    // Before any file opens: SQLite's locks must not be lost to a close()
    // elsewhere in the process (a file dialog looking into the folder).
    InstallFileLocks();
    std::unique_ptr<SqliteConnection> c(new SqliteConnection());
    c->OpenFiles(path, options);
    Hooks().Run(*c);
    return c;
}

void SqliteConnection::OpenFiles(const std::string& path, const SqliteOpenOptions& options) {
    path_ = path;
    const bool memory = path == ":memory:" || path.empty();
    const bool readOnly = options.readOnly || options.immutable;
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // On a read-only medium SQLite can neither lock a file nor keep the WAL
    // index beside it: the files are opened as unchanging.
    auto fileName = [&](const std::string& file) { return options.immutable ? ImmutableFileUri(file) : file; };
    // A connection is used by one thread at a time (the UI thread of its
    // host), so SQLite need not lock around every call.
    flags |= SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(memory ? ":memory:" : fileName(path).c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        EDatabaseError error = SqliteError(db, rc);
        sqlite3_close(db);
        throw error;
    }
    db_ = db;
    queries_ = std::make_shared<QueryCache>();
    queries_->db = db;
    {
        std::lock_guard<std::mutex> lock(HandleMutex());
        Handles()[db_] = this;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    // A double-quoted name is always a name, as on the server: never let
    // SQLite read an unknown one as a text literal.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Nothing that ordinary SQL could use to damage the file, and no extensions.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_set_authorizer(db_, Authorize, this);
    // Cancel() stops the statement running through this handler.
    sqlite3_progress_handler(db_, kCancelCheckSteps, CancelRequested, this);
    if (!memory && !readOnly) {
        ExecOn(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
        sqlite3_wal_hook(db_, AfterCommit, nullptr);
    }
    ExecOn(db_, options.foreignKeys ? "PRAGMA foreign_keys=ON" : "PRAGMA foreign_keys=OFF");
    ExecOn(db_, "PRAGMA case_sensitive_like=ON");
    if (options.attachSide) {
        std::string side = memory ? ":memory:" : fileName(path + ".side");
        Stmt st;
        Prepare(db_, "ATTACH DATABASE ?1 AS side", st);
        sqlite3_bind_text(st.s, 1, side.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(st.s);
        if (rc != SQLITE_DONE) ThrowFor(db_, rc);
        if (!memory && !readOnly) ExecOn(db_, "PRAGMA side.journal_mode=WAL; PRAGMA side.synchronous=NORMAL");
    }
    // Oracle's DUAL: one row, private to the connection.
    ExecOn(db_, "CREATE TEMP TABLE IF NOT EXISTS DUAL(DUMMY VARCHAR2(1)); DELETE FROM temp.DUAL; "
                "INSERT INTO temp.DUAL VALUES ('X')");

    // Sequence store: its own connection, every increment committed at once.
    std::string seqPath = options.sequencePath.empty() ? (memory ? ":memory:" : path + ".seq") : options.sequencePath;
    if (options.immutable && seqPath != ":memory:") seqPath = fileName(seqPath);
    rc = sqlite3_open_v2(seqPath.c_str(), &seq_,
                         (options.immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                            : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX,
                         nullptr);
    if (rc != SQLITE_OK) throw SqliteError(seq_, rc);
    sqlite3_busy_timeout(seq_, options.busyTimeoutMs);
    sqlite3_db_config(seq_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    if (seqPath != ":memory:" && !options.immutable) ExecOn(seq_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    ExecOn(seq_, "CREATE TABLE IF NOT EXISTS SEQUENCES(NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL, "
                 "INCREMENT_BY INTEGER NOT NULL DEFAULT 1)");

    RegisterOracleFunctions(db_);
    RegisterColumnRuleFunctions(db_);
}

SqliteConnection::~SqliteConnection() {
    queries_.reset();   // finalizes the idle statements before the handle closes
    if (db_) {
        {
            std::lock_guard<std::mutex> lock(HandleMutex());
            Handles().erase(db_);
        }
        sqlite3_close_v2(db_);
    }
    if (seq_) sqlite3_close_v2(seq_);
}

void SqliteConnection::ThrowError(int rc) const { ThrowFor(db_, rc); }

void SqliteConnection::AddOpenHook(OpenHook hook) { Hooks().Add(std::move(hook)); }
void SqliteConnection::ClearOpenHooks() { Hooks().Clear(); }
SqliteConnection* SqliteConnection::FromHandle(sqlite3* db) {
    std::lock_guard<std::mutex> lock(HandleMutex());
    auto it = Handles().find(db);
    return it == Handles().end() ? nullptr : it->second;
}

SqliteConnection* AsSqlite(Connection& c) { return dynamic_cast<SqliteConnection*>(&c); }

TDateTime SqliteConnection::ServerNow() const { return qk::Now() + clockOffset_; }

void SqliteConnection::ExecNative(const std::string& sqliteSql) {
    auto use = Use();
    ExecOn(db_, sqliteSql);
}

std::shared_ptr<const translator::Translation> SqliteConnection::Translate(const std::string& oracleSql) {
    auto use = Use();
    return translations_.Get(oracleSql, [&] { return translator::TranslateOracle(oracleSql); });
}

// ---------------------------------------------------------------------------
// Statements

std::unique_ptr<Cursor> SqliteConnection::Query(const std::string& oracleSql, const ParamValues& params) {
    auto use = Use();
    const auto held = Translate(oracleSql);
    const translator::Translation& tr = *held;
    if (tr.statements.size() != 1 || tr.kind == translator::StatementKind::Block) {
        Execute(oracleSql, params);
        return std::make_unique<EmptyCursor>();
    }
    Stmt st;
    Entry entry = TakeQuery(queries_, tr.statements[0], st);
    if (!st.s) PrepareDialect(tr.statements[0], &st);
    BindAll(db_, st.s, params);
    auto cur = std::make_unique<SqliteCursor>(*this, st.s, tr, queries_, std::move(entry), false);
    st.s = nullptr;
    return cur;
}

std::unique_ptr<Cursor> SqliteConnection::QueryReadOnly(const std::string& oracleSql, const ParamValues& params) {
    auto use = Use();
    const auto held = Translate(oracleSql);
    const translator::Translation& tr = *held;
    if (tr.kind != translator::StatementKind::Query || tr.statements.size() != 1) throw EDatabaseError(kReadOnlyRefusal);
    const std::string key = kReadOnlyKey + tr.statements[0];
    Stmt st;
    Entry entry;
    {
        ReadOnlyScope scope(*this);
        entry = TakeQuery(queries_, key, st);
        if (!st.s) PrepareDialect(tr.statements[0], &st);
        if (!sqlite3_stmt_readonly(st.s)) throw EDatabaseError(kReadOnlyRefusal);
        BindAll(db_, st.s, params);
    }
    auto cur = std::make_unique<SqliteCursor>(*this, st.s, tr, queries_, std::move(entry), true);
    st.s = nullptr;
    return cur;
}

SqliteConnection::QueryCache::~QueryCache() {
    for (auto& [sql, kept] : idle) sqlite3_finalize(kept.st);
}

sqlite3_stmt* SqliteConnection::QueryCache::Take(const std::string& sql) {
    auto entry = TakeEntry(sql);
    return entry.empty() ? nullptr : entry.mapped().st;
}

void SqliteConnection::QueryCache::Give(const std::string& sql, sqlite3_stmt* st) {
    auto entry = NewEntry(sql);
    entry.mapped().st = st;
    Give(std::move(entry));
}

SqliteConnection::QueryCache::IdleMap::node_type SqliteConnection::QueryCache::TakeEntry(const std::string& sql) {
    auto it = idle.find(sql);
    if (it == idle.end()) return {};
    auto entry = idle.extract(it);
    // Prepared anew since it was described (the schema changed): described anew.
    Idle& kept = entry.mapped();
    if (kept.description && kept.description->reprepared != sqlite3_stmt_status(kept.st, SQLITE_STMTSTATUS_REPREPARE, 0))
        kept.description.reset();
    return entry;
}

SqliteConnection::QueryCache::IdleMap::node_type SqliteConnection::QueryCache::NewEntry(const std::string& sql) {
    return idle.extract(idle.emplace(sql, Idle{}));
}

void SqliteConnection::QueryCache::Give(IdleMap::node_type entry) {
    sqlite3_stmt* st = entry.empty() ? nullptr : entry.mapped().st;
    if (!st) return;
    // Reset ends the statement's read and lets go of its locks.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    constexpr size_t kMaxIdle = 64;
    if (idle.size() >= kMaxIdle) {
        sqlite3_finalize(st);
        return;
    }
    idle.insert(std::move(entry));
}

int64_t SqliteConnection::RunStatement(const std::string& sql, const ParamValues& params, bool& wasDml) {
    // A statement that is run again (a print marking its invoice, a save's writes) stays
    // prepared between runs, as queries do: preparing a write compiles the table's triggers
    // every time. In the read-only state every statement is prepared afresh, so that the
    // state's checks at preparation see it.
    const bool cached = queries_ && !InReadOnlyStatement();
    Stmt st;
    st.s = cached ? queries_->Take(sql) : nullptr;
    if (!st.s) PrepareDialect(sql, &st);
    BindAll(db_, st.s, params);
    wasDml = !sqlite3_stmt_readonly(st.s);
    // sqlite3_changes64 keeps the count of the last INSERT, UPDATE or DELETE:
    // a statement that changed nothing (DDL among them) reports 0.
    const sqlite3_int64 before = sqlite3_total_changes64(db_);
    int rc;
    {
        Running running(*this);
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        }
    }
    if (rc != SQLITE_DONE) ThrowFor(db_, rc, st.s);
    const int64_t changed = wasDml && sqlite3_total_changes64(db_) != before ? sqlite3_changes64(db_) : 0;
    if (cached) {
        queries_->Give(sql, st.s);
        st.s = nullptr;
    }
    return changed;
}

int64_t SqliteConnection::Execute(const std::string& oracleSql, const ParamValues& params) {
    auto use = Use();
    // Held for the whole run: a server routine called by the statement may
    // run statements of its own on this connection, which can evict it.
    const auto held = Translate(oracleSql);
    const translator::Translation& tr = *held;
    // A routine of a read-only statement may still read through here.
    if (tr.kind != translator::StatementKind::Query) RefuseInReadOnlyStatement();
    switch (tr.kind) {
    case translator::StatementKind::SetRole:
        session_.role = tr.role;
        return 0;
    case translator::StatementKind::LockTable:
        if (!InTransaction()) StartTransaction();
        ReadyForLock();
        LockTable(tr.lockTable);
        return 0;
    case translator::StatementKind::CreateSequence:
        if (SequenceExists(tr.sequenceName)) throw EDatabaseError("ORA-00955: name is already used by an existing object");
        CreateSequence(tr.sequenceName, tr.sequenceStart, tr.sequenceIncrement);
        return 0;
    case translator::StatementKind::DropSequence:
        if (!SequenceExists(tr.sequenceName)) throw EDatabaseError("ORA-02289: sequence does not exist");
        DropSequence(tr.sequenceName);
        return 0;
    case translator::StatementKind::Commit:
        Commit();
        return 0;
    case translator::StatementKind::Rollback:
        Rollback();
        return 0;
    case translator::StatementKind::Block: {
        // All or nothing, like the server's rollback of a failed block; a
        // COMMIT or ROLLBACK inside the block ends the connection's transaction
        // there and the rest of the block runs under a new savepoint.
        bool lockInside = false;
        for (auto k : tr.stepKinds) lockInside = lockInside || k == translator::StatementKind::LockTable;
        // The lock holds until the transaction ends, so it needs one that
        // outlives the block (the server's implicit transaction).
        if (lockInside && !InTransaction()) StartTransaction();
        if (!tr.stepKinds.empty() && tr.stepKinds[0] == translator::StatementKind::LockTable) ReadyForLock();
        ExecOn(db_, "SAVEPOINT QK_BLOCK");
        bool open = true;
        int64_t last = 0;
        try {
            for (size_t i = 0; i < tr.statements.size(); ++i) {
                translator::StatementKind k = i < tr.stepKinds.size() ? tr.stepKinds[i] : translator::StatementKind::Dml;
                if (k == translator::StatementKind::Commit || k == translator::StatementKind::Rollback) {
                    if (k == translator::StatementKind::Commit) {
                        ExecOn(db_, "RELEASE QK_BLOCK");
                        open = false;
                        Commit();
                    } else {
                        ExecOn(db_, "ROLLBACK TO QK_BLOCK; RELEASE QK_BLOCK");
                        open = false;
                        Rollback();
                    }
                    if (i + 1 < tr.statements.size()) {
                        ExecOn(db_, "SAVEPOINT QK_BLOCK");
                        open = true;
                    }
                    continue;
                }
                if (k == translator::StatementKind::LockTable) {
                    LockTable(tr.statements[i]);
                    continue;
                }
                bool dml = false;
                int64_t n = RunStatement(tr.statements[i], params, dml);
                if (!tr.statementIsCall[i] && dml) last = n;
            }
        } catch (...) {
            if (open) sqlite3_exec(db_, "ROLLBACK TO QK_BLOCK; RELEASE QK_BLOCK", nullptr, nullptr, nullptr);
            throw;
        }
        if (open) ExecOn(db_, "RELEASE QK_BLOCK");
        return last;
    }
    default: {
        int64_t last = 0;
        for (const auto& s : tr.statements) {
            bool dml = false;
            last = RunStatement(s, params, dml);
        }
        return last;
    }
    }
}

void SqliteConnection::ReadyForLock() {
    // A transaction that has only read holds an old snapshot, from which SQLite
    // cannot wait for the write lock. With nothing written and no savepoint to
    // keep, it starts afresh: the server reads committed data per statement, so
    // nothing the transaction can still see changes for the worse.
    // (A COMMIT refused because a statement is still reading leaves things as they were.)
    // Cursors still stepping hold the snapshot too: their rows go to memory first.
    if (savepointDepth_ == 0 && sqlite3_txn_state(db_, "main") == SQLITE_TXN_READ)
        for (Parkable* c : std::vector<Parkable*>(queries_->stepping.begin(), queries_->stepping.end())) c->Park();
    if (savepointDepth_ == 0 && sqlite3_txn_state(db_, "main") == SQLITE_TXN_READ &&
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        ExecOn(db_, "BEGIN");
}

void SqliteConnection::LockTable(const std::string& sqliteTable) {
    // A write to the table takes the write lock of its file, waiting up to the
    // busy timeout while another connection holds it; the lock holds until the
    // transaction ends. (It fails, as on the server, when the table is missing.)
    // As the first statement of a transaction it always sees the latest data.
    ExecOn(db_, "DELETE FROM " + sqliteTable + " WHERE 0");
}

// ---------------------------------------------------------------------------
// Transactions

bool SqliteConnection::InTransaction() const {
    auto use = Use();
    return sqlite3_get_autocommit(db_) == 0;
}
void SqliteConnection::StartTransaction() {
    auto use = Use();
    RefuseInReadOnlyStatement();
    if (InTransaction()) throw EDatabaseError("cannot start a transaction within a transaction");
    ExecOn(db_, "BEGIN");
    savepointDepth_ = 0;
}
void SqliteConnection::Commit() {
    auto use = Use();
    RefuseInReadOnlyStatement();
    if (InTransaction()) ExecOn(db_, "COMMIT");
    savepointDepth_ = 0;
    CheckpointHeldBack(db_);
}
void SqliteConnection::Rollback() {
    auto use = Use();
    RefuseInReadOnlyStatement();
    if (InTransaction()) ExecOn(db_, "ROLLBACK");
    savepointDepth_ = 0;
    CheckpointHeldBack(db_);
}
void SqliteConnection::Savepoint(const std::string& name) {
    auto use = Use();
    RefuseInReadOnlyStatement();
    ExecOn(db_, "SAVEPOINT " + SqlIdentifier(name));
    ++savepointDepth_;
}
void SqliteConnection::ReleaseSavepoint(const std::string& name) {
    auto use = Use();
    RefuseInReadOnlyStatement();
    ExecOn(db_, "RELEASE " + SqlIdentifier(name));
    if (savepointDepth_ > 0) --savepointDepth_;
    if (!InTransaction()) savepointDepth_ = 0;
}
void SqliteConnection::RollbackToSavepoint(const std::string& name) {
    auto use = Use();
    RefuseInReadOnlyStatement();
    ExecOn(db_, "ROLLBACK TO " + SqlIdentifier(name));
}

// ---------------------------------------------------------------------------
// Sequences

void SqliteConnection::CreateSequence(const std::string& name, int64_t start, int64_t increment) {
    auto use = Use();
    RefuseInReadOnlyStatement();
    if (increment == 0) throw EDatabaseError("ORA-04002: INCREMENT must be a non-zero integer");
    Stmt st;
    Prepare(seq_, "INSERT OR IGNORE INTO SEQUENCES(NAME, LAST_VALUE, INCREMENT_BY) VALUES (?1, ?2, ?3)", st);
    std::string key = SequenceKey(name);
    sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st.s, 2, start - increment);
    sqlite3_bind_int64(st.s, 3, increment);
    int rc = sqlite3_step(st.s);
    if (rc != SQLITE_DONE) ThrowFor(seq_, rc);
}

void SqliteConnection::DropSequence(const std::string& name) {
    auto use = Use();
    RefuseInReadOnlyStatement();
    Stmt st;
    Prepare(seq_, "DELETE FROM SEQUENCES WHERE NAME = ?1", st);
    std::string key = SequenceKey(name);
    sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st.s);
    if (rc != SQLITE_DONE) ThrowFor(seq_, rc);
}

// The stored name of a sequence: the name as given, or for an unqualified
// name the one sequence of any schema with that name.
static std::string ResolveSequence(sqlite3* seq, const std::string& name) {
    std::string key = Upper(name);
    Stmt st;
    Prepare(seq, "SELECT NAME FROM SEQUENCES WHERE NAME = ?1 OR (instr(?1, '.') = 0 AND "
                 "substr(NAME, -length(?1) - 1) = '.' || ?1) ORDER BY NAME <> ?1 LIMIT 2",
            st);
    sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> found;
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)));
    if (rc != SQLITE_DONE) ThrowFor(seq, rc);
    if (found.empty()) return {};
    if (found[0] == key) return key;
    if (found.size() > 1) return {};
    return found[0];
}

bool SqliteConnection::SequenceExists(const std::string& name) {
    auto use = Use();
    return !ResolveSequence(seq_, name).empty();
}

int64_t SqliteConnection::SeqStep(const std::string& key) {
    Stmt st;
    Prepare(seq_, "UPDATE SEQUENCES SET LAST_VALUE = LAST_VALUE + INCREMENT_BY WHERE NAME = ?1 RETURNING LAST_VALUE", st);
    sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW) {
        if (rc == SQLITE_DONE) throw EDatabaseError("ORA-02289: sequence does not exist");
        ThrowFor(seq_, rc);
    }
    int64_t v = sqlite3_column_int64(st.s, 0);
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) ThrowFor(seq_, rc);
    return v;
}

int64_t SqliteConnection::NextVal(const std::string& name) {
    auto use = Use();
    RefuseInReadOnlyStatement();
    std::string key = ResolveSequence(seq_, name);
    if (key.empty()) throw EDatabaseError("ORA-02289: sequence does not exist");
    int64_t v = SeqStep(key);
    currVals_[key] = v;
    return v;
}

int64_t SqliteConnection::CurrVal(const std::string& name) {
    auto use = Use();
    std::string key = ResolveSequence(seq_, name);
    if (key.empty()) throw EDatabaseError("ORA-02289: sequence does not exist");
    auto it = currVals_.find(key);
    if (it == currVals_.end())
        throw EDatabaseError("ORA-08002: sequence " + key + ".CURRVAL is not yet defined in this session");
    return it->second;
}

} // namespace qk::db::sqlite
