// Names: the registries of server routines and session tables, and the pass
// that rewrites schema objects, routines, sequences, SYSDATE, USER, DUAL,
// '' (NULL), (+) marks, EXTRACT/TRIM forms and MINUS.
#include <mutex>
#include "platform/core/quoting.h"
#include "platform/db/translator/passes.h"

namespace qk::db::translator {

using translator::AsciiLower;
using translator::AsciiUpper;

namespace {
// This one mutex guards the three sets below; their accessors do not lock, so callers must hold
// it. Function-local statics are built on first use, which lets other files register names during
// static initialization whatever the order.
std::mutex& RegistryMutex() { static std::mutex m; return m; }
std::set<std::string>& RoutineSet() { static std::set<std::string> s; return s; }
std::set<std::string>& StateChangingSet() { static std::set<std::string> s; return s; }
std::set<std::string>& SessionTableSet() { static std::set<std::string> s; return s; }

// Always gives at least one part, even for an empty name, so callers may read the first without a
// check.
std::vector<std::string> Parts(const std::string& dotted) {
    std::vector<std::string> out(1);
    for (char c : dotted) {
        if (c == '.') out.emplace_back();
        else out.back() += c;
    }
    return out;
}
} // namespace

// Names are stored in upper case, which makes lookups ignore letter case. The state flag is only
// ever added: registering a name again with false does not take it back.
void RoutineRegistry::Register(const std::string& oracleName, bool changesState) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    RoutineSet().insert(AsciiUpper(oracleName));
    if (changesState) StateChangingSet().insert(AsciiUpper(oracleName));
}
bool RoutineRegistry::IsRegistered(const std::string& oracleName) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return RoutineSet().count(AsciiUpper(oracleName)) != 0;
}
bool RoutineRegistry::ChangesState(const std::string& oracleName) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return StateChangingSet().count(AsciiUpper(oracleName)) != 0;
}
// Flattens each dot, for a database without schemas in function names: TALVO.PKG.F becomes
// TALVO__PKG__F.
std::string RoutineRegistry::SqlFunctionName(const std::string& oracleName) {
    std::string up = AsciiUpper(oracleName), out;
    for (char c : up) {
        if (c == '.') out += "__";
        else out += c;
    }
    return out;
}
// The first dot stays as the schema separator and later ones are flattened, in lower case:
// TALVO.PKG.F becomes talvo.pkg__f.
std::string RoutineRegistry::ServerFunctionName(const std::string& oracleName) {
    std::vector<std::string> p = Parts(AsciiLower(oracleName));
    std::string out = p[0];
    for (size_t i = 1; i < p.size(); ++i) out += (i == 1 ? "." : "__") + p[i];
    return out;
}
// Returns a copy made under the lock, in sorted order, so the caller can walk it while others
// register.
std::vector<std::string> RoutineRegistry::All() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return {RoutineSet().begin(), RoutineSet().end()};
}
// Both sets go under one lock, so no state flag outlives its routine and comes back when the name
// is registered again.
void RoutineRegistry::Clear() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    RoutineSet().clear();
    StateChangingSet().clear();
}

void SessionTableRegistry::Register(const std::string& oracleName) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    SessionTableSet().insert(AsciiUpper(oracleName));
}
bool SessionTableRegistry::IsRegistered(const std::string& oracleName) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return SessionTableSet().count(AsciiUpper(oracleName)) != 0;
}
// pg_temp is PostgreSQL's alias for the session's own temporary schema. It takes the schema's
// place, so every dot of the Oracle name is flattened: TALVO.T becomes pg_temp.talvo__t.
std::string SessionTableRegistry::ServerTableName(const std::string& oracleName) {
    std::string out = "pg_temp.";
    for (char c : AsciiLower(oracleName)) {
        if (c == '.') out += "__";
        else out += c;
    }
    return out;
}
std::vector<std::string> SessionTableRegistry::All() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return {SessionTableSet().begin(), SessionTableSet().end()};
}
void SessionTableRegistry::Clear() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    SessionTableSet().clear();
}

// Accepts TALVO itself or TALVO_ followed by one or more letters and nothing else: TALVO_RH
// passes, while TALVO_, TALVO_2 and TALVO_A_B do not.
bool IsKnownSchema(const std::string& identifier) {
    std::string up = AsciiUpper(identifier);
    if (up == "TALVO") return true;
    if (up.size() <= 6 || up.compare(0, 6, "TALVO_") != 0) return false;
    for (size_t i = 6; i < up.size(); ++i)
        if (up[i] < 'A' || up[i] > 'Z') return false;
    return true;
}

} // namespace qk::db::translator

namespace qk::db::translator {

namespace {

// EXTRACT(YEAR FROM d) → QK_EXTRACT('YEAR', d) where the back end wants it;
// TRIM(LEADING c FROM s) → LTRIM(s, c), TRAILING → RTRIM, BOTH or none →
// TRIM(s, c).
void RewriteSpecialCall(List& l, int nameIdx, int groupIdx, const Backend& be) {
    List& kids = l[groupIdx].kids;
    int f = FirstSig(kids);
    int from = -1;
    // Looks at this level only, so the FROM of a sub-select in inner parentheses is not taken for
    // the call's own.
    for (int i = 0; i < int(kids.size()); ++i)
        if (IsKw(kids[i], "FROM")) { from = i; break; }
    if (from < 0) return;   // plain TRIM(s)
    std::string fn = AsciiUpper(l[nameIdx].text);
    // Both sides are copied out because kids, a reference into the tree, is overwritten with the
    // new arguments below.
    List before(kids.begin(), kids.begin() + from);
    List after(kids.begin() + from + 1, kids.end());
    if (fn == "EXTRACT") {
        if (f < 0 || kids[f].kind != TK::Word)
            Fail("EXTRACT precisa do nome da parte da data antes de FROM, por exemplo EXTRACT(YEAR FROM data).",
                 "ORA-00907: missing right parenthesis");
        if (!be.RewritesExtract()) return;
        l[nameIdx].text = "QK_EXTRACT";
        List args{MakeNode(TK::String, SqlLiteral(AsciiUpper(kids[f].text))), Op(","), Sp()};
        args.insert(args.end(), after.begin(), after.end());
        kids = std::move(args);
        return;
    }
    // TRIM
    std::string name = "TRIM";
    int b = FirstSig(before);
    if (b >= 0 && (IsKw(before[b], "LEADING") || IsKw(before[b], "TRAILING") || IsKw(before[b], "BOTH"))) {
        if (IsKw(before[b], "LEADING")) name = "LTRIM";
        else if (IsKw(before[b], "TRAILING")) name = "RTRIM";
        before.erase(before.begin(), before.begin() + b + 1);
    }
    l[nameIdx].text = name;
    List args = after;
    // The character to trim moves behind the text: TRIM(LEADING '0' FROM s) becomes LTRIM(s, '0').
    // With none given, as in TRIM(BOTH FROM s), the call keeps one argument.
    if (SigCount(before) > 0) {
        args.push_back(Op(","));
        args.push_back(Sp());
        args.insert(args.end(), before.begin(), before.end());
    }
    kids = std::move(args);
}

// The passes go down the tree recursively; each level's work is a function of
// its own (not inlined), so that a level of recursion costs a small frame.
[[gnu::noinline]] void NamesLevel(List& l, Ctx& cx);

// Rewrites one level and does not descend into groups. While it scans, the list keeps its length,
// so indexes stay valid: a replacement's first node goes into its place, further ones wait in
// extras, and the list is rebuilt at the end. The order of the tests matters, as the first that
// fits a name decides.
void NamesLevel(List& l, Ctx& cx) {
    const Backend& be = *cx.be;
    std::vector<std::pair<int, Node>> extras;   // (index, node to follow it), in index order
    bool rebuild = false;
    for (int i = 0; i < int(l.size()); ++i) {
        Node& n = l[i];
        if (n.kind == TK::Group) {
            if (SigCount(n.kids) == 1 && IsOp(n.kids[FirstSig(n.kids)], "+")) l[i] = Op("(+)");
            continue;
        }
        if (n.kind == TK::String) {
            if (n.text == "''") l[i] = Word("NULL");
            continue;
        }
        if (n.kind == TK::QIdent) {
            cx.tr->quotedNames.insert(n.text.substr(1, n.text.size() - 2));
            continue;
        }
        if (n.kind == TK::Param) {
            // One spelling for each parameter: :id and :ID become the same name.
            n.text = AsciiUpper(n.text);
            continue;
        }
        if (n.kind != TK::Word) continue;
        // Needed after a partial replacement, where the column's node still stands behind its dot.
        // It also leaves alone a word that follows a quoted name and a dot.
        if (OpAt(l, i - 1, ".")) continue;   // tail of something already handled

        // The dotted chain i, i+2, ...
        std::vector<int> parts{i};
        int j = i;
        while (OpAt(l, j + 1, ".") && j + 2 < int(l.size()) && l[j + 2].kind == TK::Word) {
            j += 2;
            parts.push_back(j);
        }
        std::vector<std::string> up;
        for (int p : parts) up.push_back(AsciiUpper(l[p].text));
        const int k = int(parts.size());
        int after = NextSig(l, j);
        // INSERT INTO T (A, B): the group is T's column list, not a call.
        int before = PrevSig(l, i);
        bool insertTarget = before >= 0 && IsKw(l[before], "INTO");
        bool called = after >= 0 && l[after].kind == TK::Group && !insertTarget;

        auto joined = [&](int count, const char* sep) {
            std::string s;
            for (int x = 0; x < count; ++x) {
                if (x) s += sep;
                s += up[x];
            }
            return s;
        };
        // Nodes from..to give way to `with`; the list is rebuilt once at the
        // end, so that a long statement is not shifted per replacement.
        auto replace = [&](int from, int to, List with) {
            // Empty Space nodes mark the places to drop in the rebuild; real blanks have text. The
            // list `with` must hold at least one node.
            for (int x = from; x <= to; ++x) l[x] = MakeNode(TK::Space, "");
            l[from] = std::move(with[0]);
            for (size_t x = 1; x < with.size(); ++x) extras.emplace_back(from, std::move(with[x]));
            rebuild = true;
        };

        // Sequences.
        if (k >= 2 && (up[k - 1] == "NEXTVAL" || up[k - 1] == "CURRVAL")) {
            List call = be.Sequence(up[k - 1] == "NEXTVAL", std::vector<std::string>(up.begin(), up.end() - 1));
            call[0].oracleName = up[k - 1];
            replace(i, j, std::move(call));
            continue;
        }
        // Registered routines (whole chain); an unqualified package or function
        // name resolves in the TALVO schema, as the server's synonyms do.
        std::vector<std::string> routine;
        if (RoutineRegistry::IsRegistered(joined(k, "."))) routine = up;
        else if ((k == 2 || (k == 1 && called)) && !IsKnownSchema(up[0]) && RoutineRegistry::IsRegistered("TALVO." + joined(k, "."))) {
            routine = up;
            routine.insert(routine.begin(), "TALVO");
        }
        if (!routine.empty()) {
            List with{Word(be.Routine(routine))};
            // Oracle lets a routine without arguments be called without parentheses; the empty
            // group supplies them. When the source has its own group, it stays where it is, right
            // after the new name.
            if (!called) with.push_back(Grp({}));
            replace(i, j, std::move(with));
            continue;
        }
        // Unregistered packaged routine called with arguments.
        if (k >= 3 && called) {
            replace(i, j, {Word(be.Routine(up))});
            continue;
        }
        // With two parts, the dot after the chain shows that a column or * follows, so the second
        // part is a table. Only schema and table are replaced: TALVO.T.C becomes T.C.
        if ((k >= 3 || (k == 2 && OpAt(l, j + 1, "."))) && IsKnownSchema(up[0])) {
            // SCHEMA.TABLE.COLUMN (or .*): the table goes by its bare name, the
            // alias it has in FROM/UPDATE/DELETE.
            replace(i, i + 2, {Word(up[1])});
            continue;
        }
        if (k >= 2 && IsKnownSchema(up[0])) {
            // Only two-part names get here: a table or view, or, when arguments follow, a function
            // of the schema.
            replace(i, i + 2, {be.SchemaObject(up[0], up[1], called)});
            continue;
        }
        // ROWID, ALIAS.ROWID.
        if ((k == 1 && !called && up[0] == "ROWID") || (k == 2 && up[1] == "ROWID" && !IsKnownSchema(up[0]))) {
            List with = be.RowId(k == 2 ? l[i].text : std::string());
            // An empty list means that the database has its own ROWID, and the words stay as
            // written.
            if (!with.empty()) {
                replace(i, j, std::move(with));
                continue;
            }
        }
        if (k == 2 && up[0] == "SYS" && up[1] == "DUAL") {
            replace(i, j, {be.Dual()});
            continue;
        }
        if (k == 1 && called && (up[0] == "EXTRACT" || up[0] == "TRIM")) {
            RewriteSpecialCall(l, i, after, be);
            // Jumps past the argument group, whose contents NamesPass has already dealt with.
            i = after;
            continue;
        }
        if (k == 1 && !called) {
            const std::string w = up[0];
            if (w == "SYSDATE" || w == "SYSTIMESTAMP" || w == "CURRENT_DATE") {
                Node call = Word(be.SysdateFunction());
                // The three date words turn into the same function; oracleName keeps which one was
                // written.
                call.oracleName = w;
                replace(i, i, {call, Grp({})});
                continue;
            } else if (w == "USER") {
                Node call = Word(be.UserFunction());
                call.oracleName = w;
                replace(i, i, {call, Grp({})});
                continue;
            } else if (w == "MINUS") {
                l[i].text = "EXCEPT";
            } else if (w == "DUAL" && be.Which() == Dialect::Postgres) {
                replace(i, i, {be.Dual()});
                continue;
            }
        }
        // Reached by names left as they are and by MINUS, whose text is changed in place without a
        // rebuild.
        i = j;   // skip the chain
    }
    if (!rebuild) return;
    List out;
    out.reserve(l.size() + extras.size());
    size_t e = 0;
    // One pass merges both lists. Extras were added in index order, so `e` only moves forward;
    // SYSDATE comes out as the function's name followed by its empty group.
    for (int i = 0; i < int(l.size()); ++i) {
        if (!(l[i].kind == TK::Space && l[i].text.empty())) out.push_back(std::move(l[i]));
        for (; e < extras.size() && extras[e].first == i; ++e) out.push_back(std::move(extras[e].second));
    }
    l = std::move(out);
}

} // namespace

// Inner groups go first, so a call's arguments are already rewritten when its own level moves them
// about, as for TRIM and EXTRACT, and the nodes a back end supplies are not rewritten a second
// time.
void NamesPass(List& l, Ctx& cx) {
    for (auto& n : l)
        if (n.kind == TK::Group) NamesPass(n.kids, cx);
    NamesLevel(l, cx);
}

} // namespace qk::db::translator
