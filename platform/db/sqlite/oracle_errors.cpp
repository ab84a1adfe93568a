#include "platform/db/sqlite/oracle_errors.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/quoting.h"
#include "platform/db/error_texts.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace qk::db::sqlite {
namespace {

std::string Upper(std::string s) {
    // The cast matters for bytes above 127: where char is signed they would reach toupper as
    // negative numbers, which is undefined.
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Searching backwards from position 0 can match only at position 0, so a long message is not
// scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Rows of a statement run on its own (pragmas, catalogue reads); empty on error.
std::vector<std::vector<std::string>> Rows(sqlite3* db, const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return out;
    }
    // A successful prepare still leaves st null when the text holds no statement. Any result other
    // than a row ends the loop, so an error part-way keeps the rows read before it.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            // NULL and '' both become an empty string here, for instance the parent column of a
            // foreign key that names none.
            row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return out;
}

// "TALVO_MAT"."UNIDADE_MEDIDA"."DESCRICAO"
std::string QuotedColumn(const std::string& sqliteTable, const std::string& column) {
    OracleTableName n = OracleNameOf(sqliteTable);
    return SqlIdentifier(n.owner) + "." + SqlIdentifier(n.table) + "." + SqlIdentifier(column);
}

// A dotted SQLite name as the server would print it: every part quoted, a
// SCHEMA__NAME part split into its owner and name.
std::string QuotedParts(const std::string& dotted) {
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t dot = dotted.find('.', start);
        std::string part = dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Splits at each "__", where OracleNameOf splits only at the first: TALVO_MAT__ITEM.COD
        // becomes "TALVO_MAT"."ITEM"."COD". A part that begins with "__" stops the loop and is
        // kept whole.
        for (size_t sep; (sep = part.find("__")) != std::string::npos && sep > 0;) {
            out += (out.empty() ? "" : ".") + SqlIdentifier(part.substr(0, sep));
            part.erase(0, sep + 2);
        }
        out += (out.empty() ? "" : ".") + SqlIdentifier(part);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return out;
}

// The verb and target table of a (translated) DML statement.
struct Target {
    std::string verb;    // INSERT, UPDATE, DELETE, REPLACE or another first word
    std::string table;   // SQLite name, without file prefix or quotes
};

// Reads just the first few words of the statement by hand, stepping over comments. A null
// statement gives an empty verb and table, which callers treat as an unknown statement. The table
// comes back in upper case, so whatever is compared with it must go through Upper as well.
Target TargetOf(sqlite3_stmt* st) {
    Target t;
    const char* text = st ? sqlite3_sql(st) : nullptr;
    if (!text) return t;
    std::string s = text;
    size_t i = 0;
    auto skip = [&] {
        for (;;) {
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            // i can equal s.size() here: compare then sees an empty piece and finds no match. It
            // must not go further, since compare throws beyond the end; hence unclosed comments
            // and quotes set i to s.size().
            if (s.compare(i, 2, "/*") == 0) {
                size_t e = s.find("*/", i + 2);
                i = e == std::string::npos ? s.size() : e + 2;
            } else if (s.compare(i, 2, "--") == 0) {
                size_t e = s.find('\n', i);
                i = e == std::string::npos ? s.size() : e + 1;
            } else {
                return;
            }
        }
    };
    auto word = [&] {
        skip();
        size_t b = i;
        if (i < s.size() && s[i] == '"') {
            size_t e = s.find('"', i + 1);
            i = e == std::string::npos ? s.size() : e + 1;
        } else {
            // Dots and inner quotes belong to the word, so main."ITEM" is read in one go, while
            // the bracket of a column list ends it. At any other character the word is empty and i
            // stays where it is.
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' || s[i] == '.' ||
                                    s[i] == '"'))
                ++i;
        }
        // The quotes are still on the word, so a table called "INTO" in quotes is not mistaken for
        // the keyword in the tests below.
        return s.substr(b, i - b);
    };
    t.verb = Upper(word());
    std::string w = Upper(word());
    if (w == "OR") {   // INSERT OR REPLACE INTO, UPDATE OR IGNORE
        // Skips the conflict action. INSERT OR REPLACE INTO T then has INTO in w, and the next
        // test moves on to T; UPDATE OR IGNORE T already has T.
        word();
        w = Upper(word());
    }
    if (w == "INTO" || w == "FROM") w = word();
    std::string name;
    for (char c : w)
        if (c != '"') name += c;
    for (const char* file : {"MAIN.", "SIDE.", "TEMP."})
        if (StartsWith(Upper(name), file)) name.erase(0, std::string(file).size());
    t.table = Upper(name);
    return t;
}

// The name of the foreign key `fkid` of `child` (FK_<CHILD>_<PARENT>, _2 ...
// for further keys to the same parent, in the order declared).
std::string ForeignKeyName(sqlite3* db, const std::string& child, int fkid) {
    // Rows: id, seq, table, from, to, ...; SQLite numbers the keys from the last declared.
    std::map<int, std::string, std::greater<int>> parents;
    // A key over several columns has one row per column with the same id; the map folds them into
    // one entry, so the count below is of keys and not of columns.
    for (const auto& r : Rows(db, "PRAGMA foreign_key_list(" + SqlIdentifier(child) + ")"))
        if (r.size() > 2) parents[std::atoi(r[0].c_str())] = r[2];
    auto it = parents.find(fkid);
    if (it == parents.end()) return "FK_" + OracleNameOf(child).table;
    int ordinal = 0;
    // Highest id first is the order of declaration. With keys to P, Q and P again, the ids are 2,
    // 1 and 0; for fkid 0 the loop counts P at 2 and again at 0, so the name ends in _2. Counting
    // comes before the break so that the key itself is included.
    for (const auto& [id, parent] : parents) {
        if (Upper(parent) == Upper(it->second)) ++ordinal;
        if (id == fkid) break;
    }
    std::string name = "FK_" + OracleNameOf(child).table + "_" + OracleNameOf(Upper(it->second)).table;
    return ordinal > 1 ? name + "_" + std::to_string(ordinal) : name;
}

// Runs the failed statement again with the foreign keys checked at the end
// of a savepoint, reads which key it breaks and undoes it all.
std::string ForeignKeyText(sqlite3* db, sqlite3_stmt* st) {
    const Target target = TargetOf(st);
    auto plain = [&](bool child) {
        return child ? std::string("ORA-02292: integrity constraint violated - child record found")
                     : std::string("ORA-02291: integrity constraint violated - parent key not found");
    };
    const bool deleting = target.verb == "DELETE";
    // Only a statement that writes can be replayed to find the key; otherwise the text without a
    // name has to do.
    if (!st || sqlite3_stmt_readonly(st)) return plain(deleting);
    if (sqlite3_exec(db, "SAVEPOINT QK_FK_PROBE", nullptr, nullptr, nullptr) != SQLITE_OK) return plain(deleting);
    // SQLite switches this off at each commit, so it is set once the savepoint has a transaction
    // open. With it on, the replay runs to its end instead of failing at the broken key, and the
    // violation can be looked up.
    sqlite3_exec(db, "PRAGMA defer_foreign_keys=ON", nullptr, nullptr, nullptr);
    // A reset keeps the bound values, so the replay writes the same data that failed.
    sqlite3_reset(st);
    int rc;
    // The body is empty because rows of a RETURNING clause are of no interest; the loop only
    // drives the statement to its end.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    std::vector<std::vector<std::string>> found;   // table, rowid, parent, fkid
    // The check has to run before the rollback below, while the broken rows are still there. If
    // the replay stopped for another reason, found stays empty and the plain text is used.
    if (rc == SQLITE_DONE)
        for (const auto& file : Rows(db, "PRAGMA database_list"))
            if (file.size() > 1 && file[1] != "temp")
                for (auto& r : Rows(db, "PRAGMA " + SqlIdentifier(file[1]) + ".foreign_key_check"))
                    if (r.size() > 3) found.push_back(std::move(r));
    // The statement has to be finished first: SQLite refuses to release a savepoint while a write
    // is still in progress.
    sqlite3_reset(st);
    // ROLLBACK TO undoes the replay but leaves the savepoint open; RELEASE then removes it, which
    // also ends the transaction if the savepoint had started it.
    sqlite3_exec(db, "ROLLBACK TO QK_FK_PROBE; RELEASE QK_FK_PROBE", nullptr, nullptr, nullptr);
    // Inside a caller's transaction the setting would otherwise last until that transaction ends,
    // and later statements would no longer fail at once on a broken key.
    sqlite3_exec(db, "PRAGMA defer_foreign_keys=OFF", nullptr, nullptr, nullptr);
    if (found.empty()) return plain(deleting);

    // The statement's own key first: as child (insert, update) or as parent (delete, update).
    const std::vector<std::string>* pick = &found.front();
    // foreign_key_check reports every broken row in the file, including ones that were there
    // before the statement, so the first row found may have nothing to do with it. It is used only
    // when no row fits the statement's table.
    for (const auto& r : found) {
        bool asChild = Upper(r[0]) == target.table, asParent = Upper(r[2]) == target.table;
        if ((deleting && asParent) || (target.verb == "INSERT" && asChild) || (target.verb == "UPDATE" && (asChild || asParent))) {
            pick = &r;
            break;
        }
    }
    const std::string& child = (*pick)[0];
    // An update can break a key from either side. If the broken row is in another table, the
    // update took away a parent key that row needs (ORA-02292); if it is in the updated table, the
    // new value has no parent (ORA-02291).
    const bool childFound = deleting || (target.verb == "UPDATE" && Upper(child) != target.table);
    const std::string name = OracleNameOf(child).owner + "." + ForeignKeyName(db, child, std::atoi((*pick)[3].c_str()));
    return childFound ? "ORA-02292: integrity constraint (" + name + ") violated - child record found"
                      : "ORA-02291: integrity constraint (" + name + ") violated - parent key not found";
}

// "T.C1, T.C2" → table T and columns C1, C2.
void SplitColumns(const std::string& list, std::string& table, std::vector<std::string>& columns) {
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t b = item.find_first_not_of(' ');
        item = b == std::string::npos ? "" : item.substr(b);
        size_t dot = item.rfind('.');
        if (dot != std::string::npos) {
            table = item.substr(0, dot);
            columns.push_back(Upper(item.substr(dot + 1)));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

// Columns come in index order. An index entry that is an expression has no column name and gives
// an empty string.
std::vector<std::string> IndexColumns(sqlite3* db, const std::string& index) {
    std::vector<std::string> cols;
    for (const auto& r : Rows(db, "PRAGMA index_info(" + SqlIdentifier(index) + ")"))
        if (r.size() > 2) cols.push_back(Upper(r[2]));
    return cols;
}

// Names the constraint by comparing sets of columns, which is why the list is taken by value and
// sorted. A code of 0 is allowed: the primary key is then recognised by its columns alone. When
// neither the primary key nor a unique index has these columns, the name falls back to UK_ and the
// table.
std::string UniqueName(sqlite3* db, int code, const std::string& table, std::vector<std::string> columns) {
    const std::string bare = OracleNameOf(table).table;
    std::sort(columns.begin(), columns.end());
    std::vector<std::string> pk;
    // The last field is the column's place in the primary key, counted from 1, and 0 for a column
    // outside it.
    for (const auto& r : Rows(db, "PRAGMA table_info(" + SqlIdentifier(table) + ")"))
        if (r.size() > 5 && r[5] != "0") pk.push_back(Upper(r[1]));
    std::sort(pk.begin(), pk.end());
    if (code == SQLITE_CONSTRAINT_PRIMARYKEY || (!pk.empty() && pk == columns)) return "PK_" + bare;
    // index_list rows: seq, name, unique, origin, partial. Column constraints
    // (origin "u") are numbered in the order of their automatic indexes.
    std::vector<std::string> constraintIndexes;
    std::string match;
    bool matchIsConstraint = false;
    for (const auto& r : Rows(db, "PRAGMA index_list(" + SqlIdentifier(table) + ")")) {
        if (r.size() < 4 || r[2] != "1") continue;
        // Collected before the match is tested, so a matching constraint is sure to be in the list
        // when its position is looked up below.
        if (r[3] == "u") constraintIndexes.push_back(r[1]);
        std::vector<std::string> cols = IndexColumns(db, r[1]);
        std::sort(cols.begin(), cols.end());
        if (match.empty() && cols == columns) {
            match = r[1];
            matchIsConstraint = r[3] == "u";
        }
    }
    if (match.empty()) return "UK_" + bare;
    // An index made with CREATE UNIQUE INDEX has a name of its own, and that is the one reported.
    if (!matchIsConstraint) return Upper(match);
    // The automatic names of one table differ only in their final number, so putting shorter names
    // first sorts _2 before _10, which plain text order would not.
    std::sort(constraintIndexes.begin(), constraintIndexes.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    // The position counts, not the number in the index name, since the primary key can take a
    // number too. With the key on _1 and unique constraints on _2 and _3, a match on _3 is the
    // second constraint and is named UK_ plus the table plus _2.
    size_t ordinal = size_t(std::find(constraintIndexes.begin(), constraintIndexes.end(), match) - constraintIndexes.begin()) + 1;
    return ordinal > 1 ? "UK_" + bare + "_" + std::to_string(ordinal) : "UK_" + bare;
}

// The message must start with the prefix: substr throws if the message is shorter than that.
std::string AfterColon(const std::string& msg, const char* prefix) {
    std::string rest = msg.substr(std::string(prefix).size());
    size_t b = rest.find_first_not_of(' ');
    return b == std::string::npos ? "" : rest.substr(b);
}

// Tells a constraint's name from the text of a condition: QTD > 0 fails on its space and its sign.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#')) return false;
    return true;
}

// ----------------------------------------------------------------- column rules

constexpr const char* kInvalidNumber = "ORA-01722: invalid number";

size_t Utf8Length(const unsigned char* s, int bytes) {
    size_t n = 0;
    // Continuation bytes have 10 as their top two bits and are not counted: "ção" is five bytes,
    // two of them continuation bytes, so its length is 3.
    for (int i = 0; i < bytes; ++i)
        if ((s[i] & 0xC0) != 0x80) ++n;
    return n;
}

// QK_CHECK_SIZE('"O"."T"."C"', value, maximum): ORA-12899 for a value longer,
// in characters, than the column's size.
void FnCheckSize(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[1];
    if (sqlite3_value_type(v) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const sqlite3_int64 maximum = sqlite3_value_int64(argv[2]);
    size_t actual;
    if (sqlite3_value_type(v) == SQLITE_BLOB) {
        actual = size_t(sqlite3_value_bytes(v));
    } else {
        // The text must be fetched before the byte count, because fetching it may convert the
        // value, and the count has to be that of the converted text.
        const unsigned char* t = sqlite3_value_text(v);
        actual = t ? Utf8Length(t, sqlite3_value_bytes(v)) : 0;
    }
    // Compared as signed numbers; against an unsigned length a negative maximum would turn into a
    // huge one and let everything through.
    if (sqlite3_int64(actual) <= maximum) return sqlite3_result_null(ctx);
    const unsigned char* name = sqlite3_value_text(argv[0]);
    const std::string msg = "ORA-12899: value too large for column " +
                            std::string(name ? reinterpret_cast<const char*>(name) : "") +
                            " (actual: " + std::to_string(actual) + ", maximum: " + std::to_string(maximum) + ")";
    // SQLite copies the message, so the local string may go. The error ends the trigger that made
    // the call, and with it the insert or update.
    sqlite3_result_error(ctx, msg.c_str(), -1);
}

// QK_CHECK_NUMBER(value, precision, scale): ORA-01438 for a number that,
// rounded to the scale, has more integer digits than the column allows.
void FnCheckNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    // Text that looks like a number counts as one here. NULL and other text pass, as the trigger's
    // own test for text in a number column deals with the latter.
    const int type = sqlite3_value_numeric_type(v);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return sqlite3_result_null(ctx);
    const int precision = sqlite3_value_int(argv[1]);
    const int scale = sqlite3_value_int(argv[2]);
    // For precision 5 and scale 2 the bound is 100000: 999.994 scales to 99999.4, rounds to 99999
    // and fits, while 999.996 scales to 99999.6, rounds to 100000 and is refused. A negative scale
    // divides instead, and the sign plays no part.
    const double scaled = std::round(std::fabs(sqlite3_value_double(v)) * std::pow(10.0, scale));
    if (scaled < std::pow(10.0, precision)) return sqlite3_result_null(ctx);
    sqlite3_result_error(ctx, "ORA-01438: value larger than specified precision allowed for this column", -1);
}

// The rule of a declared type: text size, or number precision and scale;
// and whether the column holds numbers only.
struct ColumnRule {
    // At most one of size and number is set. Both stay empty for a type without usable figures in
    // brackets, such as plain NUMBER, which then has only the numeric flag.
    std::optional<int> size;
    std::optional<std::pair<int, int>> number;
    bool numeric = false;
};

// Takes the type apart by hand: NUMBER(10, 2) gives the base NUMBER and the figures 10 and 2,
// hence precision 10 and scale 2. VARCHAR2(60 CHAR) gives the size 60, the letters being skipped.
// A missing scale counts as 0.
ColumnRule RuleOf(const std::string& declared) {
    ColumnRule rule;
    const std::string t = Upper(declared);
    size_t open = t.find('(');
    std::string base = t.substr(0, open);
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (const char* n : {"NUMBER", "NUMERIC", "DECIMAL", "INTEGER", "INT", "SMALLINT", "FLOAT", "REAL"})
        rule.numeric = rule.numeric || base == n;
    if (open == std::string::npos) return rule;
    size_t close = t.find(')', open);
    std::string args = t.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    std::vector<int> nums;
    size_t i = 0;
    while (i < args.size()) {
        while (i < args.size() && !std::isdigit(static_cast<unsigned char>(args[i])) && args[i] != '-' && args[i] != ',') ++i;
        if (i < args.size() && args[i] == ',') {
            ++i;
            continue;
        }
        size_t b = i;
        // The minus sign is kept for negative scales, as in NUMBER(5,-2).
        if (i < args.size() && args[i] == '-') ++i;
        while (i < args.size() && std::isdigit(static_cast<unsigned char>(args[i]))) ++i;
        if (i > b) nums.push_back(std::atoi(args.substr(b, i - b).c_str()));
        else ++i;
    }
    if (nums.empty()) return rule;
    if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2" || base == "CHAR" || base == "NCHAR" ||
        base == "CHARACTER")
        rule.size = nums[0];
    else if ((base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL") && nums[0] > 0)
        rule.number = std::make_pair(nums[0], nums.size() > 1 ? nums[1] : 0);
    return rule;
}

} // namespace

// Splits at the first "__" only: TALVO_MAT__ITEM is owner TALVO_MAT, table ITEM. A name without
// "__", or one that begins with it, is kept whole and gets the default owner. Case is left as it
// is.
OracleTableName OracleNameOf(const std::string& sqliteTable) {
    size_t sep = sqliteTable.find("__");
    if (sep == std::string::npos || sep == 0) return {"TALVO", sqliteTable};
    return {sqliteTable.substr(0, sep), sqliteTable.substr(sep + 2)};
}

int SqliteErrorCode(sqlite3* db) {
    if (!db) return 0;
    int code = sqlite3_extended_errcode(db);
    if (code == SQLITE_ERROR) {
        // A generic error may carry the standard text of a more exact one, for example "database
        // or disk is full". When the whole message equals the text of one of these codes, that
        // code is returned instead.
        const std::string msg = sqlite3_errmsg(db);
        for (int c : {SQLITE_FULL, SQLITE_IOERR, SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_BUSY, SQLITE_LOCKED, SQLITE_NOMEM,
                      SQLITE_READONLY, SQLITE_INTERRUPT, SQLITE_CANTOPEN})
            if (msg == sqlite3_errstr(c)) return c;
    }
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xFF is 10, SQLITE_IOERR. If the system says the disk had no room, the failure is reported
    // as a full disk.
    if ((code & 0xFF) == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC) code = SQLITE_FULL;
    return code;
}

std::string OracleErrorText(sqlite3* db, sqlite3_stmt* statement) {
    // Copied before anything else runs on the connection, since the lookups below replace its
    // current message.
    const std::string msg = db ? sqlite3_errmsg(db) : "";
    const int code = SqliteErrorCode(db);
    // Messages raised by the column checks are already in their final wording.
    if (StartsWith(msg, "ORA-")) return msg;

    if (StartsWith(msg, "UNIQUE constraint failed:")) {
        std::string rest = AfterColon(msg, "UNIQUE constraint failed:");
        std::string table;
        std::vector<std::string> columns;
        // For an index on expressions SQLite names the index and not the columns, so no table can
        // be read from the message. The owner then comes from the statement's target table. The 7
        // is the length of "index '".
        if (StartsWith(rest, "index '")) {
            std::string index = rest.substr(7, rest.find('\'', 7) - 7);
            std::string owner = OracleNameOf(TargetOf(statement).table).owner;
            return "ORA-00001: unique constraint (" + owner + "." + Upper(index) + ") violated";
        }
        SplitColumns(rest, table, columns);
        if (!table.empty())
            return "ORA-00001: unique constraint (" + OracleNameOf(table).owner + "." +
                   UniqueName(db, code, table, columns) + ") violated";
        return "ORA-00001: unique constraint violated";
    }
    if (StartsWith(msg, "NOT NULL constraint failed:")) {
        std::string table;
        std::vector<std::string> columns;
        SplitColumns(AfterColon(msg, "NOT NULL constraint failed:"), table, columns);
        const std::string column = columns.empty() ? "" : QuotedColumn(table, columns[0]);
        if (TargetOf(statement).verb == "UPDATE") return "ORA-01407: cannot update (" + column + ") to NULL";
        return "ORA-01400: cannot insert NULL into (" + column + ")";
    }
    if (code == SQLITE_CONSTRAINT_FOREIGNKEY || StartsWith(msg, "FOREIGN KEY constraint failed"))
        return ForeignKeyText(db, statement);
    if (StartsWith(msg, "CHECK constraint failed:")) {
        std::string name = AfterColon(msg, "CHECK constraint failed:");
        const std::string table = TargetOf(statement).table;
        // For an unnamed constraint the message can hold the condition itself, which is no name;
        // the one built here is the name OracleConstraintsOf gives.
        if (!IsIdentifier(name)) name = "CK_" + OracleNameOf(table).table;
        return "ORA-02290: check constraint (" + OracleNameOf(table).owner + "." + Upper(name) + ") violated";
    }
    if (StartsWith(msg, "no such table:")) return "ORA-00942: table or view does not exist";
    if (StartsWith(msg, "no such column:"))
        return "ORA-00904: " + QuotedParts(AfterColon(msg, "no such column:")) + ": invalid identifier";
    if (StartsWith(msg, "no such function:"))
        return "ORA-00904: " + QuotedParts(Upper(AfterColon(msg, "no such function:"))) + ": invalid identifier";
    if (StartsWith(msg, "wrong number of arguments to function")) return "ORA-00909: invalid number of arguments";
    // Masked so that the extended read-only codes count as well.
    if ((code & 0xFF) == SQLITE_READONLY) return "ORA-16000: database open for read-only access";
    // "table X already exists", "index X already exists", ...
    if (msg.size() > 15 && msg.compare(msg.size() - 15, 15, " already exists") == 0)
        return "ORA-00955: name is already used by an existing object";
    // A message that none of the cases knows keeps SQLite's own words.
    return msg;
}

namespace {

// The kind of an SQLite error that the user reads in platform/db/error_texts.h
// (false: the server's text says it, or a friendly-text row does).
bool KindOf(int code, const std::string& msg, DatabaseErrorKind& kind) {
    auto has = [&](const char* part) { return msg.find(part) != std::string::npos; };
    switch (code & 0xFF) {
    case SQLITE_FULL: kind = DatabaseErrorKind::DiskFull; return true;
    case SQLITE_NOMEM: kind = DatabaseErrorKind::OutOfMemory; return true;
    case SQLITE_IOERR:
        // Running out of memory during file access is an I/O code to SQLite, and only the full
        // extended code shows it.
        kind = code == SQLITE_IOERR_NOMEM ? DatabaseErrorKind::OutOfMemory : DatabaseErrorKind::IoError;
        return true;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: kind = DatabaseErrorKind::Damaged; return true;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: kind = DatabaseErrorKind::Busy; return true;
    case SQLITE_INTERRUPT: kind = DatabaseErrorKind::Cancelled; return true;
    default: break;
    }
    // A routine's inner statement that was cancelled fails its caller with this text.
    if (msg == "interrupted" || StartsWith(msg, "ORA-01013")) {
        kind = DatabaseErrorKind::Cancelled;
        return true;
    }
    // From here on the wording decides, because SQLite gives such errors the same generic code.
    // Changes to its messages would show here first.
    if (StartsWith(msg, "near \"") || msg == "incomplete input" || StartsWith(msg, "unrecognized token")) {
        kind = DatabaseErrorKind::Syntax;
        return true;
    }
    if (has("parser stack overflow") || has("Expression tree is too large") || has("too many terms in compound") ||
        has("too many arguments on function") || StartsWith(msg, "at most ") || has("too many FROM clause terms") ||
        has("too many columns") || has("pattern too complex") || has("too many levels of trigger recursion")) {
        kind = DatabaseErrorKind::TooComplex;
        return true;
    }
    // Missing tables and columns are left out on purpose of this list: they must return false to
    // reach their ORA- texts in OracleErrorText.
    if (StartsWith(msg, "no such index:") || StartsWith(msg, "no such savepoint:") ||
        StartsWith(msg, "no such trigger:") || StartsWith(msg, "no such view:") ||
        StartsWith(msg, "no such collation sequence:") || StartsWith(msg, "unknown database") ||
        has("no transaction is active") || has("cannot start a transaction within a transaction")) {
        kind = DatabaseErrorKind::Unavailable;
        return true;
    }
    return false;
}

} // namespace

// Call it straight after the failure, before another call on the connection replaces its error.
// Without a connection only rc is known, and the result is SQLite's standard text for it.
EDatabaseError SqliteError(sqlite3* db, int rc, sqlite3_stmt* statement) {
    const int code = db ? SqliteErrorCode(db) : rc;
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    DatabaseErrorKind kind{};
    if (KindOf(code, msg, kind))
        return DatabaseError(kind, kind == DatabaseErrorKind::Cancelled ? std::string(kCancelledText) : msg, code);
    if (!db) return EDatabaseError(msg, code);
    // This may replay the statement inside a savepoint, so the code passed along is the one read
    // beforehand.
    return EDatabaseError(OracleErrorText(db, statement), code);
}

// Lists the primary key, then unique constraints and foreign keys in the order declared, then
// checks. Unique and foreign keys are named by the same functions that name them in error texts,
// so an entry can be matched with an error.
std::vector<OracleConstraint> OracleConstraintsOf(sqlite3* db, const std::string& sqliteTable) {
    std::vector<OracleConstraint> out;
    const std::string bare = OracleNameOf(sqliteTable).table;
    OracleConstraint pk;
    pk.kind = 'P';
    pk.name = "PK_" + bare;
    std::vector<std::pair<int, std::string>> pkColumns;   // position in the key, column
    for (const auto& r : Rows(db, "PRAGMA table_info(" + SqlIdentifier(sqliteTable) + ")"))
        if (r.size() > 5 && r[5] != "0") pkColumns.emplace_back(std::atoi(r[5].c_str()), Upper(r[1]));
    // Sorted by place in the key, as table_info lists columns in table order: for a table (A, B)
    // with PRIMARY KEY (B, A) the result is B, A.
    std::sort(pkColumns.begin(), pkColumns.end());
    for (const auto& [position, column] : pkColumns) pk.columns.push_back(column);
    if (!pk.columns.empty()) out.push_back(pk);

    std::vector<std::string> uniques;   // automatic indexes of UNIQUE constraints
    for (const auto& r : Rows(db, "PRAGMA index_list(" + SqlIdentifier(sqliteTable) + ")"))
        if (r.size() > 3 && r[2] == "1" && r[3] == "u") uniques.push_back(r[1]);
    std::sort(uniques.begin(), uniques.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (const std::string& index : uniques) {
        OracleConstraint uk;
        uk.kind = 'U';
        uk.columns = IndexColumns(db, index);
        // Code 0 means no error is at hand, so the columns alone settle the name; they must be
        // filled in first.
        uk.name = UniqueName(db, 0, sqliteTable, uk.columns);
        out.push_back(uk);
    }

    // Rows: id, seq, table, from, to, on_update, on_delete, match; ids count from the last declared.
    std::map<int, OracleConstraint, std::greater<int>> keys;
    for (const auto& r : Rows(db, "PRAGMA foreign_key_list(" + SqlIdentifier(sqliteTable) + ")")) {
        if (r.size() < 7) continue;
        // Rows with the same id are columns of one key: the first creates the entry and the others
        // add to its two column lists, which stay in step.
        OracleConstraint& fk = keys[std::atoi(r[0].c_str())];
        fk.kind = 'F';
        fk.parent = Upper(r[2]);
        fk.columns.push_back(Upper(r[3]));
        fk.parentColumns.push_back(Upper(r[4]));
        fk.onDelete = Upper(r[6]);
    }
    for (auto& [id, fk] : keys) {
        fk.name = ForeignKeyName(db, sqliteTable, id);
        out.push_back(fk);
    }

    for (const auto& r : Rows(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = " + SqlLiteral(sqliteTable) +
                                      " UNION ALL SELECT sql FROM side.sqlite_master WHERE type = 'table' AND name = " +
                                      SqlLiteral(sqliteTable))) {
        // The character before CHECK must not be part of a name or a quote, so MY_CHECK( is not
        // counted. The pattern knows capitals only, which is why the text goes through Upper
        // first.
        static const std::regex check(R"((^|[^A-Z0-9_$#"])CHECK\s*\()");
        const std::string text = Upper(r[0]);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), check); it != std::sregex_iterator(); ++it) {
            // The condition is not read, so the entry has just its kind and a name, and several
            // checks of one table share that name.
            OracleConstraint ck;
            ck.kind = 'C';
            ck.name = "CK_" + bare;
            out.push_back(ck);
        }
    }
    return out;
}

void RegisterColumnRuleFunctions(sqlite3* db) {
    // SQLITE_INNOCUOUS keeps the functions usable in triggers on a connection that has
    // trusted_schema off. SQLite itself enforces the three arguments, so the functions read argv
    // without counting.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_function_v2(db, "QK_CHECK_SIZE", 3, flags, nullptr, FnCheckSize, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "QK_CHECK_NUMBER", 3, flags, nullptr, FnCheckNumber, nullptr, nullptr,
                                        nullptr);
    // The functions belong to one connection while the triggers are stored in the file, so each
    // connection that may set off a check has to register them.
    if (rc != SQLITE_OK) throw EDatabaseError(sqlite3_errmsg(db), rc);
}

// Rebuilds the triggers from the current table definitions and can be run again at will, since the
// old ones are dropped first. Rows hands back complete lists, so no catalogue query is still open
// while triggers are dropped and created.
void InstallColumnRules(SqliteConnection& connection) {
    sqlite3* db = connection.Handle();
    for (const auto& file : Rows(db, "PRAGMA database_list")) {
        if (file.size() < 2 || file[1] == "temp") continue;
        const std::string schema = SqlIdentifier(file[1]);
        for (const auto& trig : Rows(db, "SELECT name FROM " + schema +
                                             ".sqlite_master WHERE type = 'trigger' AND name LIKE 'QK\\_COLUMNS\\_%' ESCAPE '\\'"))
            connection.ExecNative("DROP TRIGGER " + schema + "." + SqlIdentifier(trig[0]));
        for (const auto& tab : Rows(db, "SELECT name FROM " + schema +
                                            ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                            "ORDER BY name")) {
            const std::string& table = tab[0];
            // The checks run only when a cheap guard in plain SQL says a value
            // may be too large, so that a tool without the check functions can
            // still write what fits.
            std::string insertGuard, insertChecks, updateGuard, updateChecks, columns;
            for (const auto& col : Rows(db, "PRAGMA " + schema + ".table_info(" + SqlIdentifier(table) + ")")) {
                if (col.size() < 3) continue;
                const ColumnRule rule = RuleOf(col[2]);
                if (!rule.size && !rule.number && !rule.numeric) continue;
                const std::string c = SqlIdentifier(col[1]);
                // A text that the column's number affinity did not turn into
                // a number is no number ('' is NULL, as on the server).
                auto notANumber = [](const std::string& value) {
                    return "(typeof(" + value + ") = 'text' AND " + value + " <> '')";
                };
                auto guard = [&](const std::string& value) {
                    // length() counts characters of text and bytes of a blob, the same measure
                    // FnCheckSize uses.
                    if (rule.size) return "length(" + value + ") > " + std::to_string(*rule.size);
                    if (!rule.number) return notANumber(value);
                    // The smallest magnitude that rounds to 10^(p-s), a little lower.
                    const auto [p, sc] = *rule.number;
                    // For NUMBER(5,2) this is 1000 - 0.005 = 999.995, less a tiny margin. The
                    // guard may fire once too often but must not miss a value through
                    // floating-point error; FnCheckNumber makes the exact decision.
                    const double limit = (std::pow(10.0, p - sc) - 0.5 * std::pow(10.0, -sc)) * (1 - 1e-12);
                    char buf[64];
                    // 17 significant digits are enough to carry a double through text without
                    // change.
                    std::snprintf(buf, sizeof buf, "%.17g", limit);
                    return notANumber(value) + " OR abs(" + value + ") >= " + std::string(buf);
                };
                auto check = [&](const std::string& value) {
                    if (rule.size)
                        return "QK_CHECK_SIZE(" + SqlLiteral(QuotedColumn(table, Upper(col[1]))) + ", " + value + ", " +
                               std::to_string(*rule.size) + ")";
                    // The raised text starts with ORA-, so OracleErrorText passes it on as it
                    // stands.
                    std::string checks = "CASE WHEN " + notANumber(value) + " THEN RAISE(ABORT, '" +
                                         std::string(kInvalidNumber) + "') END";
                    if (rule.number)
                        checks += ", QK_CHECK_NUMBER(" + value + ", " + std::to_string(rule.number->first) + ", " +
                                  std::to_string(rule.number->second) + ")";
                    return checks;
                };
                // An update checks the values it changes: a row kept from before
                // the rules existed can still be changed in its other columns.
                const std::string inserted = "NEW." + c;
                // An unchanged value becomes NULL, which neither guard nor check objects to. An
                // old six-character text in a VARCHAR2(5) column therefore does not stop an update
                // of another column: length(NULL) > 5 is NULL, and the trigger stays quiet.
                const std::string changed = "(CASE WHEN NEW." + c + " IS NOT OLD." + c + " THEN NEW." + c + " END)";
                auto add = [](std::string& list, const char* sep, const std::string& item) {
                    list += (list.empty() ? "" : sep) + item;
                };
                // One trigger serves the whole table: the guards are joined with OR, so a single
                // doubtful column runs the checks of all columns with a rule, and those that pass
                // just return NULL.
                add(insertGuard, " OR ", guard(inserted));
                add(insertChecks, ", ", check(inserted));
                add(updateGuard, " OR ", guard(changed));
                add(updateChecks, ", ", check(changed));
                add(columns, ", ", c);
            }
            if (columns.empty()) continue;
            // BEFORE stops the row before it is written. The table goes without a schema because
            // SQLite looks it up in the trigger's own.
            connection.ExecNative("CREATE TRIGGER " + schema + "." + SqlIdentifier("QK_COLUMNS_INSERT__" + table) +
                                  " BEFORE INSERT ON " + SqlIdentifier(table) + " WHEN " + insertGuard + " BEGIN SELECT " +
                                  insertChecks + "; END");
            // UPDATE OF limits the trigger to updates that set at least one column with a rule;
            // others do not even evaluate the guard.
            connection.ExecNative("CREATE TRIGGER " + schema + "." + SqlIdentifier("QK_COLUMNS_UPDATE__" + table) +
                                  " BEFORE UPDATE OF " + columns + " ON " + SqlIdentifier(table) + " WHEN " + updateGuard +
                                  " BEGIN SELECT " + updateChecks + "; END");
        }
    }
}

} // namespace qk::db::sqlite
