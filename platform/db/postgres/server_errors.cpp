/*
 * Translates a failed libpq call into the ORA-style text or Portuguese sentence that callers
 * expect from a database error. ErrorOf copies the server's fields into a ServerError,
 * OracleErrorOf picks the wording from the SQLSTATE and the caller's ErrorContext, and ErrorFor
 * builds the exception that ThrowServerError raises. OracleErrorOf is a chain of tests where the
 * first match wins, so special cases must stay ahead of the general ones. VerbOf and TargetTableOf
 * read a statement's text to supply the verb and table that the context needs.
 */
#include "platform/db/postgres/server_errors.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/core/quoting.h"
#include "platform/db/error_texts.h"
#include "platform/db/postgres/server_names.h"

namespace qk::db::postgres {
namespace {

using db::DatabaseErrorKind;
using db::kCancelledText;
using db::UserErrorText;

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
bool Contains(const std::string& s, const char* p) { return s.find(p) != std::string::npos; }

// libpq returns null for a field the server did not send, and a std::string must not be built from
// null, so both that and a null result read as empty.
std::string Field(const pg_result* res, int code) {
    const char* v = res ? PQresultErrorField(res, code) : nullptr;
    return v ? v : "";
}

// Owner and table: a session table (a temporary schema, SCHEMA__TABLE) reads
// as SCHEMA.TABLE; a table of no known schema belongs to TALVO.
struct Owned {
    std::string owner, table;
};
// In pg_temp_3, the table talvo__sess is split at its first "__" into owner TALVO and table SESS.
// A temporary table without "__", or with it at the very start, keeps its whole name under TALVO.
Owned OwnedName(const std::string& schema, const std::string& table) {
    if (StartsWith(schema, "pg_temp")) {
        const size_t sep = table.find("__");
        if (sep != std::string::npos && sep > 0) return {SystemName(table.substr(0, sep)), SystemName(table.substr(sep + 2))};
        return {"TALVO", SystemName(table)};
    }
    return {schema.empty() ? "TALVO" : SystemName(schema), SystemName(table)};
}

// "column m.codig does not exist" / "column \"codig\" does not exist" → "M"."CODIG".
std::string ColumnInMessage(const std::string& msg) {
    size_t b = msg.find("column ");
    if (b == std::string::npos) return "";
    // Skips the 7 characters of "column ".
    b += 7;
    size_t e = msg.find(" does not exist", b);
    std::string name = msg.substr(b, e == std::string::npos ? std::string::npos : e - b);
    std::string out, part;
    auto flush = [&] {
        // (the server quotes every name it prints, folded or not)
        out += (out.empty() ? "" : ".") + Quoted(SystemName(part));
        part.clear();
    };
    // Dots separate parts only outside quotes: "a.b" in quotes stays one part, while m.codig gives
    // two.
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '"') {
            size_t close = name.find('"', i + 1);
            part += name.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            // An unclosed quote takes the rest of the text and ends the loop.
            i = close == std::string::npos ? name.size() : close;
        } else if (c == '.') {
            flush();
        } else {
            part += c;
        }
    }
    if (!part.empty()) flush();
    return out;
}

// "function talvo.pkg_talvo__get_x(unknown) does not exist" → "TALVO"."PKG_TALVO"."GET_X".
std::string FunctionInMessage(const std::string& msg) {
    size_t b = msg.find("function ");
    if (b == std::string::npos) return "";
    b += 9;
    // The argument types start at the parenthesis and are not part of the name.
    size_t e = msg.find('(', b);
    std::string name = msg.substr(b, e == std::string::npos ? std::string::npos : e - b);
    std::string out, part;
    // Runs one step past the end so that the last part is written by the same branch as the
    // others. A single underscore stays in its part: pkg_talvo__get_x splits into pkg_talvo and
    // get_x.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '.' || name.compare(i, 2, "__") == 0) {
            std::string p = part;
            // A quoted part keeps its letter case; a bare one goes through SystemName.
            if (p.size() >= 2 && p.front() == '"' && p.back() == '"') p = p.substr(1, p.size() - 2);
            else p = SystemName(p);
            if (!p.empty()) out += (out.empty() ? "" : ".") + Quoted(p);
            part.clear();
            // Steps over the first underscore of the pair; the loop's own increment steps over the
            // second.
            if (i < name.size() && name[i] == '_') ++i;
            continue;
        }
        part += name[i];
    }
    return out;
}

// Tells a failed number conversion from other unreadable values with the same SQLSTATE, such as a
// uuid, which end up with the server's own message.
bool NumberType(const std::string& msg) {
    for (const char* t : {"type numeric", "type integer", "type bigint", "type smallint", "type double precision",
                          "type real"})
        if (Contains(msg, t)) return true;
    return false;
}

// Gives, for example, "out of memory [53200]", or the bare SQLSTATE when there is no message.
std::string Technical(const ServerError& e) {
    return e.message.empty() ? e.sqlstate : e.message + (e.sqlstate.empty() ? "" : " [" + e.sqlstate + "]");
}

// The classes of failure that no friendly-text row explains: the user reads
// the system's sentence for them (platform/db/error_texts.h), the server's
// text following for support.
bool KindOf(const std::string& s, DatabaseErrorKind& kind) {
    if (s == "42601") kind = DatabaseErrorKind::Syntax;
    else if (StartsWith(s, "54")) kind = DatabaseErrorKind::TooComplex;
    else if (s == "53100") kind = DatabaseErrorKind::DiskFull;
    else if (StartsWith(s, "53")) kind = DatabaseErrorKind::OutOfMemory;
    else if (s == "58030") kind = DatabaseErrorKind::IoError;
    else if (s == "XX001" || s == "XX002") kind = DatabaseErrorKind::Damaged;
    else if (s == "42704" || StartsWith(s, "3B") || StartsWith(s, "25") || s == "0A000")
        kind = DatabaseErrorKind::Unavailable;
    else return false;
    return true;
}

// The code stays 0 here; a caller that needs an ORA number sets it afterwards.
OracleError Sentence(DatabaseErrorKind kind, const std::string& technical) {
    OracleError o;
    o.text = UserErrorText(kind, technical);
    o.technical = technical;
    return o;
}

bool ConnectionClass(const std::string& s) {
    return StartsWith(s, "08") || s == "57P01" || s == "57P02" || s == "57P03";
}

OracleError Ora(const std::string& text) {
    OracleError o;
    o.text = text;
    // atoi skips the leading zeros and stops at the colon, so "ORA-00904: ..." gives 904. Text
    // without the prefix keeps code 0.
    if (StartsWith(text, "ORA-")) o.code = std::atoi(text.c_str() + 4);
    return o;
}

} // namespace

ServerError ErrorOf(const pg_result* res, const pg_conn* conn) {
    ServerError e;
    e.sqlstate = Field(res, PG_DIAG_SQLSTATE);
    e.message = Field(res, PG_DIAG_MESSAGE_PRIMARY);
    e.schema = Field(res, PG_DIAG_SCHEMA_NAME);
    e.table = Field(res, PG_DIAG_TABLE_NAME);
    e.column = Field(res, PG_DIAG_COLUMN_NAME);
    e.constraint = Field(res, PG_DIAG_CONSTRAINT_NAME);
    if (e.message.empty()) {
        // libpq's own failure (no server message): its first line.
        const char* m = res ? PQresultErrorMessage(res) : nullptr;
        // With no result, or one without text, the connection's own message is the last source.
        if ((!m || !*m) && conn) m = PQerrorMessage(conn);
        std::string text = m ? m : "";
        text = text.substr(0, text.find('\n'));
        if (StartsWith(text, "ERROR:  ")) text = text.substr(8);
        e.message = text;
    }
    // Either sign is enough: the connection's status, or a SQLSTATE that announces a lost or
    // closing connection. A null conn leaves only the second.
    e.connectionLost = (conn && PQstatus(conn) == CONNECTION_BAD) || ConnectionClass(e.sqlstate);
    return e;
}

std::string LostConnectionText(const std::string& address, const std::string& technical) {
    return UserErrorText(DatabaseErrorKind::Connection, address + ": " + technical);
}

OracleError OracleErrorOf(const ServerError& e, const ErrorContext& c) {
    const std::string& s = e.sqlstate;
    const std::string& msg = e.message;
    // Nothing opens the connection again behind the caller's back.
    if (e.connectionLost) return Sentence(DatabaseErrorKind::Connection, c.address + ": " + Technical(e));
    // The routines raise the ORA text themselves.
    if (StartsWith(msg, "ORA-")) return Ora(msg);
    // Without a schema in the error, the owner falls back to TALVO.
    const Owned owned = OwnedName(e.schema, e.table);
    if (s == "23505")
        return Ora("ORA-00001: unique constraint (" + owned.owner + "." + SystemName(e.constraint) + ") violated");
    if (s == "23502") {
        const std::string column = "(" + Quoted(owned.owner) + "." + Quoted(owned.table) + "." + Quoted(SystemName(e.column)) + ")";
        if (c.verb == "UPDATE") return Ora("ORA-01407: cannot update " + column + " to NULL");
        return Ora("ORA-01400: cannot insert NULL into " + column);
    }
    if (s == "23503") {
        // The server names the referencing table in both cases; the statement tells which side it changed.
        bool childFound = c.verb == "DELETE";
        if (c.verb == "UPDATE")
            childFound = Lower(e.table) != c.targetTable || StartsWith(msg, "update or delete");
        const std::string name = owned.owner + "." + SystemName(e.constraint);
        return Ora(childFound ? "ORA-02292: integrity constraint (" + name + ") violated - child record found"
                              : "ORA-02291: integrity constraint (" + name + ") violated - parent key not found");
    }
    if (s == "23514") return Ora("ORA-02290: check constraint (" + owned.owner + "." + SystemName(e.constraint) + ") violated");
    if (s == "22P02" && NumberType(msg)) return Ora("ORA-01722: invalid number");
    if (s == "22003")
        return Ora(Contains(msg, "field overflow")
                       ? "ORA-01438: value larger than specified precision allowed for this column"
                       : "ORA-01426: numeric overflow");
    if (s == "22012") return Ora("ORA-01476: divisor is equal to zero");
    // A date that does not read in its format, or a day or month beyond its range.
    if (s == "22007") return Ora("ORA-01861: literal does not match format string");
    if (s == "22008") return Ora("ORA-01847: day of month must be between 1 and last day of month");
    if (s == "21000") return Ora("ORA-01427: single-row subquery returns more than one row");
    if (s == "42P01") return Ora("ORA-00942: table or view does not exist");
    if (s == "42P07") return Ora("ORA-00955: name is already used by an existing object");
    if (s == "42703") return Ora("ORA-00904: " + ColumnInMessage(msg) + ": invalid identifier");
    // An undefined operator has the same SQLSTATE as an undefined function; the message's first
    // word separates them.
    if (s == "42883") {
        if (StartsWith(msg, "function ")) return Ora("ORA-00904: " + FunctionInMessage(msg) + ": invalid identifier");
        return Ora("ORA-00932: inconsistent datatypes");
    }
    // Has to precede the general 42501 test and KindOf, which would report an unknown role (42704)
    // as Unavailable.
    if (c.setRole && (s == "42501" || s == "22023" || s == "42704"))
        return Ora("ORA-01924: role '" + c.role + "' not granted or does not exist");
    if (s == "42501") return Ora("ORA-01031: insufficient privileges");
    // User text may not write, nor carry a write inside a query.
    if (c.userText && (s == "25006" || (s == "0A000" && Contains(msg, "data-modifying"))))
        return Ora("ORA-14551: cannot perform a DML operation inside a query");
    // 25006 is settled before KindOf, whose "25" prefix would otherwise claim it.
    if (s == "25006") return Ora(c.userText ? "ORA-14551: cannot perform a DML operation inside a query"
                                            : "ORA-16000: database open for read-only access");
    if (s == "55P03") return Ora("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    if (s == "40P01") return Ora("ORA-00060: deadlock detected while waiting for resource");
    if (s == "57014") {
        // The server uses 57014 for both a cancel and a statement timeout, so the context decides.
        // A requested cancel wins even when a limit was in force.
        if (!c.cancelRequested && c.timeLimitS > 0) {
            // Not the user's cancel: what stopped it is said (and shown).
            char secs[32];
            // %g drops needless zeros: 30 prints as "30" and 2.5 as "2.5".
            std::snprintf(secs, sizeof secs, "%g", c.timeLimitS);
            OracleError o;
            o.text = db::WithTechnicalDetail(db::TimeLimitSentence(secs), Technical(e));
            o.technical = Technical(e);
            return o;
        }
        OracleError o = Sentence(DatabaseErrorKind::Cancelled, kCancelledText);
        // Set by hand, since Sentence does not read a number from the technical text.
        o.code = 1013;
        return o;
    }
    if (DatabaseErrorKind kind; KindOf(s, kind)) return Sentence(kind, Technical(e));
    // A SQLSTATE with no rule passes the server's message through, with code 0.
    return Ora(msg);
}

void ThrowServerError(const ServerError& error, const ErrorContext& context) { throw ErrorFor(OracleErrorOf(error, context)); }

EDatabaseError ErrorFor(const OracleError& o) {
    // An empty technical text selects the constructor without that argument.
    if (o.technical.empty()) return EDatabaseError(o.text, o.code);
    return EDatabaseError(o.text, o.technical, o.code);
}

std::string VerbOf(const std::string& sql) {
    size_t i = 0;
    for (;;) {
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
        if (sql.compare(i, 2, "--") == 0) {
            i = sql.find('\n', i);
            if (i == std::string::npos) return "";
        } else if (sql.compare(i, 2, "/*") == 0) {
            i = sql.find("*/", i);
            if (i == std::string::npos) return "";
            i += 2;
        } else {
            break;
        }
    }
    size_t b = i;
    while (i < sql.size() && (std::isalpha(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) ++i;
    return Upper(sql.substr(b, i - b));
}

std::string TargetTableOf(const std::string& sql) {
    const std::string verb = VerbOf(sql);
    // Offsets found in this copy are also used on sql, so both must have the same length.
    const std::string lower = Lower(sql);
    size_t at = std::string::npos;
    if (verb == "INSERT") at = lower.find(" into ");
    else if (verb == "DELETE") at = lower.find(" from ");
    else if (verb == "UPDATE") at = lower.find("update");
    if (at == std::string::npos) return "";
    // " into ", " from " and "update" are each 6 characters long, so one step passes any of them.
    at = verb == "UPDATE" ? at + 6 : at + 6;
    while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at]))) ++at;
    // ONLY is an optional word before the table and not its name.
    if (lower.compare(at, 5, "only ") == 0) at += 5;
    size_t e = at;
    while (e < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[e])) || sql[e] == '_' || sql[e] == '.' || sql[e] == '"')) ++e;
    std::string name = lower.substr(at, e - at);
    std::string out;
    for (char ch : name)
        if (ch != '"') out += ch;
    // Keeps what follows the last dot, so UPDATE ONLY "talvo"."item" gives item, the form that
    // OracleErrorOf compares with the server's table name.
    const size_t dot = out.rfind('.');
    return dot == std::string::npos ? out : out.substr(dot + 1);
}

} // namespace qk::db::postgres
