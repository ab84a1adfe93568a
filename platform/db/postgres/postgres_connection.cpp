/*
 * Runs Oracle statement text on a PostgreSQL server through one libpq connection. A statement is
 * translated, its parameters are bound, and RunUnits sends it with any due BEGIN, savepoints,
 * session settings and pending CLOSE or DEALLOCATE commands in one round. Queries become server
 * cursors that hand out rows from buffered batches and fetch more when those run out; outside the
 * caller's transaction they live in an implicit one, which is committed when its last cursor
 * closes. The session values exist twice, in session_ as the caller sees them and in known_ as
 * last seen on the server, and the difference is written before the next statement. A lost
 * connection is recorded in lost_, and later statements then raise that same error.
 */
#include "platform/db/postgres/postgres_connection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/core/quoting.h"
#include "platform/db/empty_cursor.h"
#include "platform/db/error_texts.h"
#include "platform/db/open_hooks.h"
#include "platform/db/postgres/server_names.h"
#include "platform/db/postgres/server_errors.h"
#include "platform/db/postgres/server_values.h"
#include "platform/db/postgres/server_wire.h"

namespace qk::db::postgres {

using postgres::Command;
using postgres::Lower;
using postgres::Upper;
using postgres::Result;

namespace {

// Built on first call, so a hook may be registered while other statics are still being
// initialised. The two functions below work the same way.
OpenHooks<PostgresConnection>& Hooks() { static OpenHooks<PostgresConnection> h; return h; }
std::mutex& DeclaredMutex() { static std::mutex m; return m; }
std::set<std::string>& Declared() { static std::set<std::string> s; return s; }

constexpr const char* kStatementSavepoint = "qk_stmt";
constexpr const char* kUser = "talvo.user";
constexpr const char* kRole = "talvo.role";
constexpr const char* kCompany = "talvo.empresa";
constexpr const char* kClockOffset = "qk.clock_offset";
constexpr const char* kServerRole = "role";   // the server's own SET ROLE

// talvo.pkg_talvo.programa: parts of letters, digits, _ and $, not starting with a digit.
bool ValidSettingName(const std::string& name) {
    // A setting name outside the server's own list needs a prefix and a dot, so a bare word is
    // refused.
    if (name.find('.') == std::string::npos) return false;
    bool start = true;
    for (char c : name) {
        if (c == '.') {
            // start is still true here after a leading dot or two dots in a row: in "talvo..x" the
            // second dot finds an empty part.
            if (start) return false;
            start = true;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = (c >= '0' && c <= '9') || c == '$';
        // '$' counts with the digits, so it may follow a letter but not open a part: "talvo.a$1"
        // passes, "talvo.$a" and "talvo.1a" do not. Upper case letters are refused as well, so
        // callers lower the name first.
        if (start ? !letter : !(letter || digit)) return false;
        start = false;
    }
    // A name that ends in a dot leaves start true and is refused.
    return !start;
}

// The command that gives a setting its value again.
Command SetCommand(const std::string& name, const std::string& value) {
    // The role needs its own command, and both '' and 'none' mean that no role is set, which RESET
    // ROLE restores.
    if (name == kServerRole)
        return Command::Text(value.empty() || value == "none" ? "RESET ROLE" : "SET ROLE " + SqlIdentifier(value));
    // A plain SET lasts beyond the transaction if that commits, but a rollback takes it back. That
    // is why RestoreSettings writes the values again after one.
    return Command::Text("SET " + SqlIdentifier(name) + " = " + SqlLiteral(value));
}

// A name that the server folded to lower case reads upper case; an Oracle
// double-quoted name keeps its case.
std::string FoldedUpper(const std::string& n, const std::set<std::string>& quoted) {
    return quoted.count(n) ? n : Upper(n);
}

// The result is at least 1, because the server reads a timeout of 0 as no limit. 1.5 gives "1500";
// 0.0002 rounds to 0 and becomes "1".
std::string Milliseconds(double seconds) { return std::to_string(std::max<long long>(1, std::llround(seconds * 1000))); }

double ParseNumber(const std::string& s, double fallback) {
    double d = fallback;
    if (s.empty()) return fallback;
    // from_chars ignores the locale and stops at the first character that is no part of the
    // number, so "30s" reads as 30. Text that does not begin with a number, or a number out of
    // range, gives the fallback.
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    return r.ec == std::errc() ? d : fallback;
}

// Values compare as the session means them: a number setting whose text is
// '' or 0 holds no number.
bool SameSetting(const std::string& name, const std::string& a, const std::string& b) {
    // Equal text settles it for every setting. For the two number settings '' and "0" both parse
    // to 0 and count as equal, so PushSession sends no SET for such a pair.
    if (a == b) return true;
    if (name == kCompany || name == kClockOffset) return ParseNumber(a, 0) == ParseNumber(b, 0);
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// The cursor

// A batch of rows as the server sent it (text form), kept while a cursor or a
// dataset's rows point into it: a value is converted when it is read, as
// postgres::ReadValue reads it.
class ServerBatch final : public RowBatch {
public:
    // The batch holds the result itself, because the text that View returns points into the
    // result's memory. The column types are shared by the batches of one cursor.
    ServerBatch(postgres::Result result, std::shared_ptr<const std::vector<postgres::Oid>> types)
        : result_(std::move(result)), types_(std::move(types)) {}
    size_t Rows() const { return size_t(PQntuples(result_.get())); }
    size_t ColumnCount() const override { return types_->size(); }
    // Gives text without copying it: the view is valid as long as this batch lives. Other types
    // are converted through Value, so View and Value agree on them.
    ValueView View(size_t row, size_t column) const override {
        const pg_result* r = result_.get();
        const int i = int(row), f = int(column);
        ValueView out;
        // The untouched view stands for NULL, here and for empty text below.
        if (PQgetisnull(r, i, f)) return out;
        if (IsText((*types_)[column])) {
            // text as it came: '' is NULL
            const int n = PQgetlength(r, i, f);
            if (n == 0) return out;
            out.kind = ValueView::Kind::Text;
            out.text = std::string_view(PQgetvalue(r, i, f), size_t(n));
            return out;
        }
        const Variant v = Value(row, column);
        switch (v.type()) {
        case Variant::Type::Null: break;
        case Variant::Type::Float:
            out.kind = ValueView::Kind::Number;
            out.number = v.AsFloat();
            break;
        case Variant::Type::DateTime:
            out.kind = ValueView::Kind::DateTime;
            out.number = v.AsFloat();
            break;
        // The remaining types report just their kind and carry no content, so the reader has to
        // call Value for them.
        default: out.kind = ValueView::Kind::Other; break;
        }
        return out;
    }
    Variant Value(size_t row, size_t column) const override {
        const pg_result* r = result_.get();
        const int i = int(row), f = int(column);
        if (PQgetisnull(r, i, f)) return Variant();
        return postgres::ReadValue(PQgetvalue(r, i, f), PQgetlength(r, i, f), (*types_)[column]);
    }

private:
    // The types that ReadValue reads as text as they are.
    static bool IsText(postgres::Oid t) {
        // This list has to match what ReadValue converts. A type that ReadValue converts but that
        // is missing here would come out of View as raw text and out of Value as a converted
        // value.
        switch (t) {
        case postgres::kInt2: case postgres::kInt4: case postgres::kInt8: case postgres::kOid: case postgres::kFloat4:
        case postgres::kFloat8: case postgres::kNumeric: case postgres::kBool: case postgres::kDate:
        case postgres::kTimestamp: case postgres::kTimestampTz: case postgres::kBytea:
            return false;
        default:
            return true;
        }
    }

    postgres::Result result_;
    std::shared_ptr<const std::vector<postgres::Oid>> types_;
};

// A cursor is a queue of batches plus the state of its server side. serverOpen_ turns false once a
// CLOSE is queued, exhausted_ says that no further fetch will be made, and done_ says that the
// caller has been told there are no more rows. The connection lists open cursors by plain pointer,
// so a cursor must leave that list before it is destroyed.
class ServerCursor final : public Cursor {
public:
    ServerCursor(PostgresConnection& c, std::string name, bool userText, int depth)
        : conn_(&c), alive_(c.alive_), name_(std::move(name)), userText_(userText), depth_(depth) {}
    ~ServerCursor() override {
        // The caller may keep a cursor longer than its connection. conn_ is used only while alive_
        // can still be locked, since after that it points to a destroyed object.
        if (alive_.lock()) {
            try {
                conn_->ForgetCursor(this);
            } catch (...) {
                // closing is housekeeping: a lost connection says so on its next statement
            }
        }
    }
    const std::vector<ColumnInfo>& Columns() const override { return cols_; }
    bool Next() override {
        if (done_) return false;
        // The server is asked just when the buffered rows are used up. A fetch that throws has set
        // exhausted_ already, so the following call ends the cursor instead of fetching again.
        if (!HasRows() && serverOpen_ && !exhausted_ && alive_.lock()) conn_->FetchInto(*this, false);
        if (!HasRows()) {
            done_ = true;
            current_.reset();
            // The error of a read-ahead is raised after the rows fetched before it have been
            // handed out. It is cleared before the throw, so it is raised once and later calls
            // return false.
            if (error_) {
                const auto e = *error_;
                error_.reset();
                throw EDatabaseError(e.first, e.second);
            }
            return false;
        }
        // current_ shares the batch, so the current row stays readable when HasRows drops that
        // batch from the queue on the next call.
        current_ = batches_.front();
        currentRow_ = next_++;
        return true;
    }
    Variant Value(size_t column) const override {
        // Before the first Next, after the last row and for a column number beyond the end the
        // value is NULL, not an error.
        return done_ || !current_ || column >= cols_.size() ? Variant() : current_->Value(currentRow_, column);
    }
    // The row stays where the server's batch has it: converted when read.
    void KeepRow(RowValues& row) override {
        // A kept row shares ownership of its batch. One such row therefore holds the memory of the
        // whole batch.
        if (done_ || !current_) row.Clear();
        else row.PointTo(current_, currentRow_);
    }

private:
    friend class PostgresConnection;
    void Take(const postgres::Result& res) {
        // The types are fixed at the first batch, so ColumnsOf must have filled typeList_ before.
        // With an empty list View and Value would index beyond its end.
        if (!types_) types_ = std::make_shared<const std::vector<postgres::Oid>>(typeList_);
        auto batch = std::make_shared<const ServerBatch>(res, types_);
        if (batch->Rows() > 0) batches_.push_back(std::move(batch));
    }
    // Rows not read yet (batches read to their end are let go).
    bool HasRows() {
        // next_ counts within the first batch, so it starts again at 0 when that batch goes. With
        // a batch of 2 rows and next_ at 2, the batch is dropped and reading goes on at row 0 of
        // the next one.
        while (!batches_.empty() && next_ >= batches_.front()->Rows()) {
            batches_.pop_front();
            next_ = 0;
        }
        return !batches_.empty();
    }

    PostgresConnection* conn_;
    std::weak_ptr<PostgresConnection*> alive_;
    std::string name_;
    bool userText_;
    int depth_;                 // the caller's savepoints open when it was declared
    bool serverOpen_ = true;
    bool exhausted_ = false;
    bool done_ = false;
    std::vector<ColumnInfo> cols_;
    std::vector<postgres::Oid> typeList_;
    std::shared_ptr<const std::vector<postgres::Oid>> types_;
    std::deque<std::shared_ptr<const ServerBatch>> batches_;   // the first one's rows from next_ on are unread
    size_t next_ = 0;
    std::shared_ptr<const ServerBatch> current_;
    size_t currentRow_ = 0;
    std::optional<std::pair<std::string, int>> error_;   // met while reading ahead
};

// ---------------------------------------------------------------------------
// Options, hooks

PostgresOptions PostgresOptionsFromSettings(const std::function<std::string(const std::string& key)>& setting) {
    // A missing, unreadable, zero or negative setting leaves the default in place. "0" therefore
    // does not switch a timeout off.
    PostgresOptions o;
    auto read = [&](const char* key, double& out) {
        const std::string v = setting(key);
        double d = ParseNumber(v, -1);
        if (d > 0) out = d;
    };
    read("database/connect_timeout", o.connectTimeoutS);
    read("database/lock_timeout", o.lockTimeoutS);
    read("database/user_text_timeout", o.userTextTimeoutS);
    return o;
}

void PostgresConnection::AddOpenHook(OpenHook hook) { Hooks().Add(std::move(hook)); }
void PostgresConnection::ClearOpenHooks() { Hooks().Clear(); }
void PostgresConnection::DeclareSessionSetting(const std::string& name) {
    // The list belongs to the process and connections on several threads read it. TrackedNames
    // looks at it on each call, so a name declared late also reaches connections that are already
    // open.
    std::lock_guard<std::mutex> lock(DeclaredMutex());
    Declared().insert(Lower(name));
}

// ---------------------------------------------------------------------------
// Opening

namespace {

// The Portuguese text for a failed connection attempt; libpq's first line
// follows as the detail (it never holds the password).
std::string ConnectFailure(PGconn* c, const std::string& address, double timeoutS) {
    // The connection object is null when libpq could not allocate it, and there is no message to
    // ask for then.
    std::string detail = c ? PQerrorMessage(c) : "";
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
    const std::string lower = Lower(detail);
    auto has = [&](const char* s) { return lower.find(s) != std::string::npos; };
    // The first matching test decides, so their order matters. "certificate authentication failed
    // for user" holds both "certificate" and "authentication failed" and gets the text about user
    // and password. The tests look for English words: a message in another language gets the
    // general advice, with the server's own line still attached.
    std::string why;
    if (c && PQconnectionNeedsPassword(c))
        why = "O servidor pede uma senha e nenhuma foi dada: informe-a nos parâmetros da ligação ou no arquivo de "
              "senhas do PostgreSQL (PGPASSFILE).";
    else if (has("password authentication failed") || has("authentication failed"))
        why = "O servidor recusou o usuário ou a senha: confira-os.";
    else if (has("certificate") || has("ssl") || has("tls"))
        why = "O certificado do servidor não foi aceito (a autoridade certificadora ou o nome do servidor não "
              "conferem) e a ligação foi recusada: confira o certificado raiz (sslrootcert) e o nome do servidor "
              "no endereço.";
    else if (has("timeout expired"))
        why = "O servidor não respondeu dentro do tempo limite de " + std::to_string(std::lround(timeoutS)) +
              " s: confira o endereço e a rede.";
    else if (has("database") && has("does not exist"))
        why = "O banco de dados indicado não existe nesse servidor: confira o nome do banco no endereço.";
    else if (has("role") && has("does not exist"))
        why = "O usuário indicado não existe nesse servidor: confira-o.";
    else
        why = "Confira o endereço, se o servidor está no ar e se a rede o alcança.";
    return WithTechnicalDetail("Não foi possível ligar ao servidor de banco de dados " + address + ". " + why,
                               detail.substr(0, detail.find('\n')));
}

} // namespace

std::unique_ptr<PostgresConnection> PostgresConnection::Open(const std::string& serverName, const PostgresOptions& options) {
    std::unique_ptr<PostgresConnection> c(new PostgresConnection());
    c->options_ = options;
    // fetchRows is raised to 1 first because clamp needs its lower bound not to exceed the upper
    // one. With fetchRows 0 and firstFetchRows 50 both end up as 1.
    if (c->options_.fetchRows < 1) c->options_.fetchRows = 1;
    c->options_.firstFetchRows = std::clamp(c->options_.firstFetchRows, 1, c->options_.fetchRows);
    c->address_ = RedactedServerAddress(serverName);
    c->alive_ = std::make_shared<PostgresConnection*>(c.get());
    c->Connect(serverName);
    // The hooks run last, when the session is set up and its settings have been read, so a hook
    // can run statements. If one throws, the connection is destroyed and the caller gets none.
    Hooks().Run(*c);
    return c;
}

PostgresConnection::~PostgresConnection() {
    // Cursors that outlive the connection test this pointer, so it goes before anything they would
    // use.
    alive_.reset();
    if (cancel_) PQfreeCancel(cancel_);
}

void PostgresConnection::Connect(const std::string& serverName) {
    // p has to live until the connect call returns, because the two arrays below hold pointers
    // into its strings.
    const ServerConnectParams p = ConnectParamsFor(serverName, options_.password, options_.connectTimeoutS);
    std::vector<const char*> keys, values;
    for (const auto& [k, v] : p.keywords) {
        keys.push_back(k.c_str());
        values.push_back(v.c_str());
    }
    // libpq finds the end of both arrays by a null pointer.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        // The message is built before PQfinish, which frees the text that libpq keeps in the
        // connection object. That object has to be released even though the attempt failed.
        const std::string msg = ConnectFailure(c, address_, options_.connectTimeoutS);
        if (c) PQfinish(c);
        throw EDatabaseError(msg);
    }
    wire_ = std::make_unique<postgres::Wire>(c);
    // The cancel object is taken once, up front. It lets another thread cancel a running statement
    // without touching the connection object that is in use.
    cancel_ = PQgetCancel(c);
    backendPid_ = PQbackendPID(c);

    // The session as the translated statements expect it.
    std::vector<Command> setup = {
        Command::Text("SET search_path = talvo, qk, pg_catalog, public"),
        Command::Text("SET lock_timeout = " + Milliseconds(options_.lockTimeoutS)),
        Command::Text("SET DateStyle = 'ISO, YMD'"),
        Command::Text("SET IntervalStyle = 'postgres'"),
        Command::Text("SET standard_conforming_strings = on"),
        Command::Text("SHOW statement_timeout"),
        Command::Text("SELECT upper(session_user::text)"),
        // The settings that the routines read and write, as their source names them.
        Command::Text("SELECT DISTINCT lower(m[1]) FROM pg_catalog.pg_proc p"
                      " JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace,"
                      " regexp_matches(p.prosrc, '''((?:talvo|qk)\\.[A-Za-z0-9_$.]+)''', 'g') m"
                      " WHERE n.nspname ~ '^(talvo(_[a-z0-9_]+)?|qk)$'"),
    };
    // The results are read by position below: 5 is the statement timeout, 6 the login name and 7
    // the settings found in the routines. A command added to the list before those moves the
    // numbers.
    auto results = wire_->Run(setup);
    for (size_t i = 0; i < results.size(); ++i)
        if (!postgres::Succeeded(results[i].get())) {
            postgres::ThrowServerError(postgres::ErrorOf(results[i].get(), c), Context());
        }
    defaultStatementTimeout_ = PQgetvalue(results[5].get(), 0, 0);
    defaultUser_ = PQgetvalue(results[6].get(), 0, 0);
    for (int r = 0; r < PQntuples(results[7].get()); ++r) {
        const std::string name = PQgetvalue(results[7].get(), r, 0);
        // The search in the routines is looser than the rule for names: it would also find
        // 'talvo..x', which is dropped here.
        if (ValidSettingName(name)) discovered_.insert(name);
    }
    session_.user = defaultUser_;
    ApplyPulled(ReadSettings());
    // Reading the settings goes through RunUnits, which marks the session as stale, so the mark is
    // cleared afterwards. PullSession does the same.
    sessionStale_ = false;
}

// ---------------------------------------------------------------------------
// Rounds

postgres::ErrorContext PostgresConnection::Context(const std::string& sql) const {
    // Without a statement text the verb and target table stay unset. The cancel flag is as it
    // stands now, so Fail reads it once more when the failure is known.
    postgres::ErrorContext c;
    c.address = address_;
    c.cancelRequested = cancelRequested_.load();
    if (!sql.empty()) {
        c.verb = postgres::VerbOf(sql);
        c.targetTable = postgres::TargetTableOf(sql);
    }
    return c;
}

void PostgresConnection::EnsureUsable() {
    if (lost_) throw postgres::ErrorFor(*lost_);
}

// Turns a failed result into the exception for the caller. The SQLSTATE is kept because
// RunPrepared and OpenCursor decide by it whether a second attempt makes sense.
[[noreturn]] void PostgresConnection::Fail(const Result& failed, postgres::ErrorContext ctx) {
    postgres::ServerError e = postgres::ErrorOf(failed.get(), wire_->Connection());
    lastSqlstate_ = e.sqlstate;
    ctx.cancelRequested = ctx.cancelRequested || cancelRequested_.load();
    if (wire_->Broken()) e.connectionLost = true;
    const postgres::OracleError o = postgres::OracleErrorOf(e, ctx);
    // Never opened again behind the caller's back: every later call says the same.
    if (e.connectionLost) lost_ = o;
    throw postgres::ErrorFor(o);
}

std::vector<Result> PostgresConnection::Round(const std::vector<Command>& commands) {
    // The flag is cleared before busy_ is set. Cancel acts just while busy_ is true, so in this
    // order a cancel meant for this round cannot be wiped out by its start.
    cancelRequested_ = false;
    busy_ = true;
    std::vector<Result> r;
    try {
        r = wire_->Run(commands);
    } catch (...) {
        busy_ = false;
        throw;
    }
    busy_ = false;
    return r;
}

// Adds a SET for each value where the caller's session differs from what the server was last known
// to hold. The values are noted in pushed and not in known_, because the round may still fail and
// take them back.
void PostgresConnection::PushSession(std::vector<Command>& out, std::map<std::string, std::string>& pushed) {
    for (const auto& [name, value] : SessionAsSettings()) {
        auto it = known_.find(name);
        const std::string before = it == known_.end() ? std::string() : it->second;
        // A server without a stored user already means the login's own name, so this costs no
        // command on a new connection.
        if (name == kUser && before.empty() && value == defaultUser_) continue;
        if (SameSetting(name, before, value)) continue;
        out.push_back(SetCommand(name, value));
        pushed[name] = value;
    }
}

// Sends segments as one round and returns the results of their bodies. In a transaction each
// segment sits in its own savepoint: a body of one UPDATE with one pending CLOSE goes out as
// SAVEPOINT, CLOSE, UPDATE, RELEASE. After a failure the failed segment is rolled back, earlier
// ones stand, and the error is thrown. With beginImplicit a failure ends the new transaction as a
// whole.
std::vector<Result> PostgresConnection::RunUnits(std::vector<Segment> segments, const postgres::ErrorContext& ctx,
                                                 bool beginImplicit) {
    EnsureUsable();
    // Only for this round (the rounds that undo or read say nothing to it).
    const auto keep = std::move(onBodyResults_);
    onBodyResults_ = nullptr;
    const bool inTransaction = userTransaction_ || implicitTransaction_ || beginImplicit;
    std::vector<Command> cmds;
    // The caller's BEGIN is put off until the first round that needs it, so a transaction in which
    // nothing runs costs no round trip.
    if (needBegin_ || beginImplicit) cmds.push_back(Command::Text("BEGIN"));
    const size_t beginCount = cmds.size();
    // Housekeeping and what the caller changed in Session() go first, inside
    // the first segment, so that a failure undoes them with it.
    std::vector<Command> lead;
    for (const std::string& n : pendingDeallocates_) lead.push_back(Command::Text("DEALLOCATE " + n));
    // These cursors end with their transaction, so outside one there is nothing left to close.
    if (inTransaction)
        for (const std::string& n : pendingCloses_) lead.push_back(Command::Text("CLOSE " + n));
    std::map<std::string, std::string> pushed;
    PushSession(lead, pushed);
    const std::vector<Segment> asGiven = segments;
    // A segment that is undone would undo them too: they go in one of their own then.
    if (segments.empty() || (segments.front().undo && !lead.empty())) segments.insert(segments.begin(), Segment{});
    segments.front().body.insert(segments.front().body.begin(), lead.begin(), lead.end());
    // Either 0 or 1: whether a segment was put in front of the caller's own. Its results are left
    // out of what is returned.
    const size_t added = segments.size() - asGiven.size();

    // Where each segment's body starts and ends in `cmds`.
    struct Span {
        size_t first, last, bodyFirst;
    };
    std::vector<Span> spans;
    for (const Segment& s : segments) {
        Span span{cmds.size(), 0, 0};
        // Read-only state, time limit and undo all rest on the savepoint, so a segment outside a
        // transaction gets none of them. OpenCursor starts a transaction if there is none, which
        // gives a user's text these limits.
        if (inTransaction) {
            cmds.push_back(Command::Text(std::string("SAVEPOINT ") + kStatementSavepoint));
            if (s.readOnly) cmds.push_back(Command::Text("SET LOCAL transaction_read_only = on"));
            if (s.timeLimitS > 0) cmds.push_back(Command::Text("SET LOCAL statement_timeout = " + Milliseconds(s.timeLimitS)));
        }
        span.bodyFirst = cmds.size();
        cmds.insert(cmds.end(), s.body.begin(), s.body.end());
        if (inTransaction) {
            // The end of the savepoint ends its read-only state; a rollback to
            // it also undoes whatever the work set (set_config among them).
            if (s.undo) {
                cmds.push_back(Command::Text(std::string("ROLLBACK TO SAVEPOINT ") + kStatementSavepoint));
            } else if (s.timeLimitS > 0) {
                // Releasing a savepoint keeps a timeout that was set inside it, unlike the
                // read-only state, so the value read at connect is put back by hand. An undone
                // segment needs no such step, as its rollback restores the old value.
                cmds.push_back(Command::Text("SET LOCAL statement_timeout = " + SqlLiteral(defaultStatementTimeout_)));
            }
            // Also needed after the rollback: ROLLBACK TO SAVEPOINT leaves the savepoint itself
            // open, and one more would pile up with each segment.
            cmds.push_back(Command::Text(std::string("RELEASE SAVEPOINT ") + kStatementSavepoint));
        }
        span.last = cmds.size() - 1;
        spans.push_back(span);
    }

    std::vector<Result> results = Round(cmds);
    // What ran may have changed settings on the server, so the next call of Session() has to read
    // them again.
    sessionStale_ = true;
    // The BEGIN ran (or the connection is gone).
    if (beginCount && postgres::Succeeded(results[0].get())) needBegin_ = false;
    // The index of the first failed command; the number of results means that none failed.
    size_t failed = results.size();
    for (size_t i = 0; i < results.size(); ++i)
        if (!postgres::Succeeded(results[i].get())) {
            failed = i;
            break;
        }
    // The bodies' results (without the housekeeping in front), segment after segment.
    std::vector<Result> body;
    for (size_t k = added; k < spans.size(); ++k) {
        // When the housekeeping shares the first segment its results are skipped. With 2 such
        // commands and a body of 1 the segment's body holds 3, and the loop takes just the third.
        const size_t skip = k == 0 ? lead.size() : 0;
        for (size_t i = spans[k].bodyFirst + skip; i < spans[k].bodyFirst + segments[k].body.size(); ++i)
            body.push_back(results[i]);
    }
    // Called for failed rounds too and before any throw, so that a statement prepared successfully
    // is remembered even if its execution failed.
    if (keep) keep(body);
    // Housekeeping is done once it was sent: a CLOSE or DEALLOCATE that failed
    // had nothing left to act on.
    const bool failedInHousekeeping =
        failed < results.size() && failed >= spans.front().bodyFirst && failed < spans.front().bodyFirst + lead.size() - pushed.size();
    // Nothing of the lead ran if BEGIN or the first SAVEPOINT failed, and the lists are kept for
    // the next round then. With BEGIN at 0 and SAVEPOINT at 1 the body starts at 2, so a failure
    // at 0 or 1 clears nothing.
    if (failed >= spans.front().bodyFirst) {
        pendingDeallocates_.clear();
        if (inTransaction) pendingCloses_.clear();
    }
    if (failed == results.size()) {
        // Recorded only when the whole round succeeded, because a rollback would have taken the
        // new values back.
        for (const auto& [n, v] : pushed) known_[n] = v;
        if (beginImplicit) implicitTransaction_ = true;
        return body;
    }

    // Counts the segments as sent. OpenCursor uses it to tell a failed declaration, segment 0,
    // from a failed first fetch, segment 1.
    lastFailedSegment_ = 0;
    for (size_t k = 0; k < spans.size(); ++k)
        if (failed >= spans[k].first) lastFailedSegment_ = k;
    Result bad = results[failed];
    if (!wire_->Broken() && bad) {
        // Undo the failed segment; the work before it stands.
        std::vector<Command> undo;
        // If the BEGIN itself failed or was this round's own, the whole transaction goes.
        // Otherwise the caller's transaction stays and just the failed segment's savepoint is
        // undone.
        if (beginImplicit || failed < beginCount) {
            undo.push_back(Command::Text("ROLLBACK"));
        } else if (inTransaction) {
            undo.push_back(Command::Text(std::string("ROLLBACK TO SAVEPOINT ") + kStatementSavepoint));
            undo.push_back(Command::Text(std::string("RELEASE SAVEPOINT ") + kStatementSavepoint));
        }
        // A cancel that arrives late may stop the undo itself: once more then.
        for (int attempt = 0; attempt < 3 && !undo.empty(); ++attempt) {
            // Sent through the wire directly and not through Round, which would clear the cancel
            // flag that Fail still has to read. busy_ is false by now, so a new cancel cannot aim
            // at the undo.
            auto r = wire_->Run(undo);
            bool ok = true;
            for (auto& x : r) ok = ok && postgres::Succeeded(x.get());
            if (ok || wire_->Broken()) break;
        }
        // Not the caller's failure: its work once more, without the housekeeping.
        if (failedInHousekeeping && !wire_->Broken()) {
            if (keep) onBodyResults_ = keep;
            // This cannot go round for ever: the housekeeping lists were cleared above, so the
            // second run has none to fail on. The callback is handed over again, because this run
            // has taken it out of its field.
            return RunUnits(asGiven, ctx, beginImplicit);
        }
    }
    Fail(bad, ctx);
}

// ---------------------------------------------------------------------------
// Session state

std::vector<std::string> PostgresConnection::TrackedNames() const {
    // The names to read from the server: the fixed ones, those declared by the program, those
    // found in the routines and those of the caller's variables. A set, so a name known from two
    // sources is read once.
    std::set<std::string> names = {kUser, kRole, kCompany, kClockOffset, kServerRole};
    {
        std::lock_guard<std::mutex> lock(DeclaredMutex());
        names.insert(Declared().begin(), Declared().end());
    }
    names.insert(discovered_.begin(), discovered_.end());
    for (const auto& [k, v] : session_.vars) {
        const std::string n = "talvo." + Lower(k);
        if (ValidSettingName(n)) names.insert(n);
    }
    return {names.begin(), names.end()};
}

// The caller's session in the form the server stores. A zero company or clock offset becomes '',
// which SameSetting treats as equal to 0.
std::map<std::string, std::string> PostgresConnection::SessionAsSettings() const {
    std::map<std::string, std::string> s;
    s[kUser] = session_.user;
    s[kRole] = session_.role;
    s[kCompany] = session_.company == 0 ? std::string() : postgres::NumberText(session_.company);
    s[kClockOffset] = clockOffset_ == 0 ? std::string() : postgres::NumberText(clockOffset_);
    for (const auto& [k, v] : session_.vars) {
        const std::string n = "talvo." + Lower(k);
        // A variable whose name matches one of the three fields is skipped, so it cannot overwrite
        // user, role or company set above.
        if (ValidSettingName(n) && n != kUser && n != kRole && n != kCompany) s[n] = v;
    }
    // A variable the caller removed is emptied on the server.
    for (const auto& [n, v] : known_)
        if (n.rfind("talvo.", 0) == 0 && !s.count(n) && !v.empty()) s[n] = "";
    return s;
}

Command PostgresConnection::ReadCommand() const {
    const std::vector<std::string> names = TrackedNames();
    std::string array = "{";
    // The names stand unquoted in the array text, where a comma or a brace would change its
    // meaning.
    for (size_t i = 0; i < names.size(); ++i) array += (i ? "," : "") + names[i];
    array += "}";
    postgres::BoundValue v;
    v.data = array;
    // The second argument makes a setting that does not exist come back as NULL instead of failing
    // the query. SettingsOf turns that into ''.
    return Command::Text("SELECT n, current_setting(n, true) FROM unnest($1::text[]) AS n", {v});
}

std::map<std::string, std::string> PostgresConnection::SettingsOf(const pg_result* r) {
    std::map<std::string, std::string> out;
    for (int i = 0; i < PQntuples(r); ++i)
        out[PQgetvalue(r, i, 0)] = PQgetisnull(r, i, 1) ? std::string() : PQgetvalue(r, i, 1);
    return out;
}

// RunUnits writes the caller's unsent changes ahead of this query, so the values read already
// include them and the pull does not lose them.
std::map<std::string, std::string> PostgresConnection::ReadSettings() {
    std::vector<Segment> segs(1);
    segs[0].body.push_back(ReadCommand());
    auto r = RunUnits(std::move(segs), Context());
    return SettingsOf(r.back().get());
}

// Takes over values read from the server: user, role and company into their fields, other "talvo."
// names into the variables, where an empty value removes the entry. The clock offset is not taken
// over; it stays as the caller set it.
void PostgresConnection::ApplyPulled(const std::map<std::string, std::string>& values) {
    auto get = [&](const char* n) {
        auto it = values.find(n);
        return it == values.end() ? std::string() : it->second;
    };
    const std::string user = get(kUser);
    session_.user = user.empty() ? defaultUser_ : user;
    session_.role = get(kRole);
    session_.company = ParseNumber(get(kCompany), 0);
    for (const auto& [n, v] : values) {
        if (n.rfind("talvo.", 0) != 0 || n == kUser || n == kRole || n == kCompany) continue;
        // 6 is the length of "talvo.", so "talvo.pkg.x" becomes the key "PKG.X". SessionAsSettings
        // lowers it again on the way back.
        const std::string key = Upper(n.substr(6));
        if (v.empty()) session_.vars.erase(key);
        else session_.vars[key] = v;
    }
    // After this known_ matches the server, and whatever the caller changes in the session from
    // here on shows up as a difference in PushSession.
    for (const auto& [n, v] : values) known_[n] = v;
}

void PostgresConnection::PullSession() {
    ApplyPulled(ReadSettings());
    sessionStale_ = false;
}

SessionState& PostgresConnection::Session() {
    // Read lazily: many statements in a row cost a single read when somebody looks. The returned
    // reference may be written to, and such changes travel with the next round.
    if (sessionStale_ && !lost_) {
        try {
            PullSession();
        } catch (const EDatabaseError&) {
            // what was last known stands; the next statement reports the failure
        }
    }
    return session_;
}

void PostgresConnection::RestoreSettings(const std::map<std::string, std::string>& before) {
    // The role is written even when it is empty, because for it the empty value is a command of
    // its own, RESET ROLE.
    std::vector<Segment> segs(1);
    for (const auto& [n, v] : before)
        if (n == kServerRole || !v.empty()) segs[0].body.push_back(SetCommand(n, v));
    // Nothing of the caller's is pending any more: what it set is in `before`.
    known_ = before;
    RunUnits(std::move(segs), Context());
    ApplyPulled(before);
    sessionStale_ = false;
}

// ---------------------------------------------------------------------------
// Translation and statements

std::shared_ptr<const translator::Translation> PostgresConnection::Translate(const std::string& oracleSql, bool userText) {
    // User text is translated under its own rules: kept apart.
    return translations_.Get((userText ? "\x01" : "") + oracleSql,
                             [&] { return TranslateForServer(oracleSql, userText); });
}

// Gives one value for each name in the statement's list, in that order. A name that occurs twice
// is bound twice, and if the caller passes two parameters of the same name the first one counts.
std::vector<postgres::BoundValue> PostgresConnection::Bind(const translator::Translation& st, size_t index,
                                                          const ParamValues& params) {
    std::vector<postgres::BoundValue> out;
    if (index >= st.paramNames.size()) return out;
    for (const std::string& name : st.paramNames[index]) {
        const ParamValue* found = nullptr;
        for (const ParamValue& p : params) {
            // The caller may write the name as ":id", "id" or "ID"; all three become "ID", the
            // form compared with the translation's names.
            const std::string n = Upper(!p.name.empty() && p.name[0] == ':' ? p.name.substr(1) : p.name);
            if (n == name) {
                found = &p;
                break;
            }
        }
        // A parameter the caller did not give still takes its place with a default value, so the
        // ones after it do not shift.
        out.push_back(found ? postgres::BindValue(found->value, found->isDateTime, found->isNumber) : postgres::BoundValue{});
    }
    return out;
}

// The commands that run a statement as a prepared statement of this
// connection (preparing it on first use).
std::vector<Command> PostgresConnection::PreparedCommands(const std::string& sql, std::vector<postgres::BoundValue> values,
                                                          std::string& key, bool& fresh) {
    // The types belong to the key, because the same text with other parameter types needs a
    // prepared statement of its own. The zero character cannot occur in text sent to the server,
    // so text and types cannot run together.
    key = sql;
    key += '\0';
    for (const auto& v : values) key += std::to_string(v.type) + ",";
    std::vector<Command> out;
    auto it = prepared_.find(key);
    Command exec;
    exec.kind = Command::Kind::Prepared;
    exec.params = std::move(values);
    if (it != prepared_.end()) {
        // Moves the entry to the front of the list. splice keeps list iterators valid, so the one
        // stored in the map still points to it.
        preparedLru_.splice(preparedLru_.begin(), preparedLru_, it->second.lru);
        exec.name = it->second.name;
        ++preparedReuses_;
        fresh = false;
    } else {
        Command prep;
        prep.kind = Command::Kind::Prepare;
        // The number only grows, so a DEALLOCATE still waiting for an old name cannot hit a newer
        // statement.
        prep.name = "qk_s" + std::to_string(++nextPrepared_);
        prep.sql = sql;
        for (const auto& v : exec.params) prep.types.push_back(v.type);
        exec.name = prep.name;
        out.push_back(std::move(prep));
        // The statement is not in the cache yet. The caller has to call KeepPrepared once the
        // server has accepted it, or the next use prepares it anew.
        fresh = true;
    }
    out.push_back(std::move(exec));
    return out;
}

void PostgresConnection::KeepPrepared(const std::string& key, const std::string& name) {
    if (prepared_.count(key)) return;
    preparedLru_.push_front(key);
    prepared_[key] = Prepared{name, preparedLru_.begin()};
    // The least recently used statement makes room. It is forgotten here at once, while its
    // DEALLOCATE waits for the next round and so costs no round trip.
    if (prepared_.size() > kPreparedCacheSize) {
        const std::string old = preparedLru_.back();
        preparedLru_.pop_back();
        pendingDeallocates_.push_back(prepared_[old].name);
        prepared_.erase(old);
    }
}

void PostgresConnection::DropPrepared(const std::string& key) {
    auto it = prepared_.find(key);
    if (it == prepared_.end()) return;
    pendingDeallocates_.push_back(it->second.name);
    preparedLru_.erase(it->second.lru);
    prepared_.erase(it);
}

// Runs statements (already translated) as one unit; returns their results.
std::vector<Result> PostgresConnection::RunPrepared(const std::vector<Statement>& statements,
                                                    const postgres::ErrorContext& ctx) {
    // At most two passes: the second comes after SQLSTATE 0A000, which the server raises when a
    // prepared plan would now return other columns.
    for (int attempt = 0;; ++attempt) {
        std::vector<Segment> segs(1);
        struct Step {
            std::string key, name;
            bool fresh = false;
            size_t prepareAt = 0, execAt = 0;
        };
        std::vector<Step> steps;
        for (const auto& [sql, values] : statements) {
            Step s;
            auto cmds = PreparedCommands(sql, values, s.key, s.fresh);
            s.name = cmds.back().name;
            // Notes where each statement's commands lie in the body. With a new statement followed
            // by a known one the body is prepare, execute, execute, which gives the pairs 0/1 and
            // 2/2: a known statement has both positions the same.
            s.prepareAt = segs[0].body.size();
            s.execAt = segs[0].body.size() + cmds.size() - 1;
            segs[0].body.insert(segs[0].body.end(), cmds.begin(), cmds.end());
            steps.push_back(s);
        }
        // A statement prepared in the round stays known, even when a later one failed.
        onBodyResults_ = [&](const std::vector<Result>& body) {
            // The results can be fewer than the commands if the round broke off, hence the check
            // of the position.
            for (const Step& s : steps)
                if (s.fresh && s.prepareAt < body.size() && postgres::Succeeded(body[s.prepareAt].get()))
                    KeepPrepared(s.key, s.name);
        };
        try {
            auto r = RunUnits(std::move(segs), ctx);
            onBodyResults_ = nullptr;
            std::vector<Result> out;
            for (const Step& s : steps) out.push_back(r[s.execAt]);
            return out;
        } catch (const EDatabaseError&) {
            // The callback refers to local variables of this pass, so it must not stay set after
            // it. RunUnits does not take it when the connection was lost before, so it is cleared
            // on this path as well.
            onBodyResults_ = nullptr;
            // A table changed under a statement prepared before: prepare it afresh, once.
            if (attempt == 0 && lastSqlstate_ == "0A000" && !lost_) {
                for (const Step& s : steps) DropPrepared(s.key);
                continue;
            }
            throw;
        }
    }
}

int64_t PostgresConnection::Execute(const std::string& oracleSql, const ParamValues& params) {
    // Shared ownership keeps the translation alive while it is used, whatever happens to its cache
    // entry meanwhile.
    const auto held = Translate(oracleSql);
    const translator::Translation& tr = *held;
    switch (tr.kind) {
    case translator::StatementKind::Commit:
        Commit();
        return 0;
    case translator::StatementKind::Rollback:
        Rollback();
        return 0;
    case translator::StatementKind::SetRole:
        RunSetRole(tr);
        return 0;
    case translator::StatementKind::LockTable:
        // A table lock ends with its transaction, so one is started if needed. It stays open until
        // the caller commits or rolls back.
        if (!userTransaction_) StartTransaction();
        RunPrepared({{tr.statements[0], {}}}, Context(tr.statements[0]));
        return 0;
    case translator::StatementKind::Block:
        return RunBlock(tr, params);
    default:
        break;
    }
    AutocommitReady();
    int64_t last = 0;
    for (size_t i = 0; i < tr.statements.size(); ++i) {
        auto r = RunPrepared({{tr.statements[i], Bind(tr, i, params)}}, Context(tr.statements[i]));
        const char* n = PQcmdTuples(r[0].get());
        // The count of the last statement is returned, and 0 for anything but DML. PQcmdTuples
        // gives an empty text for commands that have no count.
        last = (tr.kind == translator::StatementKind::Dml && n && *n) ? std::atoll(n) : 0;
    }
    return last;
}

// Outside the caller's transaction a statement commits at once: an implicit
// transaction that open cursors hold ends first (they read their rows).
void PostgresConnection::AutocommitReady() {
    if (userTransaction_ || !implicitTransaction_) return;
    // Reads what is left of the open cursors into memory, which also closes them on the server.
    // The last one to close may have committed the implicit transaction already, and the next call
    // does nothing then.
    ParkCursors(0);
    EndImplicitIfIdle();
}

void PostgresConnection::RunSetRole(const translator::Translation& tr) {
    std::vector<Segment> segs(1);
    // SET ROLE NONE: back to the login's own rights.
    const bool none = Upper(tr.role) == "NONE";
    // The role and the setting that names it change in one unit, so one cannot be in force without
    // the other.
    segs[0].body.push_back(Command::Text(none ? "SET ROLE NONE" : tr.statements[0]));
    segs[0].body.push_back(SetCommand(kRole, tr.role));
    postgres::ErrorContext ctx = Context();
    ctx.setRole = true;
    ctx.role = tr.role;
    RunUnits(std::move(segs), ctx);
    // Written after success only. With known_ updated as well, PushSession sees no difference and
    // does not send the setting again.
    session_.role = tr.role;
    known_[kRole] = tr.role;
}

// Runs the steps of a block and returns the row count of its last counting DML statement. For
// UPDATE of 3 rows, COMMIT and a call, the COMMIT makes the UPDATE run and sets the result to 3;
// the call does not count and leaves it.
int64_t PostgresConnection::RunBlock(const translator::Translation& tr, const ParamValues& params) {
    bool locks = false;
    for (auto k : tr.stepKinds) locks = locks || k == translator::StatementKind::LockTable;
    // A lock holds until the transaction ends, so it needs one that outlives the block.
    if (locks && !userTransaction_) StartTransaction();
    AutocommitReady();
    int64_t last = 0;
    // The statements between two COMMIT/ROLLBACK steps run as one unit (all
    // or nothing, as the server runs a block).
    std::vector<std::pair<std::string, std::vector<postgres::BoundValue>>> piece;
    std::vector<bool> pieceCounts;
    auto flush = [&] {
        if (piece.empty()) return;
        // An error is reported in the context of the last statement of the piece, whichever of
        // them failed.
        auto r = RunPrepared(piece, Context(piece.back().first));
        for (size_t i = 0; i < r.size(); ++i) {
            const char* n = PQcmdTuples(r[i].get());
            if (pieceCounts[i] && n && *n) last = std::atoll(n);
        }
        piece.clear();
        pieceCounts.clear();
    };
    for (size_t i = 0; i < tr.statements.size(); ++i) {
        // A step without a stated kind is treated as DML.
        const translator::StatementKind k = i < tr.stepKinds.size() ? tr.stepKinds[i] : translator::StatementKind::Dml;
        if (k == translator::StatementKind::Commit || k == translator::StatementKind::Rollback) {
            // What was collected has to run before the COMMIT or ROLLBACK, or it would fall
            // outside the transaction that this step ends.
            flush();
            if (k == translator::StatementKind::Commit) Commit();
            else Rollback();
            continue;
        }
        piece.emplace_back(tr.statements[i], Bind(tr, i, params));
        const bool call = i < tr.statementIsCall.size() && tr.statementIsCall[i];
        pieceCounts.push_back(!call && k == translator::StatementKind::Dml);
    }
    flush();
    return last;
}

// ---------------------------------------------------------------------------
// Cursors

std::unique_ptr<Cursor> PostgresConnection::Query(const std::string& oracleSql, const ParamValues& params) {
    const auto held = Translate(oracleSql);
    // Text that is not a single query is executed all the same, and the caller gets a cursor
    // without rows.
    if (held->kind != translator::StatementKind::Query || held->statements.size() != 1) {
        Execute(oracleSql, params);
        return std::make_unique<EmptyCursor>();
    }
    return OpenCursor(*held, params, false);
}

std::unique_ptr<Cursor> PostgresConnection::QueryReadOnly(const std::string& oracleSql, const ParamValues& params) {
    const auto held = Translate(oracleSql, true);
    // Refused before anything is sent: a user's text has to be exactly one query.
    if (held->kind != translator::StatementKind::Query || held->statements.size() != 1) throw EDatabaseError(kReadOnlyRefusal);
    return OpenCursor(*held, params, true);
}

// The name of a new cursor: the first of qk_c1, qk_c2, … that no open cursor
// holds and no CLOSE waits for. A statement opened again gets the same name
// (unless another cursor is open meanwhile), so its declaration stays prepared.
std::string PostgresConnection::FreeCursorName() const {
    for (uint64_t n = 1;; ++n) {
        std::string name = "qk_c" + std::to_string(n);
        const bool held =
            std::any_of(cursors_.begin(), cursors_.end(), [&](const ServerCursor* c) { return c->name_ == name; }) ||
            std::find(pendingCloses_.begin(), pendingCloses_.end(), name) != pendingCloses_.end();
        if (!held) return name;
    }
}

// Declares a cursor and fetches its first rows in the same round. A short result is therefore
// complete after it, and the cursor is closed again at once.
std::unique_ptr<Cursor> PostgresConnection::OpenCursor(const translator::Translation& st, const ParamValues& params, bool userText) {
    EnsureUsable();
    const std::string& sql = st.statements[0];
    // The cursor joins the connection's list after success only. If the round throws, its
    // destructor calls ForgetCursor, which does not find it and leaves everything as it is.
    auto cursor = std::make_unique<ServerCursor>(*this, FreeCursorName(), userText, int(savepoints_.size()));
    const std::string fetch = "FETCH FORWARD " + std::to_string(options_.firstFetchRows) + " FROM " + cursor->name_;
    const std::string declaration = "DECLARE " + cursor->name_ + " NO SCROLL CURSOR FOR " + sql;
    postgres::ErrorContext ctx = Context(sql);
    ctx.userText = userText;
    // A cursor of this kind needs an open transaction, so one is begun when neither the caller's
    // nor an implicit one is there.
    const bool begin = !userTransaction_ && !implicitTransaction_;
    std::vector<Result> r;
    for (int attempt = 0;; ++attempt) {
        std::vector<Segment> segs;
        Segment declare;
        // The system's statements are declared by a statement kept prepared
        // (the server parses each once per connection); a user's text, typed
        // once, is sent as it is.
        std::string key;
        bool fresh = false;
        if (userText) {
            declare.body.push_back(Command::Text(declaration, Bind(st, 0, params)));
        } else {
            auto cmds = PreparedCommands(declaration, Bind(st, 0, params), key, fresh);
            declare.body.insert(declare.body.end(), cmds.begin(), cmds.end());
            if (fresh) {
                const std::string name = declare.body.front().name;
                // key and name are copied into the callback, because name is gone when RunUnits
                // calls it.
                onBodyResults_ = [this, key, name](const std::vector<Result>& body) {
                    if (!body.empty() && postgres::Succeeded(body.front().get())) KeepPrepared(key, name);
                };
            }
        }
        if (userText) {
            // Declared read-only (the planner may call functions), kept by the
            // release of its savepoint; fetched read-only and undone.
            declare.readOnly = true;
            declare.timeLimitS = options_.userTextTimeoutS;
            Segment first;
            first.body.push_back(Command::Text(fetch));
            first.readOnly = true;
            // A rollback to a savepoint would close a cursor declared after it, which is why the
            // declaration has a segment of its own. The position that a FETCH reached is not
            // rolled back, so the next fetch goes on after these rows.
            first.undo = true;
            first.timeLimitS = options_.userTextTimeoutS;
            segs.push_back(std::move(declare));
            segs.push_back(std::move(first));
            ctx.timeLimitS = options_.userTextTimeoutS;
        } else {
            declare.body.push_back(Command::Text(fetch));
            segs.push_back(std::move(declare));
        }
        try {
            r = RunUnits(std::move(segs), ctx, begin);
            onBodyResults_ = nullptr;
            break;
        } catch (const EDatabaseError&) {
            onBodyResults_ = nullptr;
            // A table changed under a declaration prepared before: prepare it afresh, once.
            if (!userText && attempt == 0 && lastSqlstate_ == "0A000" && !lost_ && !fresh) {
                DropPrepared(key);
                continue;
            }
            // A user text's first fetch failed after its cursor was declared.
            if (userText && !begin && lastFailedSegment_ > 0 && !lost_) pendingCloses_.push_back(cursor->name_);
            throw;
        }
    }
    const pg_result* res = r.back().get();
    // Has to come before Take, which fixes the column types from the list filled here.
    ColumnsOf(res, st.quotedNames, *cursor);
    cursors_.push_back(cursor.get());
    cursor->Take(r.back());
    // Fewer rows than asked for means the end. With 50 asked and 12 received the cursor closes
    // now; with exactly 50 it stays open and the next fetch finds out.
    if (PQntuples(res) < options_.firstFetchRows) {
        cursor->exhausted_ = true;
        CloseCursorOnServer(*cursor);
    }
    return cursor;
}

void PostgresConnection::ColumnsOf(const pg_result* res, const std::set<std::string>& quoted, ServerCursor& c) {
    const int m = PQnfields(res);
    // Collects the tables not looked up so far, each once, so that a query over several tables
    // costs one extra round at most. Columns that are expressions have no table and are passed
    // over.
    std::vector<unsigned> unknownTables;
    for (int f = 0; f < m; ++f) {
        const unsigned table = PQftable(res, f);
        if (table != InvalidOid && !declTypesRead_.count(table) &&
            std::find(unknownTables.begin(), unknownTables.end(), table) == unknownTables.end())
            unknownTables.push_back(table);
    }
    if (!unknownTables.empty()) ReadDeclaredTypes(unknownTables);
    for (int f = 0; f < m; ++f) {
        ColumnInfo ci;
        ci.name = FoldedUpper(PQfname(res, f), quoted);
        const postgres::Oid type = PQftype(res, f);
        const unsigned table = PQftable(res, f);
        if (table != InvalidOid) {
            auto it = declTypes_.find({table, PQftablecol(res, f)});
            // The declared type comes from the column's description on the server. Without one it
            // is derived from the server's type and its modifier.
            ci.declType = it != declTypes_.end() ? it->second : postgres::OracleTypeOf(type, PQfmod(res, f));
        } else if (type == postgres::kTimestamp || type == postgres::kTimestampTz || type == postgres::kDate) {
            ci.declType = "DATE";   // as the server describes a date expression
        }
        c.cols_.push_back(std::move(ci));
        c.typeList_.push_back(type);
    }
}

// Reads the comments of table columns, which hold the declared types. objsubid is the column's
// number in its table, the same number that PQftablecol gives, so the pair of table and column is
// the key.
void PostgresConnection::ReadDeclaredTypes(const std::vector<unsigned>& tables) {
    std::string array = "{";
    for (size_t i = 0; i < tables.size(); ++i) array += (i ? "," : "") + std::to_string(tables[i]);
    array += "}";
    postgres::BoundValue v;
    v.data = array;
    std::vector<Segment> segs(1);
    segs[0].body.push_back(Command::Text(
        "SELECT objoid::int8, objsubid, description FROM pg_catalog.pg_description"
        " WHERE classoid = 'pg_catalog.pg_class'::regclass AND objsubid > 0 AND objoid = ANY($1::oid[])",
        {v}));
    auto r = RunUnits(std::move(segs), Context());
    const pg_result* res = r.back().get();
    for (int i = 0; i < PQntuples(res); ++i)
        declTypes_[{unsigned(std::strtoul(PQgetvalue(res, i, 0), nullptr, 10)), std::atoi(PQgetvalue(res, i, 1))}] =
            PQgetvalue(res, i, 2);
    // A table without any comment is marked too, so it is not asked for again. Comments changed
    // later are not noticed by this connection.
    declTypesRead_.insert(tables.begin(), tables.end());
}

// Fetches the next batch, or all remaining rows when cursors are parked. For a user's text the
// fetch is read-only, limited in time and undone afterwards.
void PostgresConnection::FetchInto(ServerCursor& c, bool all) {
    Segment seg;
    seg.body.push_back(Command::Text((all ? std::string("FETCH ALL FROM ") : "FETCH FORWARD " + std::to_string(options_.fetchRows) + " FROM ") + c.name_));
    postgres::ErrorContext ctx = Context();
    ctx.userText = c.userText_;
    if (c.userText_) {
        seg.readOnly = true;
        seg.undo = true;
        seg.timeLimitS = options_.userTextTimeoutS;
        ctx.timeLimitS = options_.userTextTimeoutS;
    }
    std::vector<Segment> segs;
    segs.push_back(std::move(seg));
    std::vector<Result> r;
    try {
        r = RunUnits(std::move(segs), ctx);
    } catch (const EDatabaseError&) {
        // The cursor cannot go on: it is closed (a lost connection closed it already).
        c.exhausted_ = true;
        if (!lost_) CloseCursorOnServer(c);
        else ForgetCursor(&c);
        throw;
    }
    c.Take(r.back());
    if (all || PQntuples(r.back().get()) < options_.fetchRows) {
        c.exhausted_ = true;
        CloseCursorOnServer(c);
    }
}

void PostgresConnection::CloseCursorOnServer(ServerCursor& c) {
    // Sends no CLOSE itself: the name is queued for the next round in a transaction. The flag
    // keeps it from being queued twice.
    if (c.serverOpen_) {
        c.serverOpen_ = false;
        pendingCloses_.push_back(c.name_);
    }
    cursors_.remove(&c);
    // Closing the last cursor may commit the implicit transaction right here.
    EndImplicitIfIdle();
}

void PostgresConnection::ForgetCursor(ServerCursor* c) {
    // Not in the list means already closed or never opened. The pointer is only compared up to
    // this point.
    if (std::find(cursors_.begin(), cursors_.end(), c) == cursors_.end()) return;
    if (!lost_) CloseCursorOnServer(*c);
    else cursors_.remove(c);
}

void PostgresConnection::EndImplicitIfIdle() {
    if (!implicitTransaction_ || userTransaction_ || !cursors_.empty() || lost_) return;
    // Only reads ran in it; its end (and the cursors' CLOSE) is a commit.
    implicitTransaction_ = false;
    pendingCloses_.clear();
    // COMMIT also closes the cursors on the server, so the queued CLOSE commands were dropped
    // above instead of being sent.
    auto r = Round({Command::Text("COMMIT")});
    if (!postgres::Succeeded(r[0].get())) Fail(r[0], Context());
}

void PostgresConnection::ParkCursors(int fromDepth) {
    // A copy, because FetchInto takes each finished cursor out of the list while this loop runs.
    const std::vector<ServerCursor*> open(cursors_.begin(), cursors_.end());
    for (ServerCursor* c : open) {
        if (c->depth_ < fromDepth || !c->serverOpen_ || c->exhausted_) continue;
        try {
            FetchInto(*c, true);
        } catch (const EDatabaseError& e) {
            if (lost_) throw;
            // Raised by the cursor when it reaches the rows it could not read.
            c->error_ = std::make_pair(std::string(e.what()), e.ErrorCode());
        }
    }
}

// ---------------------------------------------------------------------------
// Transactions

void PostgresConnection::StartTransaction() {
    EnsureUsable();
    if (userTransaction_) throw EDatabaseError("cannot start a transaction within a transaction");
    // From here on statements belong to the caller's transaction, although BEGIN goes out just
    // with the first of them.
    userTransaction_ = true;
    // An implicit transaction of open cursors carries on as the caller's.
    if (implicitTransaction_) implicitTransaction_ = false;
    else needBegin_ = true;
    savepoints_.clear();
    savepointStarted_ = false;
}

// Ends the caller's transaction, and does nothing if there is none. Session settings must outlive
// a rollback, which the server would undo, so they are read just before the end and written again
// afterwards.
void PostgresConnection::EndTransaction(bool commit) {
    if (!userTransaction_) return;
    EnsureUsable();
    if (needBegin_) {
        // Nothing was sent: nothing to end.
        needBegin_ = false;
        userTransaction_ = false;
        savepoints_.clear();
        savepointStarted_ = false;
        return;
    }
    // The server closes its cursors with the transaction, so their unread rows are fetched while
    // that is still possible.
    ParkCursors(0);
    // The session's settings as the transaction leaves them, read in the same
    // round: after a rollback (or a commit that fails) they are set again.
    std::vector<Command> cmds;
    std::map<std::string, std::string> pushed;
    PushSession(cmds, pushed);
    // If nothing has run since the last pull and nothing was written now, known_ is already right
    // and the query is saved.
    const bool read = sessionStale_ || !pushed.empty();
    if (read) cmds.push_back(ReadCommand());
    cmds.push_back(Command::Text(commit ? "COMMIT" : "ROLLBACK"));
    auto r = Round(cmds);
    userTransaction_ = false;
    savepoints_.clear();
    savepointStarted_ = false;
    pendingCloses_.clear();
    const Result& end = r.back();
    std::map<std::string, std::string> before = known_;
    // Three sources in rising order of trust: what was known, what this round wrote, and, if the
    // query succeeded, what the server reported.
    for (const auto& [n, v] : pushed) before[n] = v;
    if (read && r.size() >= 2 && postgres::Succeeded(r[r.size() - 2].get())) before = SettingsOf(r[r.size() - 2].get());
    if (!postgres::Succeeded(end.get())) {
        // With the connection gone there is no session left to restore, and Fail does not return.
        if (wire_->Broken() || !end) Fail(end, Context());
        // A commit refused ends the transaction as a rollback would.
        const Result failed = end;
        try {
            RestoreSettings(before);
        } catch (const EDatabaseError&) {
            // the commit's own error is the one to report
        }
        Fail(failed, Context());
    }
    if (commit) {
        // A commit keeps the settings on the server, so just the local copy is brought up to date.
        // After a rollback they have to be sent again.
        ApplyPulled(before);
        sessionStale_ = false;
    } else {
        RestoreSettings(before);
    }
}

void PostgresConnection::Commit() { EndTransaction(true); }
void PostgresConnection::Rollback() { EndTransaction(false); }

void PostgresConnection::Savepoint(const std::string& name) {
    EnsureUsable();
    // A savepoint outside a transaction starts one. savepointStarted_ remembers this, so that
    // releasing the outermost savepoint commits it.
    const bool starts = !userTransaction_;
    if (starts) {
        StartTransaction();
        savepointStarted_ = true;
    }
    std::vector<Command> cmds;
    if (needBegin_) cmds.push_back(Command::Text("BEGIN"));
    cmds.push_back(Command::Text("SAVEPOINT " + SqlIdentifier(name)));
    auto r = Round(cmds);
    for (auto& x : r)
        if (!postgres::Succeeded(x.get())) {
            if (starts) {
                userTransaction_ = false;
                needBegin_ = false;
                savepointStarted_ = false;
                // Takes back the BEGIN if that had already succeeded, so the connection is not
                // left in a transaction that the caller does not know of.
                if (!wire_->Broken()) Round({Command::Text("ROLLBACK")});
            }
            Fail(x, Context());
        }
    needBegin_ = false;
    savepoints_.push_back(name);
}

// The caller's savepoints are known here: a name that is not open is refused
// before the server sees it (there, the failure would end the transaction).
static std::vector<std::string>::iterator OpenSavepoint(std::vector<std::string>& open, const std::string& name) {
    // Searched from the end, because the server too means the latest savepoint when a name is used
    // twice. With a, b, a open the name a finds the third.
    auto it = std::find(open.rbegin(), open.rend(), name);
    if (it == open.rend()) throw EDatabaseError("no such savepoint: " + name);
    // base() of a reverse iterator points one past its element, hence the step back.
    return std::prev(it.base());
}

void PostgresConnection::ReleaseSavepoint(const std::string& name) {
    EnsureUsable();
    const auto it = OpenSavepoint(savepoints_, name);
    auto r = Round({Command::Text("RELEASE SAVEPOINT " + SqlIdentifier(name))});
    if (!postgres::Succeeded(r[0].get())) Fail(r[0], Context());
    // Releasing a savepoint also releases those set after it, so they leave the list together.
    savepoints_.erase(it, savepoints_.end());
    if (savepoints_.empty() && savepointStarted_) Commit();
}

void PostgresConnection::RollbackToSavepoint(const std::string& name) {
    EnsureUsable();
    const auto it = OpenSavepoint(savepoints_, name);
    // A cursor's depth is the number of savepoints open when it was declared. With a and b open
    // and a rollback to b, index is 1: cursors of depth 2 were declared after b and are read out,
    // those of depth 1 stay open.
    const int index = int(it - savepoints_.begin());
    // Cursors declared after the savepoint close with its rollback.
    ParkCursors(index + 1);
    std::vector<Command> cmds;
    std::map<std::string, std::string> pushed;
    PushSession(cmds, pushed);
    const bool read = sessionStale_ || !pushed.empty();
    // The settings are read before the rollback in the same round, because the rollback takes back
    // what was set since the savepoint.
    if (read) cmds.push_back(ReadCommand());
    cmds.push_back(Command::Text("ROLLBACK TO SAVEPOINT " + SqlIdentifier(name)));
    auto r = Round(cmds);
    std::map<std::string, std::string> before = known_;
    for (const auto& [n, v] : pushed) before[n] = v;
    if (read && r.size() >= 2 && postgres::Succeeded(r[r.size() - 2].get())) before = SettingsOf(r[r.size() - 2].get());
    for (auto& x : r)
        if (!postgres::Succeeded(x.get())) Fail(x, Context());
    // The savepoint itself stays in the list, since the server keeps it open and it can be rolled
    // back to again.
    savepoints_.erase(savepoints_.begin() + index + 1, savepoints_.end());
    RestoreSettings(before);
}

// ---------------------------------------------------------------------------
// Native SQL, clock, cancel

void PostgresConnection::ExecNative(const std::string& serverSql) {
    EnsureUsable();
    AutocommitReady();
    const bool inTransaction = userTransaction_;
    // What the caller changed in Session() first; then the savepoint that a failure rolls back to.
    RunUnits({}, Context());
    // The empty round above has sent any outstanding BEGIN, so a transaction is open for this
    // savepoint.
    if (inTransaction) {
        auto x = Round({Command::Text("SAVEPOINT qk_native")});
        if (!postgres::Succeeded(x[0].get())) Fail(x[0], Context());
    }
    cancelRequested_ = false;
    // The script does not go through Round, so the flags that Cancel relies on are set here.
    busy_ = true;
    Result r = wire_->RunScript(serverSql);
    busy_ = false;
    sessionStale_ = true;
    if (!postgres::Succeeded(r.get())) {
        if (inTransaction && !wire_->Broken())
            Round({Command::Text("ROLLBACK TO SAVEPOINT qk_native"), Command::Text("RELEASE SAVEPOINT qk_native")});
        Fail(r, Context());
    }
    if (inTransaction) {
        auto x = Round({Command::Text("RELEASE SAVEPOINT qk_native")});
        if (!postgres::Succeeded(x[0].get())) Fail(x[0], Context());
    }
}

TDateTime PostgresConnection::ServerNow() const {
    // Asking the time changes the bookkeeping of the connection, as any round does, though to the
    // caller it is a plain read.
    auto* self = const_cast<PostgresConnection*>(this);
    std::vector<Segment> segs(1);
    // The time at which this statement arrived, so it moves on within a transaction, where now()
    // would stand still.
    segs[0].body.push_back(Command::Text("SELECT statement_timestamp()::timestamp"));
    auto r = self->RunUnits(std::move(segs), Context());
    const Variant v = postgres::ReadValue(PQgetvalue(r.back().get(), 0, 0), PQgetlength(r.back().get(), 0, 0),
                                        postgres::kTimestamp);
    // The query returns the server's real clock, so the offset in days is added here: 0.5 moves
    // the result on by twelve hours.
    return v.AsDateTime() + clockOffset_;
}

void PostgresConnection::SetServerClockOffset(double days) {
    // Written with the next statement (see PushSession), which is the first that can read it.
    clockOffset_ = days;
}

void PostgresConnection::Cancel() {
    // Between rounds there is nothing to stop, and a request sent then could hit a later
    // statement.
    if (!busy_.load() || !cancel_) return;
    // Set before the request goes out, so the failure it causes is already seen as a cancel. If
    // PQcancel does not get through, the statement simply runs on.
    cancelRequested_ = true;
    char err[256];
    PQcancel(cancel_, err, sizeof err);
}

uint64_t PostgresConnection::RoundTrips() const { return wire_ ? wire_->Rounds() : 0; }

} // namespace qk::db::postgres
