// The PostgreSQL back end. What the emitted text relies on:
//
// Names. TALVO schemas are real schemas: SCHEMA.NAME is written lower case
// (talvo_mat.material) and a table without alias gets its bare name as alias,
// as on the embedded file. A session table (SessionTableRegistry) is the
// connection's temporary table pg_temp.<schema>__<table>; DUAL (and SYS.DUAL)
// is the one-row table talvo.dual. The routine A.B.C is the function A.B__C,
// A.F stays A.F, and a routine without arguments is called with (). Sequences:
// qk.nextval('schema.name') / qk.currval(...) (the server's, with Oracle's
// errors); an unqualified one resolves through the search path (talvo first). A double-quoted name in upper case is the same
// name as unquoted on the server, so it is written in lower case (the driver
// upper-cases result names that were not quoted, as the server gives them).
//
// Functions. Oracle's built-ins become calls of the `qk` schema
// (platform/db/postgres/qk_compat.sql) where PostgreSQL or orafce differ
// from the server (text results that come out empty are NULL, NULL arguments,
// number and date formats, day arithmetic), or PostgreSQL's own where they
// behave alike (coalesce for NVL, upper, lower, ceil, ...). DECODE and NVL2
// become CASE (DECODE matches NULL with NULL). a / b is qk.div (real division,
// ORA-01476 for zero), a || b is qk.concat(qk.txt(a), qk.txt(b)) (NULL skipped,
// numbers and dates written as the server writes them).
//
// Day arithmetic. d + n, d - n and d1 - d2 (a number of days) are operators of
// `qk` that the server finds by the operands' types through the search path
// `talvo, qk, pg_catalog, public` that the driver sets; a date parameter is
// bound as a timestamp.
//
// ROWID. The server keeps no row address that an update leaves in place: a
// change writes a new version of the row elsewhere. ROWID is the version's
// place and the transaction that wrote it (qk.rowid(ctid, xmin)): it finds the
// row again while the row is unchanged, and finds nothing once the row has
// changed (never the version of another row that took its place).
//
// Parameters. :NAME becomes $k, one k per name (Translation::paramNames).
//
// Statements. FOR UPDATE stays where the server can lock the rows (not with
// grouping, DISTINCT or set operators; OF names the tables; with outer joins
// the inner tables); LOCK TABLE ... IN EXCLUSIVE MODE and SET ROLE (without
// the password) are the server's own; a sub-select in FROM gets an alias.
// SELECT without columns is refused (ORA-00936), as Oracle and the embedded
// file refuse it; the server would read it as a row of no columns.
#include <map>
#include <set>
#include "platform/core/quoting.h"
#include "platform/db/error_texts.h"
#include "platform/db/translator/backend.h"

namespace qk::db::translator {

namespace {

// Oracle built-in → the function that keeps its behaviour on the server.
const std::map<std::string, std::string>& FunctionMap() {
    static const std::map<std::string, std::string> m = {
        {"NVL", "coalesce"},           {"SUBSTR", "qk.substr"},        {"INSTR", "qk.instr"},
        {"LENGTH", "qk.length"},       {"UPPER", "qk.upper"},          {"LOWER", "qk.lower"},
        {"INITCAP", "qk.initcap"},     {"TRIM", "qk.trim"},            {"LTRIM", "qk.ltrim"},
        {"RTRIM", "qk.rtrim"},         {"REPLACE", "qk.replace"},      {"TRANSLATE", "qk.translate"},
        {"LPAD", "qk.lpad"},           {"RPAD", "qk.rpad"},            {"CHR", "qk.chr"},
        {"ASCII", "qk.ascii"},         {"CONCAT", "qk.concat"},        {"TO_CHAR", "qk.to_char"},
        {"TO_CLOB", "qk.txt"},         {"TO_DATE", "qk.to_date"},      {"TO_NUMBER", "qk.to_number"},
        {"TRUNC", "qk.trunc"},         {"ROUND", "qk.round"},          {"MOD", "qk.mod"},
        {"CEIL", "ceil"},              {"FLOOR", "floor"},             {"POWER", "qk.power"},
        {"GREATEST", "qk.greatest"},   {"LEAST", "qk.least"},          {"ADD_MONTHS", "qk.add_months"},
        {"LAST_DAY", "qk.last_day"},   {"MONTHS_BETWEEN", "qk.months_between"},
        {"SYS_CONTEXT", "qk.sys_context"}, {"ABS", "abs"},             {"SIGN", "sign"},
    };
    return m;
}

bool IsPlainUpperName(const std::string& s) {
    if (s.empty() || !(s[0] >= 'A' && s[0] <= 'Z')) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#')) return false;
    return true;
}

// DECODE(e, s1, r1, ..., [d]) → CASE WHEN e IS NOT DISTINCT FROM s1 THEN r1 ... ELSE d END
// (WHEN e IS NULL for a NULL search value); NVL2(a, b, c) → CASE WHEN a IS NOT
// NULL THEN b ELSE c END. The nodes replace the name and its group.
List CaseOf(const std::string& fn, const List& args) {
    std::vector<List> a = SplitCommas(args);
    for (auto& x : a) TrimList(x);
    auto grp = [](const List& x) { return Grp(x); };
    List out{Word("CASE")};
    if (fn == "NVL2") {
        if (a.size() != 3)
            Fail("NVL2 precisa de três valores: NVL2(valor, se preenchido, se vazio).",
                 "ORA-00909: invalid number of arguments");
        out.insert(out.end(), {Sp(), Word("WHEN"), Sp(), grp(a[0]), Sp(), Word("IS NOT NULL THEN"), Sp(), grp(a[1]),
                               Sp(), Word("ELSE"), Sp(), grp(a[2])});
    } else {
        if (a.size() < 3)
            Fail("DECODE precisa de pelo menos três valores: DECODE(valor, procurado, resultado, ...).",
                 "ORA-00938: not enough arguments for function");
        for (size_t i = 1; i + 1 < a.size(); i += 2) {
            int f = FirstSig(a[i]);
            bool null = SigCount(a[i]) == 1 && IsKw(a[i][f], "NULL");
            out.insert(out.end(), {Sp(), Word("WHEN"), Sp(), grp(a[0]), Sp()});
            if (null) {
                out.push_back(Word("IS NULL"));
            } else {
                out.insert(out.end(), {Word("IS NOT DISTINCT FROM"), Sp(), grp(a[i])});
            }
            out.insert(out.end(), {Sp(), Word("THEN"), Sp(), grp(a[i + 1])});
        }
        if (a.size() % 2 == 0) out.insert(out.end(), {Sp(), Word("ELSE"), Sp(), grp(a.back())});
    }
    out.insert(out.end(), {Sp(), Word("END")});
    return out;
}

[[gnu::noinline]] void FunctionsLevel(List& l, Translation& tr);

void Functions(List& l, Translation& tr) {
    for (auto& n : l)
        if (n.kind == TK::Group) Functions(n.kids, tr);
    FunctionsLevel(l, tr);
}

void FunctionsLevel(List& l, Translation& tr) {
    for (int i = 0; i < int(l.size()); ++i) {
        Node& n = l[i];
        if (n.kind == TK::QIdent) {
            std::string inner = Unquoted(n);
            if (IsPlainUpperName(inner)) {
                n.text = SqlIdentifier(AsciiLower(inner));
                tr.quotedNames.erase(inner);
            }
            continue;
        }
        if (n.kind != TK::Word || OpAt(l, i - 1, ".") || IsReserved(n)) continue;
        int g = NextSig(l, i);
        if (g < 0 || l[g].kind != TK::Group) continue;
        std::string up = AsciiUpper(n.text);
        if (up == "DECODE" || up == "NVL2") {
            List with = CaseOf(up, l[g].kids);
            l.erase(l.begin() + i, l.begin() + g + 1);
            l.insert(l.begin() + i, with.begin(), with.end());
            i += int(with.size()) - 1;
            continue;
        }
        auto it = FunctionMap().find(up);
        if (it == FunctionMap().end()) continue;
        n.text = it->second;
        if (up == "CONCAT") {
            // Its two values as || takes them.
            std::vector<List> a = SplitCommas(l[g].kids);
            List kids;
            for (size_t k = 0; k < a.size(); ++k) {
                if (k) kids.insert(kids.end(), {Op(","), Sp()});
                TrimList(a[k]);
                kids.insert(kids.end(), {Word("qk.txt"), Grp(a[k])});
            }
            l[g].kids = std::move(kids);
        }
    }
}

// SELECT FROM t: the server reads an empty list of columns, which Oracle
// (ORA-00936) and the embedded file refuse.
void RefuseEmptySelectLists(const List& l) {
    for (int i = 0; i < int(l.size()); ++i) {
        if (l[i].kind == TK::Group) {
            RefuseEmptySelectLists(l[i].kids);
            continue;
        }
        if (!IsKw(l[i], "SELECT")) continue;
        int n = NextSig(l, i);
        if (n >= 0 && (IsKw(l[n], "DISTINCT") || IsKw(l[n], "UNIQUE") || IsKw(l[n], "ALL"))) n = NextSig(l, n);
        if (n < 0 || IsKw(l[n], "FROM") || IsKw(l[n], "UNION") || IsKw(l[n], "EXCEPT") || IsKw(l[n], "INTERSECT"))
            throw DatabaseError(DatabaseErrorKind::Syntax, "ORA-00936: missing expression");
    }
}

// :NAME → $k in the order of the text, one k per name.
void NumberParameters(List& l, std::vector<std::string>& names) {
    // In text order: a group's nodes come before what follows it, so the walk
    // keeps (list, position) pairs.
    std::vector<std::pair<List*, size_t>> stack{{&l, 0}};
    while (!stack.empty()) {
        auto& [list, i] = stack.back();
        if (i == list->size()) {
            stack.pop_back();
            continue;
        }
        Node& n = (*list)[i++];
        if (n.kind == TK::Group) {
            stack.emplace_back(&n.kids, 0);
            continue;
        }
        if (n.kind != TK::Param) continue;
        std::string name = AsciiUpper(n.text.substr(1));
        size_t k = 0;
        while (k < names.size() && names[k] != name) ++k;
        if (k == names.size()) names.push_back(name);
        n.text = "$" + std::to_string(k + 1);
    }
}

class Postgres final : public Backend {
public:
    Dialect Which() const override { return Dialect::Postgres; }

    Node SchemaObject(const std::string& schema, const std::string& name, bool called) const override {
        std::string oracle = schema + "." + name;
        Node n = Word(!called && SessionTableRegistry::IsRegistered(oracle) ? SessionTableRegistry::ServerTableName(oracle)
                                                                          : AsciiLower(oracle));
        n.bare = name;
        return n;
    }
    std::string Routine(const std::vector<std::string>& parts) const override {
        return RoutineRegistry::ServerFunctionName(Joined(parts, "."));
    }
    List Sequence(bool next, const std::vector<std::string>& parts) const override {
        return {Word(next ? "qk.nextval" : "qk.currval"),
                Grp({MakeNode(TK::String, SqlLiteral(AsciiLower(Joined(parts, "."))))})};
    }
    std::string SysdateFunction() const override { return "qk.sysdate"; }
    std::string UserFunction() const override { return "qk.session_user_name"; }
    Node Dual() const override {
        Node n = Word("talvo.dual");
        n.bare = "DUAL";
        return n;
    }
    // The row's version as the server holds it (qk.rowid: its place and the
    // transaction that wrote it).
    List RowId(const std::string& qualifier) const override {
        const std::string q = qualifier.empty() ? "" : qualifier + ".";
        Node call = Word("qk.rowid");
        call.oracleName = "ROWID";
        return {call, Grp({Word(q + "ctid"), Op(","), Sp(), Word(q + "xmin")})};
    }
    bool RewritesExtract() const override { return false; }   // the server's EXTRACT(YEAR FROM d)

    bool ExplicitNullOrder() const override { return false; }  // the server sorts NULLs as Oracle does
    bool KeepsForUpdate() const override { return true; }
    bool CrossJoinsBeforeOuterJoins() const override { return true; }
    bool AliasesSubqueries() const override { return true; }

    const char* DivisionFunction() const override { return "qk.div"; }
    const char* ConcatFunction() const override { return "qk.concat"; }
    const char* ConcatOperandFunction() const override { return "qk.txt"; }

    void Finish(List& l, Translation& tr) const override {
        RefuseEmptySelectLists(l);
        Functions(l, tr);
        tr.paramNames.emplace_back();
        NumberParameters(l, tr.paramNames.back());
    }

    void LockTable(const List& name, Translation& tr, bool asStep) const override {
        std::string table = Emit(name);
        std::string statement = "LOCK TABLE " + table + " IN EXCLUSIVE MODE";
        if (!asStep) tr.lockTable = table;
        tr.statements.push_back(statement);
        tr.statementIsCall.push_back(false);
        tr.stepKinds.push_back(StatementKind::LockTable);
        tr.paramNames.emplace_back();
    }
    // The server's maintenance, copy, notification, cursor, prepared-statement,
    // transaction and setting commands: Oracle's SQL has none of them, and the
    // driver keeps the session, its transactions, cursors and settings itself
    // (SET search_path or DISCARD ALL would take them from under it).
    void RefuseOwnCommand(const std::string& first, const std::string& second) const override {
        static const std::set<std::string> own = {
            "VACUUM", "ANALYZE", "REINDEX", "CLUSTER", "CHECKPOINT", "COPY", "DO", "LISTEN", "NOTIFY", "UNLISTEN",
            "DISCARD", "LOAD", "PREPARE", "EXECUTE", "DEALLOCATE", "FETCH", "MOVE", "CLOSE", "RESET", "SHOW",
            "REFRESH", "IMPORT", "SECURITY", "ABORT", "END", "START", "SAVEPOINT", "RELEASE", "SET"};
        if (!own.count(first) || (first == "SET" && second == "ROLE")) return;
        throw DatabaseError(DatabaseErrorKind::NotAllowed, "ORA-00900: invalid SQL statement (" + first + ")");
    }
    void SetRole(const std::string& oracleRole, bool quoted, Translation& tr) const override {
        std::string role = quoted ? oracleRole : AsciiLower(oracleRole);
        tr.statements.push_back("SET ROLE " + SqlIdentifier(role));
        tr.statementIsCall.push_back(false);
        tr.stepKinds.push_back(StatementKind::SetRole);
        tr.paramNames.emplace_back();
    }
    void Sequences(Translation& tr) const override {
        std::string name = AsciiLower(tr.sequenceName);
        std::string s = tr.kind == StatementKind::CreateSequence
                            ? "CREATE SEQUENCE " + name + " START WITH " + std::to_string(tr.sequenceStart) +
                                  " INCREMENT BY " + std::to_string(tr.sequenceIncrement)
                            : "DROP SEQUENCE " + name;
        tr.statements.push_back(s);
        tr.statementIsCall.push_back(false);
        tr.stepKinds.push_back(tr.kind);
        tr.paramNames.emplace_back();
    }
};

} // namespace

const Backend& PostgresBackend() {
    static const Postgres backend;
    return backend;
}

} // namespace qk::db::translator
