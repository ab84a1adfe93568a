// Oracle dialect → SQLite. The text is cut into tokens (comments, quotes and
// parameters recognised), parentheses become nested groups, and a few passes
// rewrite the tree: names (schemas, routines, sequences, SYSDATE, USER, ''),
// query structure ((+) joins, ROWNUM, FOR UPDATE, ORDER BY null order, table
// aliases, UPDATE/DELETE forms) and operators (||, /).
#include "platform/db/sqlite/oracle_translator.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include "platform/core/errors.h"

namespace qk::db {

// ---------------------------------------------------------------------------
// Routine registry

namespace {
std::mutex& RegistryMutex() { static std::mutex m; return m; }
std::set<std::string>& RegistrySet() { static std::set<std::string> s; return s; }

std::string AsciiUpper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
bool IEq(const std::string& a, const char* b) {
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
} // namespace

void RoutineRegistry::Register(const std::string& oracleName) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    RegistrySet().insert(AsciiUpper(oracleName));
}
bool RoutineRegistry::IsRegistered(const std::string& oracleName) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return RegistrySet().count(AsciiUpper(oracleName)) != 0;
}
std::string RoutineRegistry::SqlFunctionName(const std::string& oracleName) {
    std::string up = AsciiUpper(oracleName), out;
    for (char c : up) {
        if (c == '.') out += "__";
        else out += c;
    }
    return out;
}
std::vector<std::string> RoutineRegistry::All() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return {RegistrySet().begin(), RegistrySet().end()};
}
void RoutineRegistry::Clear() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    RegistrySet().clear();
}

bool IsKnownSchema(const std::string& identifier) {
    std::string up = AsciiUpper(identifier);
    if (up == "TALVO") return true;
    if (up.size() <= 6 || up.compare(0, 6, "TALVO_") != 0) return false;
    for (size_t i = 6; i < up.size(); ++i)
        if (up[i] < 'A' || up[i] > 'Z') return false;
    return true;
}

namespace {

// ---------------------------------------------------------------------------
// Tokens and the tree

enum class TK { Space, Comment, Word, QIdent, String, Number, Param, Op, Group };

struct Node {
    TK kind = TK::Space;
    std::string text;
    std::vector<Node> kids;   // Group only
    std::string bare;         // merged schema table name: the bare table name
    std::string oracleName;   // SYSDATE, USER, NEXTVAL, CURRVAL: the server's name of the column
    int height = 0;           // Group: how deep groups nest in it (itself included), once counted
    bool sig() const { return kind != TK::Space && kind != TK::Comment; }

    // Copying and freeing a tree walk it with a work list of their own, not
    // by recursion, so that the depth of a tree never costs call stack.
    Node() = default;
    Node(const Node& o) : Node(o, Shallow{}) { CopyKids(o); }
    Node(Node&& o) noexcept = default;
    Node& operator=(const Node& o) {
        if (this != &o) *this = Node(o);
        return *this;
    }
    Node& operator=(Node&& o) noexcept {
        if (this == &o) return *this;
        std::vector<Node> old = std::move(kids);
        kind = o.kind;
        text = std::move(o.text);
        kids = std::move(o.kids);
        bare = std::move(o.bare);
        oracleName = std::move(o.oracleName);
        height = o.height;
        Dismantle(old);
        return *this;
    }
    ~Node() { Dismantle(kids); }

private:
    struct Shallow {};
    Node(const Node& o, Shallow) : kind(o.kind), text(o.text), bare(o.bare), oracleName(o.oracleName), height(o.height) {}
    void CopyKids(const Node& o) {
        std::vector<std::pair<std::vector<Node>*, const std::vector<Node>*>> work{{&kids, &o.kids}};
        while (!work.empty()) {
            auto [to, from] = work.back();
            work.pop_back();
            to->reserve(from->size());
            for (const Node& n : *from) to->push_back(Node(n, Shallow{}));
            for (size_t i = 0; i < from->size(); ++i)
                if (!(*from)[i].kids.empty()) work.emplace_back(&(*to)[i].kids, &(*from)[i].kids);
        }
    }
    static void Dismantle(std::vector<Node>& kids) {
        if (kids.empty()) return;
        std::vector<std::vector<Node>> work;
        work.push_back(std::move(kids));
        while (!work.empty()) {
            std::vector<Node> level = std::move(work.back());
            work.pop_back();
            for (auto& n : level)
                if (!n.kids.empty()) work.push_back(std::move(n.kids));
        }   // each level goes with its nodes' kids already taken
    }
};

using List = std::vector<Node>;

Node MakeNode(TK k, std::string text) { Node n; n.kind = k; n.text = std::move(text); return n; }
Node Word(std::string t) { return MakeNode(TK::Word, std::move(t)); }
Node Op(std::string t) { return MakeNode(TK::Op, std::move(t)); }
Node Sp() { return MakeNode(TK::Space, " "); }
Node Grp(List kids) { Node n; n.kind = TK::Group; n.text = "("; n.kids = std::move(kids); return n; }

[[noreturn]] void Fail(const std::string& msg) { throw EDatabaseError(msg); }

bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

List Tokenize(const std::string& s) {
    List out;
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = s[i];
        size_t st = i;
        if (std::isspace(c)) {
            while (i < n && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            out.push_back(MakeNode(TK::Space, s.substr(st, i - st)));
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            // The line break belongs to the comment, so that nothing placed
            // after it by a rewrite ends up inside it.
            while (i < n && s[i] != '\n') ++i;
            if (i < n) ++i;
            std::string text = s.substr(st, i - st);
            if (text.back() != '\n') text += '\n';
            out.push_back(MakeNode(TK::Comment, text));
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            i = e == std::string::npos ? n : e + 2;
            out.push_back(MakeNode(TK::Comment, s.substr(st, i - st)));
        } else if (c == '\'' || c == '"') {
            ++i;
            for (;;) {
                if (i >= n) Fail(c == '\'' ? "ORA-01756: quoted string not properly terminated"
                                           : "ORA-01740: missing double quote in identifier");
                if (s[i] == char(c)) {
                    if (i + 1 < n && s[i + 1] == char(c)) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back(MakeNode(c == '\'' ? TK::String : TK::QIdent, s.substr(st, i - st)));
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
            if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;
                while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
            }
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                size_t j = i + 1;
                if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
                if (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) {
                    i = j;
                    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
                }
            }
            out.push_back(MakeNode(TK::Number, s.substr(st, i - st)));
        } else if (IsWordStart(c)) {
            while (i < n && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
            out.push_back(MakeNode(TK::Word, s.substr(st, i - st)));
        } else if (c == ':' && i + 1 < n && IsWordChar(static_cast<unsigned char>(s[i + 1]))) {
            ++i;
            while (i < n && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
            out.push_back(MakeNode(TK::Param, s.substr(st, i - st)));
        } else {
            static const char* two[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>", "**"};
            std::string op(1, char(c));
            if (i + 1 < n) {
                std::string t = s.substr(i, 2);
                for (auto* w : two)
                    if (t == w) { op = t; break; }
            }
            i += op.size();
            if (op == "^=") op = "<>";
            out.push_back(Op(op));
        }
    }
    return out;
}

// Every pass below goes down the tree once per level, so the depth is bounded
// well within a worker thread's stack (even under the address sanitizer).
// SQLite's parser gives up before a hundred nested parentheses, so nothing
// that could run is refused. The rewrites nest further (a || b / c wraps two
// calls around a level; a long a / b / c nests QK_DIV calls), up to kMaxHeight.
constexpr size_t kMaxNesting = 100;
constexpr size_t kMaxHeight = 4 * kMaxNesting;

List BuildTree(const List& flat) {
    std::vector<List> stack(1);
    for (const auto& t : flat) {
        if (t.kind == TK::Op && t.text == "(") {
            if (stack.size() > kMaxNesting) Fail("parentheses nested more than " + std::to_string(kMaxNesting) + " deep");
            stack.emplace_back();
        } else if (t.kind == TK::Op && t.text == ")") {
            if (stack.size() == 1) Fail("ORA-00933: SQL command not properly ended");
            List kids = std::move(stack.back());
            stack.pop_back();
            stack.back().push_back(Grp(std::move(kids)));
        } else {
            stack.back().push_back(t);
        }
    }
    if (stack.size() != 1) Fail("ORA-00907: missing right parenthesis");
    return std::move(stack[0]);
}

void Emit(const List& l, std::string& out) {
    // A work list of (list, next node) instead of recursion: the depth of the
    // tree costs no call stack.
    std::vector<std::pair<const List*, size_t>> work{{&l, 0}};
    while (!work.empty()) {
        auto& [list, i] = work.back();
        if (i == list->size()) {
            work.pop_back();
            if (!work.empty()) out += ')';
            continue;
        }
        const Node& n = (*list)[i++];
        if (n.kind == TK::Group) {
            out += '(';
            work.emplace_back(&n.kids, 0);
        } else {
            out += n.text;
        }
    }
}
std::string Emit(const List& l) { std::string s; Emit(l, s); return s; }

int NextSig(const List& l, int i) {
    for (int j = i + 1; j < int(l.size()); ++j)
        if (l[j].sig()) return j;
    return -1;
}
int PrevSig(const List& l, int i) {
    for (int j = std::min(i, int(l.size())) - 1; j >= 0; --j)
        if (l[j].sig()) return j;
    return -1;
}
int FirstSig(const List& l) { return NextSig(l, -1); }
int LastSig(const List& l) { return PrevSig(l, int(l.size())); }
int SigCount(const List& l) {
    int c = 0;
    for (auto& n : l) c += n.sig();
    return c;
}
bool IsKw(const Node& n, const char* w) { return n.kind == TK::Word && IEq(n.text, w); }
bool IsOp(const Node& n, const char* o) { return n.kind == TK::Op && n.text == o; }
bool KwAt(const List& l, int i, const char* w) { return i >= 0 && i < int(l.size()) && IsKw(l[i], w); }
bool OpAt(const List& l, int i, const char* o) { return i >= 0 && i < int(l.size()) && IsOp(l[i], o); }

bool IsReserved(const Node& n) {
    static const char* kw[] = {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "EXISTS", "IS", "LIKE",
                               "BETWEEN", "AS", "ON", "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS",
                               "GROUP", "ORDER", "BY", "HAVING", "UNION", "INTERSECT", "EXCEPT", "MINUS", "ALL",
                               "DISTINCT", "CASE", "WHEN", "THEN", "ELSE", "END", "SET", "VALUES", "INTO",
                               "UPDATE", "DELETE", "INSERT", "FOR", "USING", "ESCAPE", "ASC", "DESC", "NULLS",
                               "WITH", "OVER", "PARTITION", "LIMIT", "CONNECT", "START", "PRIOR", "RETURNING"};
    if (n.kind != TK::Word) return false;
    for (auto* k : kw)
        if (IEq(n.text, k)) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Pass 1: names

struct Ctx {
    Translation* tr;
};

// EXTRACT(YEAR FROM d) → QK_EXTRACT('YEAR', d); TRIM(LEADING c FROM s) →
// LTRIM(s, c), TRAILING → RTRIM, BOTH or none → TRIM(s, c).
void RewriteSpecialCall(List& l, int nameIdx, int groupIdx) {
    List& kids = l[groupIdx].kids;
    int f = FirstSig(kids);
    int from = -1;
    for (int i = 0; i < int(kids.size()); ++i)
        if (IsKw(kids[i], "FROM")) { from = i; break; }
    if (from < 0) return;   // plain TRIM(s)
    std::string fn = AsciiUpper(l[nameIdx].text);
    List before(kids.begin(), kids.begin() + from);
    List after(kids.begin() + from + 1, kids.end());
    if (fn == "EXTRACT") {
        if (f < 0 || kids[f].kind != TK::Word) Fail("ORA-00907: missing right parenthesis");
        l[nameIdx].text = "QK_EXTRACT";
        List args{MakeNode(TK::String, "'" + AsciiUpper(kids[f].text) + "'"), Op(","), Sp()};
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

void NamesPass(List& l, Ctx& cx) {
    for (auto& n : l)
        if (n.kind == TK::Group) NamesPass(n.kids, cx);
    NamesLevel(l, cx);
}

void NamesLevel(List& l, Ctx& cx) {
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
            n.text = AsciiUpper(n.text);
            continue;
        }
        if (n.kind != TK::Word) continue;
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
        bool called = after >= 0 && l[after].kind == TK::Group;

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
            for (int x = from; x <= to; ++x) l[x] = MakeNode(TK::Space, "");
            l[from] = std::move(with[0]);
            for (size_t x = 1; x < with.size(); ++x) extras.emplace_back(from, std::move(with[x]));
            rebuild = true;
        };

        // Sequences.
        if (k >= 2 && (up[k - 1] == "NEXTVAL" || up[k - 1] == "CURRVAL")) {
            std::string fn = up[k - 1] == "NEXTVAL" ? "QK_NEXTVAL" : "QK_CURRVAL";
            Node call = Word(fn);
            call.oracleName = up[k - 1];
            replace(i, j, {call, Grp({MakeNode(TK::String, "'" + joined(k - 1, ".") + "'")})});
            continue;
        }
        // Registered routines (whole chain); an unqualified package or function
        // name resolves in the TALVO schema, as the server's synonyms do.
        std::string routine;
        if (RoutineRegistry::IsRegistered(joined(k, "."))) routine = joined(k, "__");
        else if ((k == 2 || (k == 1 && called)) && !IsKnownSchema(up[0]) && RoutineRegistry::IsRegistered("TALVO." + joined(k, ".")))
            routine = "TALVO__" + joined(k, "__");
        if (!routine.empty()) {
            List with{Word(routine)};
            if (!called) with.push_back(Grp({}));
            replace(i, j, std::move(with));
            continue;
        }
        // Unregistered packaged routine called with arguments.
        if (k >= 3 && called) {
            replace(i, j, {Word(joined(k, "__"))});
            continue;
        }
        if ((k >= 3 || (k == 2 && OpAt(l, j + 1, "."))) && IsKnownSchema(up[0])) {
            // SCHEMA.TABLE.COLUMN (or .*): the table goes by its bare name, the
            // alias it has in FROM/UPDATE/DELETE.
            replace(i, i + 2, {Word(up[1])});
            continue;
        }
        if (k >= 2 && IsKnownSchema(up[0])) {
            Node merged = Word(up[0] + "__" + up[1]);
            merged.bare = up[1];
            replace(i, i + 2, {merged});
            continue;
        }
        if (k == 2 && up[0] == "SYS" && up[1] == "DUAL") {
            replace(i, j, {Word("DUAL")});
            continue;
        }
        if (k == 1 && called && (up[0] == "EXTRACT" || up[0] == "TRIM")) {
            RewriteSpecialCall(l, i, after);
            i = after;
            continue;
        }
        if (k == 1 && !called) {
            const std::string w = up[0];
            if (w == "SYSDATE" || w == "SYSTIMESTAMP" || w == "CURRENT_DATE") {
                Node call = Word("QK_SYSDATE");
                call.oracleName = w;
                replace(i, i, {call, Grp({})});
                continue;
            } else if (w == "USER") {
                Node call = Word("QK_USER");
                call.oracleName = w;
                replace(i, i, {call, Grp({})});
                continue;
            } else if (w == "MINUS") {
                l[i].text = "EXCEPT";
            }
        }
        i = j;   // skip the chain
    }
    if (!rebuild) return;
    List out;
    out.reserve(l.size() + extras.size());
    size_t e = 0;
    for (int i = 0; i < int(l.size()); ++i) {
        if (!(l[i].kind == TK::Space && l[i].text.empty())) out.push_back(std::move(l[i]));
        for (; e < extras.size() && extras[e].first == i; ++e) out.push_back(std::move(extras[e].second));
    }
    l = std::move(out);
}

// ---------------------------------------------------------------------------
// Pass 2: query structure

bool IsSetOp(const Node& n) {
    return IsKw(n, "UNION") || IsKw(n, "INTERSECT") || IsKw(n, "EXCEPT") || IsKw(n, "MINUS");
}

struct Clauses {
    int from = -1, where = -1, tail = -1, orderBy = -1, forUpdate = -1;
};

Clauses FindClauses(const List& l, int s, int e) {
    Clauses c;
    for (int i = s + 1; i < e; ++i) {
        const Node& n = l[i];
        if (n.kind != TK::Word) continue;
        if (c.from < 0 && c.where < 0 && c.tail < 0 && IsKw(n, "FROM")) c.from = i;
        else if (c.where < 0 && c.tail < 0 && IsKw(n, "WHERE")) c.where = i;
        else if ((IsKw(n, "GROUP") || IsKw(n, "ORDER")) && KwAt(l, NextSig(l, i), "BY")) {
            if (c.tail < 0) c.tail = i;
            if (IsKw(n, "ORDER")) c.orderBy = i;
        } else if (IsKw(n, "HAVING") || IsKw(n, "CONNECT") || IsKw(n, "LIMIT") ||
                   (IsKw(n, "START") && KwAt(l, NextSig(l, i), "WITH"))) {
            if (c.tail < 0) c.tail = i;
        } else if (IsKw(n, "FOR") && KwAt(l, NextSig(l, i), "UPDATE")) {
            if (c.tail < 0) c.tail = i;
            c.forUpdate = i;
        }
    }
    return c;
}

// Splits nodes at depth 0 on a separator; for AND, the AND of BETWEEN and
// those inside CASE stay. Returns one list when an OR stands at depth 0.
[[gnu::noinline]] std::vector<List> SplitConjuncts(const List& l) {
    std::vector<List> out(1);
    bool between = false;
    int caseDepth = 0;
    for (const auto& n : l) {
        if (IsKw(n, "CASE")) ++caseDepth;
        else if (IsKw(n, "END") && caseDepth > 0) --caseDepth;
        else if (caseDepth == 0 && IsKw(n, "OR")) return {l};
        if (caseDepth == 0 && IsKw(n, "BETWEEN")) between = true;
        if (caseDepth == 0 && IsKw(n, "AND")) {
            if (between) between = false;
            else {
                out.emplace_back();
                continue;
            }
        }
        out.back().push_back(n);
    }
    return out;
}

std::vector<List> SplitCommas(const List& l) {
    std::vector<List> out(1);
    for (const auto& n : l) {
        if (IsOp(n, ",")) out.emplace_back();
        else out.back().push_back(n);
    }
    return out;
}

List JoinLists(const std::vector<List>& parts, List sep) {
    List out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.insert(out.end(), sep.begin(), sep.end());
        out.insert(out.end(), parts[i].begin(), parts[i].end());
    }
    return out;
}

// Puts each adds[k].second after the node adds[k].first (ascending indexes)
// in one copy of the list; returns how many nodes came in.
int InsertAfter(List& l, std::vector<std::pair<int, List>>& adds) {
    if (adds.empty()) return 0;
    List out;
    int added = 0;
    for (auto& a : adds) added += int(a.second.size());
    out.reserve(l.size() + size_t(added));
    size_t k = 0;
    for (int i = 0; i < int(l.size()); ++i) {
        out.push_back(std::move(l[i]));
        for (; k < adds.size() && adds[k].first == i; ++k)
            for (auto& n : adds[k].second) out.push_back(std::move(n));
    }
    l = std::move(out);
    return added;
}

// Adds the bare name as alias to schema tables in a FROM segment [s, e).
void AddFromAliases(List& l, int s, int e) {
    std::vector<std::pair<int, List>> adds;
    for (int i = s; i < e; ++i) {
        Node& n = l[i];
        if (n.kind != TK::Word || n.bare.empty()) continue;
        int p = PrevSig(l, i);
        bool tablePos = p < s || OpAt(l, p, ",") || KwAt(l, p, "JOIN") || KwAt(l, p, "FROM");
        if (!tablePos) continue;
        int nx = NextSig(l, i);
        if (nx >= 0 && nx < e && l[nx].kind == TK::Group) continue;   // a table function
        bool hasAlias = nx >= 0 && nx < e && (l[nx].kind == TK::QIdent || (l[nx].kind == TK::Word && !IsReserved(l[nx])));
        if (hasAlias) continue;
        adds.emplace_back(i, List{Sp(), Word(n.bare)});
    }
    InsertAfter(l, adds);
}

std::string AliasOf(const List& item) {
    int last = LastSig(item);
    if (last < 0) return {};
    const Node& n = item[last];
    if (n.kind != TK::Word && n.kind != TK::QIdent) return {};
    std::string a = n.kind == TK::QIdent ? n.text.substr(1, n.text.size() - 2) : n.text;
    return AsciiUpper(a);
}

// Aliases referenced as ALIAS.column anywhere in l.
void CollectQualifiers(const List& l, std::set<std::string>& out) {
    for (int i = 0; i < int(l.size()); ++i) {
        if (l[i].kind == TK::Group) CollectQualifiers(l[i].kids, out);
        else if ((l[i].kind == TK::Word || l[i].kind == TK::QIdent) && OpAt(l, i + 1, ".") && !OpAt(l, i - 1, ".")) {
            std::string a = l[i].kind == TK::QIdent ? l[i].text.substr(1, l[i].text.size() - 2) : l[i].text;
            out.insert(AsciiUpper(a));
        }
    }
}

bool HasOuterMark(const List& l) {
    for (auto& n : l)
        if (IsOp(n, "(+)")) return true;
    return false;
}

// "(a.x = b.x(+))" or "(a.x = b.x(+) AND b.y(+) = 1)" as a condition: the
// parentheses only group, and the conditions inside are conditions of the block.
// Appends the conditions of conj to out; true when one of them has a (+).
bool UnwrapOuterInto(const std::vector<List>& conj, std::vector<List>& out) {
    bool any = false;
    for (const auto& c : conj) {
        int f = FirstSig(c);
        if (f >= 0 && SigCount(c) == 1 && c[f].kind == TK::Group) {
            size_t mark = out.size();
            if (UnwrapOuterInto(SplitConjuncts(c[f].kids), out)) {
                any = true;
                continue;
            }
            out.resize(mark);
        }
        any = any || HasOuterMark(c);
        out.push_back(c);
    }
    return any;
}

std::vector<List> UnwrapOuterConditions(const std::vector<List>& conj) {
    std::vector<List> out;
    UnwrapOuterInto(conj, out);
    return out;
}

bool IsRownumTerm(const List& conj, std::string& limitOut, List& limitNodes) {
    std::vector<const Node*> sig;
    for (auto& n : conj)
        if (n.sig()) sig.push_back(&n);
    if (sig.size() != 3) return false;
    const Node *a = sig[0], *op = sig[1], *b = sig[2];
    bool flipped = false;
    if (!IsKw(*a, "ROWNUM")) {
        if (!IsKw(*b, "ROWNUM")) return false;
        std::swap(a, b);
        flipped = true;
    }
    if (op->kind != TK::Op) return false;
    std::string o = op->text;
    if (flipped) {
        if (o == ">=") o = "<=";
        else if (o == ">") o = "<";
    }
    if (b->kind != TK::Number && b->kind != TK::Param && b->kind != TK::Group) return false;
    if (o == "<=") {
        limitNodes = {*b};
    } else if (o == "<") {
        limitNodes = {Grp({*b}), Sp(), Op("-"), Sp(), MakeNode(TK::Number, "1")};
    } else if (o == "=" && b->kind == TK::Number && b->text == "1") {
        limitNodes = {*b};
    } else {
        return false;
    }
    limitOut = Emit(limitNodes);
    return true;
}

// Turns the (+) conditions of one query block into LEFT JOINs. from/where are
// the segments after the keywords. Returns false when nothing changed.
bool RewriteOuterJoins(List& from, std::vector<List>& conjuncts) {
    bool any = false;
    for (auto& c : conjuncts) any = any || HasOuterMark(c);
    if (!any) return false;
    for (auto& n : from)
        if (IsKw(n, "JOIN")) Fail("ORA-25156: old style outer join (+) cannot be used with ANSI joins");

    std::vector<List> items = SplitCommas(from);
    std::vector<std::string> aliases;
    for (auto& it : items) aliases.push_back(AliasOf(it));
    auto indexOf = [&](const std::string& a) {
        for (size_t i = 0; i < aliases.size(); ++i)
            if (aliases[i] == a) return int(i);
        return -1;
    };

    struct Outer { std::vector<List> conds; std::set<int> deps; };
    std::map<int, Outer> outers;
    std::vector<List> rest;
    for (auto& c : conjuncts) {
        if (!HasOuterMark(c)) {
            rest.push_back(c);
            continue;
        }
        int caseDepth = 0;
        for (auto& n : c) {
            if (IsKw(n, "CASE")) ++caseDepth;
            else if (IsKw(n, "END") && caseDepth > 0) --caseDepth;
            else if (caseDepth == 0 && IsKw(n, "OR"))
                Fail("ORA-01719: outer join operator (+) not allowed in operand of OR or IN");
        }
        // The outer table: the qualifier of the column before each (+).
        int target = -1;
        List clean;
        for (int i = 0; i < int(c.size()); ++i) {
            if (IsOp(c[i], "(+)")) {
                int p = PrevSig(c, i);
                int q = PrevSig(c, p);
                int t = -1;
                if (q >= 0 && IsOp(c[q], ".")) {
                    int r = PrevSig(c, q);
                    if (r >= 0) t = indexOf(AsciiUpper(c[r].kind == TK::QIdent ? c[r].text.substr(1, c[r].text.size() - 2) : c[r].text));
                }
                if (t < 0 && items.size() == 2) {
                    // Unqualified: with two tables, the other side names the inner one.
                    std::set<std::string> q2;
                    CollectQualifiers(c, q2);
                    for (int x = 0; x < 2; ++x)
                        if (q2.count(aliases[1 - x]) && !q2.count(aliases[x])) t = x;
                }
                if (t < 0) Fail("ORA-00904: outer-joined column must name its table");
                if (target >= 0 && target != t) Fail("ORA-01468: a predicate may reference only one outer-joined table");
                target = t;
                continue;
            }
            clean.push_back(c[i]);
        }
        std::set<std::string> refs;
        CollectQualifiers(clean, refs);
        Outer& o = outers[target];
        o.conds.push_back(clean);
        for (auto& r : refs) {
            int x = indexOf(r);
            if (x >= 0 && x != target) o.deps.insert(x);
        }
    }

    // Inner tables first, then each outer table once all it depends on is placed.
    List out;
    std::set<int> placed;
    bool first = true;
    for (int i = 0; i < int(items.size()); ++i) {
        if (outers.count(i)) continue;
        if (!first) out.push_back(Op(","));
        out.insert(out.end(), items[i].begin(), items[i].end());
        placed.insert(i);
        first = false;
    }
    std::vector<int> pending;
    for (auto& [k, v] : outers) pending.push_back(k);
    while (!pending.empty()) {
        size_t pick = 0;
        bool found = false;
        for (size_t x = 0; x < pending.size() && !found; ++x) {
            bool ok = true;
            for (int d : outers[pending[x]].deps)
                if (!placed.count(d)) ok = false;
            if (ok) { pick = x; found = true; }
        }
        int t = pending[pick];   // a cycle places the first pending table
        pending.erase(pending.begin() + pick);
        if (first) {
            Fail("ORA-01417: a table may be outer joined to at most one other table");
        }
        out.push_back(Sp());
        out.push_back(Word("LEFT JOIN"));
        out.push_back(Sp());
        List item = items[t];
        while (!item.empty() && !item.front().sig()) item.erase(item.begin());
        out.insert(out.end(), item.begin(), item.end());
        out.push_back(Sp());
        out.push_back(Word("ON"));
        out.push_back(Sp());
        std::vector<List> conds;
        for (auto& c : outers[t].conds) conds.push_back({Grp(c)});
        List on = JoinLists(conds, {Sp(), Word("AND"), Sp()});
        out.insert(out.end(), on.begin(), on.end());
        placed.insert(t);
    }
    out.push_back(Sp());
    from = std::move(out);
    conjuncts = std::move(rest);
    return true;
}

void AddNullOrdering(List& l, int orderBy, int end) {
    int byIdx = NextSig(l, orderBy);
    int s = byIdx + 1;
    // Items end at a comma at this level or the end of the clause.
    std::vector<int> itemEnds;   // index of last sig node of each item
    int lastSig = -1;
    for (int i = s; i < end; ++i) {
        if (IsOp(l[i], ",")) {
            if (lastSig >= 0) itemEnds.push_back(lastSig);
            lastSig = -1;
        } else if (l[i].sig()) {
            lastSig = i;
        }
    }
    if (lastSig >= 0) itemEnds.push_back(lastSig);
    std::vector<std::pair<int, const char*>> adds;
    for (int i : itemEnds) {
        if (IsKw(l[i], "NULLS") || ((IsKw(l[i], "FIRST") || IsKw(l[i], "LAST")) && KwAt(l, PrevSig(l, i), "NULLS")))
            continue;
        adds.emplace_back(i, IsKw(l[i], "DESC") ? "NULLS FIRST" : "NULLS LAST");
    }
    if (adds.empty()) return;
    // One copy of the list, not one shift per item.
    List out;
    out.reserve(l.size() + 2 * adds.size());
    size_t a = 0;
    for (int i = 0; i < int(l.size()); ++i) {
        out.push_back(std::move(l[i]));
        if (a < adds.size() && adds[a].first == i) {
            out.push_back(Sp());
            out.push_back(Word(adds[a++].second));
        }
    }
    l = std::move(out);
}

// True when the block groups, aggregates or removes duplicates: the server
// numbers the rows (ROWNUM) before any of that. [s, headEnd) is the select
// list, [tailStart, e) the clauses after WHERE.
bool NumbersBeforeGrouping(const List& l, int s, int headEnd, int tailStart, int e) {
    int first = NextSig(l, s);
    if (KwAt(l, first, "DISTINCT") || KwAt(l, first, "UNIQUE")) return true;
    for (int i = tailStart; i < e; ++i)
        if ((IsKw(l[i], "GROUP") && KwAt(l, NextSig(l, i), "BY")) || IsKw(l[i], "HAVING")) return true;
    static const char* aggregates[] = {"COUNT", "SUM", "MIN", "MAX", "AVG"};
    for (int i = s + 1; i < headEnd; ++i) {
        if (l[i].kind != TK::Word || OpAt(l, i - 1, ".")) continue;
        int g = NextSig(l, i);
        if (g < 0 || g >= headEnd || l[g].kind != TK::Group) continue;
        for (auto* a : aggregates)
            if (IsKw(l[i], a)) return true;
    }
    return false;
}

void TrimList(List& l);

void ProcessQueryBlock(List& l, int s, int& e, bool followedBySetOp, bool precededBySetOp) {
    // FOR UPDATE goes.
    Clauses c = FindClauses(l, s, e);
    if (c.forUpdate >= 0) {
        int from = c.forUpdate;
        l.erase(l.begin() + from, l.begin() + e);
        e = from;
        c = FindClauses(l, s, e);
    }
    // Nulls sort last ascending, first descending, as on the server.
    if (c.orderBy >= 0) {
        int end = e;
        for (int i = c.orderBy + 1; i < e; ++i)
            if (IsKw(l[i], "LIMIT")) { end = i; break; }
        size_t before = l.size();
        AddNullOrdering(l, c.orderBy, end);
        e += int(l.size() - before);
        c = FindClauses(l, s, e);
    }
    // Aliases for schema tables.
    if (c.from >= 0) {
        int fe = c.where >= 0 ? c.where : (c.tail >= 0 ? c.tail : e);
        size_t before = l.size();
        AddFromAliases(l, c.from + 1, fe);
        e += int(l.size() - before);
        c = FindClauses(l, s, e);
    }
    // SYSDATE, USER and seq.NEXTVAL alone in a select item keep the server's
    // column name.
    {
        int he = c.from >= 0 ? c.from : e;
        int itemStart = s + 1;
        std::vector<std::pair<int, List>> adds;
        for (int i = s + 1; i <= he; ++i) {
            if (i < he && !IsOp(l[i], ",")) continue;
            int a = NextSig(l, itemStart - 1);
            if (a >= 0 && a < i && !l[a].oracleName.empty()) {
                int g = NextSig(l, a);
                if (g >= 0 && g < i && l[g].kind == TK::Group && (NextSig(l, g) >= i || NextSig(l, g) < 0))
                    adds.emplace_back(g, List{Sp(), MakeNode(TK::QIdent, "\"" + l[a].oracleName + "\"")});
            }
            itemStart = i + 1;
        }
        e += InsertAfter(l, adds);
        c = FindClauses(l, s, e);
    }
    // ROWNUM in the select list numbers the rows.
    {
        int he = c.from >= 0 ? c.from : e;
        std::vector<std::pair<int, List>> adds;
        for (int i = s; i < he; ++i) {
            if (IsKw(l[i], "ROWNUM") && !OpAt(l, i - 1, ".")) {
                l[i] = Word("ROW_NUMBER");
                adds.emplace_back(i, List{Grp({}), Sp(), Word("OVER"), Sp(), Grp({})});
            }
        }
        e += InsertAfter(l, adds);
        c = FindClauses(l, s, e);
    }
    if (c.where < 0) return;

    int we = c.tail >= 0 ? c.tail : e;
    List whereSeg(l.begin() + c.where + 1, l.begin() + we);
    std::vector<List> conj = UnwrapOuterConditions(SplitConjuncts(whereSeg));
    List limit, keptComments;
    bool changed = false;
    for (size_t i = 0; i < conj.size();) {
        std::string lim;
        List nodes;
        if (IsRownumTerm(conj[i], lim, nodes)) {
            limit = nodes;
            for (auto& n : conj[i])
                if (n.kind == TK::Comment) keptComments.push_back(n);
            conj.erase(conj.begin() + int(i));
            changed = true;
        } else {
            ++i;
        }
    }
    List fromSeg;
    if (c.from >= 0 && c.from < c.where) {
        fromSeg.assign(l.begin() + c.from + 1, l.begin() + c.where);
        if (RewriteOuterJoins(fromSeg, conj)) changed = true;
    }
    if (!changed) return;

    const bool hasFrom = c.from >= 0 && c.from < c.where;
    // The ordering of the block's tail (for the last branch of a compound, the
    // compound's ordering) comes after what ROWNUM numbers.
    const int orderAt = c.orderBy >= we ? c.orderBy : e;
    List head(l.begin() + s, l.begin() + (hasFrom ? c.from + 1 : c.where));
    List where;
    bool anyCond = false;
    for (auto& x : conj) anyCond = anyCond || SigCount(x) > 0;
    if (anyCond) {
        where.push_back(Sp());
        where.push_back(Word("WHERE"));
        where.push_back(Sp());
        List w = JoinLists(conj, {Sp(), Word("AND"), Sp()});
        where.insert(where.end(), w.begin(), w.end());
    } else {
        for (auto& x : conj)
            for (auto& n : x)
                if (n.kind == TK::Comment) { where.push_back(Sp()); where.push_back(n); where.push_back(Sp()); }
    }
    for (auto& n : keptComments) {
        where.push_back(Sp());
        where.push_back(n);
        where.push_back(Sp());
    }
    List grouping(l.begin() + we, l.begin() + orderAt);
    List ordering(l.begin() + orderAt, l.begin() + e);
    List limitClause;
    if (!limit.empty()) {
        limitClause = {Sp(), Word("LIMIT"), Sp()};
        limitClause.insert(limitClause.end(), limit.begin(), limit.end());
    }

    List block = head;
    if (!limit.empty() && NumbersBeforeGrouping(l, s, hasFrom ? c.from : c.where, we, e)) {
        // The server numbers the rows before it groups, aggregates or removes
        // duplicates: the limit goes on the rows of the one table, read in a
        // sub-select that keeps the table's name.
        std::vector<List> items = SplitCommas(fromSeg);
        bool joined = false;
        for (auto& n : fromSeg) joined = joined || IsKw(n, "JOIN") || IsKw(n, "LEFT JOIN");
        if (!hasFrom || items.size() != 1 || joined)
            Fail("ROWNUM together with grouping, aggregates or DISTINCT is read from a single table only");
        List item = items[0];
        TrimList(item);
        List inner{Word("SELECT"), Sp(), Op("*"), Sp(), Word("FROM"), Sp()};
        inner.insert(inner.end(), item.begin(), item.end());
        inner.insert(inner.end(), where.begin(), where.end());
        inner.insert(inner.end(), limitClause.begin(), limitClause.end());
        block.push_back(Sp());
        block.push_back(Grp(std::move(inner)));
        int last = LastSig(item);
        if (last >= 0 && (item[last].kind == TK::Word || item[last].kind == TK::QIdent)) {
            block.push_back(Sp());
            block.push_back(item[last]);
        }
        block.push_back(Sp());
        block.insert(block.end(), grouping.begin(), grouping.end());
        block.insert(block.end(), ordering.begin(), ordering.end());
    } else {
        if (hasFrom) block.insert(block.end(), fromSeg.begin(), fromSeg.end());
        block.insert(block.end(), where.begin(), where.end());
        block.insert(block.end(), grouping.begin(), grouping.end());
        if (!limit.empty() && (followedBySetOp || precededBySetOp)) {
            // A LIMIT at the end of a branch would limit the whole compound:
            // the branch is read in a sub-select. The ordering of the last
            // branch is the compound's and stays outside.
            List inner = block;
            if (followedBySetOp) inner.insert(inner.end(), ordering.begin(), ordering.end());
            inner.insert(inner.end(), limitClause.begin(), limitClause.end());
            block = {Word("SELECT"), Sp(), Op("*"), Sp(), Word("FROM"), Sp(), Grp(std::move(inner)), Sp()};
            if (!followedBySetOp) block.insert(block.end(), ordering.begin(), ordering.end());
        } else {
            block.insert(block.end(), ordering.begin(), ordering.end());
            block.insert(block.end(), limitClause.begin(), limitClause.end());
        }
    }
    l.erase(l.begin() + s, l.begin() + e);
    l.insert(l.begin() + s, block.begin(), block.end());
    e = s + int(block.size());
}

void StripSetQualifiers(List& l, int setIdx, int end) {
    // Each assignment's target loses its "alias." prefix.
    std::vector<int> drop;   // the alias and its dot, dropped in one copy of the list
    int i = NextSig(l, setIdx);
    while (i >= 0 && i < end) {
        if (l[i].kind == TK::Word && OpAt(l, i + 1, ".") && i + 2 < end && l[i + 2].kind == TK::Word)
            drop.push_back(i);
        // Skip to the next comma at this level.
        while (i < end && !IsOp(l[i], ",")) ++i;
        if (i >= end) break;
        i = NextSig(l, i);
    }
    if (drop.empty()) return;
    List out;
    out.reserve(l.size());
    size_t d = 0;
    for (int x = 0; x < int(l.size()); ++x) {
        if (d < drop.size() && (x == drop[d] || x == drop[d] + 1)) {
            if (x == drop[d] + 1) ++d;
            continue;
        }
        out.push_back(std::move(l[x]));
    }
    l = std::move(out);
}

// Table of UPDATE/DELETE: ensures "AS alias" (SQLite needs AS there).
void FixDmlTable(List& l, int tableIdx) {
    if (tableIdx < 0 || l[tableIdx].kind != TK::Word) return;
    int nx = NextSig(l, tableIdx);
    if (KwAt(l, nx, "AS")) return;
    bool hasAlias = nx >= 0 && (l[nx].kind == TK::QIdent || (l[nx].kind == TK::Word && !IsReserved(l[nx])));
    if (hasAlias) {
        l.insert(l.begin() + nx, {Word("AS"), Sp()});
    } else if (!l[tableIdx].bare.empty()) {
        std::string bare = l[tableIdx].bare;
        l.insert(l.begin() + tableIdx + 1, {Sp(), Word("AS"), Sp(), Word(bare)});
    }
}

[[gnu::noinline]] void StructureLevel(List& l, bool top);

void StructurePass(List& l, bool top) {
    for (auto& n : l)
        if (n.kind == TK::Group) StructurePass(n.kids, false);
    StructureLevel(l, top);
}

void StructureLevel(List& l, bool top) {

    if (top) {
        int f = FirstSig(l);
        if (KwAt(l, f, "DELETE")) {
            int t = NextSig(l, f);
            if (t < 0) Fail("ORA-00903: invalid table name");
            if (!KwAt(l, t, "FROM")) {
                l.insert(l.begin() + t, {Word("FROM"), Sp()});
                t = NextSig(l, f);
            }
            FixDmlTable(l, NextSig(l, t));
        } else if (KwAt(l, f, "UPDATE")) {
            int t = NextSig(l, f);
            FixDmlTable(l, t);
            for (int i = t; i >= 0 && i < int(l.size()); ++i) {
                if (IsKw(l[i], "SET")) {
                    int end = int(l.size());
                    for (int k = i + 1; k < int(l.size()); ++k)
                        if (IsKw(l[k], "WHERE") || IsKw(l[k], "RETURNING")) { end = k; break; }
                    StripSetQualifiers(l, i, end);
                    break;
                }
            }
        }
    }

    // Query blocks at this level, last first.
    std::vector<std::pair<int, int>> blocks;
    for (int i = 0; i < int(l.size()); ++i) {
        if (!IsKw(l[i], "SELECT")) continue;
        int e = i + 1;
        while (e < int(l.size()) && !IsSetOp(l[e])) ++e;
        blocks.emplace_back(i, e);
        i = e - 1;
    }
    if (blocks.empty()) return;
    // Each block is rewritten as a list of its own, so that a long compound
    // is not shifted once per block.
    List out;
    out.reserve(l.size());
    int at = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
        auto [s, e] = blocks[b];
        for (; at < s; ++at) out.push_back(std::move(l[at]));
        List block(std::make_move_iterator(l.begin() + s), std::make_move_iterator(l.begin() + e));
        int be = int(block.size());
        ProcessQueryBlock(block, 0, be, e < int(l.size()), b > 0);
        for (int x = 0; x < be; ++x) out.push_back(std::move(block[x]));
        for (size_t x = size_t(be); x < block.size(); ++x) out.push_back(std::move(block[x]));
        at = e;
    }
    for (; at < int(l.size()); ++at) out.push_back(std::move(l[at]));
    l = std::move(out);
}

// ---------------------------------------------------------------------------
// Pass 3: operators

int ChainEnd(const List& l, int j) {
    while (j + 2 < int(l.size()) && IsOp(l[j + 1], ".") &&
           (l[j + 2].kind == TK::Word || l[j + 2].kind == TK::QIdent))
        j += 2;
    return j;
}

// The operators are rewritten in one left-to-right walk per level, so that the
// time grows with the length of the statement, and the nesting that the
// rewrite adds is counted as it is built.

// An expression under construction: its nodes and the depth of the groups in it.
struct Expr {
    List nodes;
    int height = 0;
    void Add(Node n) {
        height = std::max(height, n.height);
        nodes.push_back(std::move(n));
    }
    void Add(Expr&& e) {
        height = std::max(height, e.height);
        if (nodes.empty()) nodes = std::move(e.nodes);
        else for (auto& n : e.nodes) nodes.push_back(std::move(n));
    }
};

Node MakeGroup(List kids, int kidsHeight) {
    Node g = Grp(std::move(kids));
    g.height = kidsHeight + 1;
    if (g.height > int(kMaxHeight)) Fail("expression nested more than " + std::to_string(kMaxHeight) + " deep");
    return g;
}

// fn(a1, a2, ...) for a list of arguments; at most kMaxArgs to a call (SQLite
// takes 127). leftFold: fn is read left to right (QK_DIV(a, b, c) = a / b / c),
// so a longer list nests on the first argument; otherwise the last argument
// holds the rest (QK_CONCAT).
constexpr size_t kMaxArgs = 100;

Expr MakeCall(const char* fn, std::vector<Expr>& args, bool leftFold) {
    auto call = [&](std::vector<Expr>::iterator b, std::vector<Expr>::iterator e, Expr* extra, bool extraFirst) {
        List kids;
        int h = 0;
        auto add = [&](Expr& x) {
            if (!kids.empty()) { kids.push_back(Op(",")); kids.push_back(Sp()); }
            h = std::max(h, x.height);
            for (auto& n : x.nodes) kids.push_back(std::move(n));
        };
        if (extra && extraFirst) add(*extra);
        for (auto it = b; it != e; ++it) add(*it);
        if (extra && !extraFirst) add(*extra);
        Expr out;
        out.Add(Word(fn));
        out.Add(MakeGroup(std::move(kids), h));
        return out;
    };
    const size_t n = args.size();
    if (n <= kMaxArgs) return call(args.begin(), args.end(), nullptr, false);
    if (leftFold) {
        Expr acc = call(args.begin(), args.begin() + long(kMaxArgs), nullptr, false);
        for (size_t from = kMaxArgs; from < n; from += kMaxArgs - 1) {
            size_t to = std::min(n, from + kMaxArgs - 1);
            acc = call(args.begin() + long(from), args.begin() + long(to), &acc, true);
        }
        return acc;
    }
    size_t from = (n - 1) / (kMaxArgs - 1) * (kMaxArgs - 1);
    Expr acc = call(args.begin() + long(from), args.end(), nullptr, false);
    while (from > 0) {
        from -= kMaxArgs - 1;
        acc = call(args.begin() + long(from), args.begin() + long(from + kMaxArgs - 1), &acc, false);
    }
    return acc;
}

bool IsArith(const Node& n) {
    return n.kind == TK::Op && (n.text == "*" || n.text == "/" || n.text == "+" || n.text == "-" || n.text == "||");
}

// One piece of a level: an operand (with its unary signs), an operator, or
// anything else (keywords, commas, comparisons, blanks).
struct Unit {
    enum Kind { Operand, Arith, Other, Blank } kind;
    Expr e;
};

// A level's nodes as units. CASE ... END is one operand whose inside is a
// level of its own; the walk keeps those on a stack of its own, so deep CASE
// nesting does not deepen the call stack.
void ReduceUnits(std::vector<Unit>& units, Expr& out);

[[gnu::noinline]] void ExprLevel(List& l) {
    struct Frame { std::vector<Unit> units; Node caseKw; };
    std::vector<Frame> frames(1);
    auto push = [&](Unit::Kind k, Node n) {
        Unit u{k, {}};
        u.e.Add(std::move(n));
        frames.back().units.push_back(std::move(u));
    };
    const int n = int(l.size());
    for (int i = 0; i < n; ++i) {
        Node& t = l[i];
        if (!t.sig()) { push(Unit::Blank, std::move(t)); continue; }
        if (IsKw(t, "CASE")) {
            // Each level of CASE is rewritten with what it holds, like a group.
            if (frames.size() > kMaxNesting) Fail("CASE nested more than " + std::to_string(kMaxNesting) + " deep");
            frames.push_back(Frame{{}, std::move(t)});
            continue;
        }
        if (IsKw(t, "END") && frames.size() > 1) {
            Frame f = std::move(frames.back());
            frames.pop_back();
            Unit u{Unit::Operand, {}};
            u.e.Add(std::move(f.caseKw));
            ReduceUnits(f.units, u.e);
            u.e.Add(std::move(t));
            frames.back().units.push_back(std::move(u));
            continue;
        }
        if (IsArith(t)) { push(Unit::Arith, std::move(t)); continue; }
        bool name = (t.kind == TK::Word && !IsReserved(t)) || t.kind == TK::QIdent;
        if (name || t.kind == TK::Group || t.kind == TK::Number || t.kind == TK::String || t.kind == TK::Param) {
            int e = i;
            if (name) {
                // A dotted name, and the arguments when it is called.
                e = ChainEnd(l, i);
                int g = NextSig(l, e);
                if (g >= 0 && l[g].kind == TK::Group && !IsReserved(l[e])) e = g;
            }
            Unit u{Unit::Operand, {}};
            for (int k = i; k <= e; ++k) u.e.Add(std::move(l[k]));
            frames.back().units.push_back(std::move(u));
            i = e;
            continue;
        }
        push(Unit::Other, std::move(t));
    }
    // A CASE without END: its words stay as they are.
    while (frames.size() > 1) {
        Frame f = std::move(frames.back());
        frames.pop_back();
        Unit u{Unit::Other, {}};
        u.e.Add(std::move(f.caseKw));
        ReduceUnits(f.units, u.e);
        frames.back().units.push_back(std::move(u));
    }
    Expr out;
    ReduceUnits(frames[0].units, out);
    l = std::move(out.nodes);
}

// Rewrites the runs "operand op operand ..." of one level:
//   a / b / c → QK_DIV(a, b, c): real division that refuses a zero divisor, as
//   the server does (SQLite would give an integer quotient, or NULL for zero);
//   * and / are left-associative: a * b / c divides (a * b).
//   a || b || c → QK_CONCAT(a, b, c); + - and || share one precedence, left to
//   right: (a - b) || c, (a || b) - c.
void ReduceUnits(std::vector<Unit>& units, Expr& out) {
    const size_t n = units.size();
    // Unary signs join the operand they stand before.
    std::vector<Unit> merged;
    merged.reserve(n);
    bool afterOperand = false;
    for (size_t i = 0; i < n; ++i) {
        Unit& u = units[i];
        if (u.kind == Unit::Arith && !afterOperand && (IsOp(u.e.nodes[0], "-") || IsOp(u.e.nodes[0], "+"))) {
            size_t k = i + 1;
            while (k < n && (units[k].kind == Unit::Blank ||
                             (units[k].kind == Unit::Arith && (IsOp(units[k].e.nodes[0], "-") || IsOp(units[k].e.nodes[0], "+")))))
                ++k;
            if (k < n && units[k].kind == Unit::Operand) {
                Unit op{Unit::Operand, {}};
                for (size_t x = i; x <= k; ++x) op.e.Add(std::move(units[x].e));
                merged.push_back(std::move(op));
                i = k;
                afterOperand = true;
                continue;
            }
        }
        if (u.kind != Unit::Blank) afterOperand = u.kind == Unit::Operand;
        merged.push_back(std::move(u));
    }

    const size_t m = merged.size();
    auto sigAt = [&](size_t i) {
        while (i < m && merged[i].kind == Unit::Blank) ++i;
        return i;
    };
    auto isOp = [&](size_t i, const char* o) { return i < m && merged[i].kind == Unit::Arith && IsOp(merged[i].e.nodes[0], o); };
    for (size_t i = 0; i < m;) {
        Unit& u = merged[i];
        if (u.kind == Unit::Arith && (isOp(i, "/") || isOp(i, "||"))) Fail("ORA-00936: missing expression");
        if (u.kind != Unit::Operand) {
            out.Add(std::move(u.e));
            ++i;
            continue;
        }
        // The run starting here: term is the product being read, acc what
        // stands before it at the level of + - ||, pending the operator
        // between the two.
        Expr term = std::move(u.e), acc, pendingBetween;
        std::vector<Expr> divArgs, catArgs;
        enum { None, Cat, Add } pending = None;
        auto finishTerm = [&]() {
            if (!divArgs.empty()) {
                term = MakeCall("QK_DIV", divArgs, true);
                divArgs.clear();
            }
            if (pending == None) {
                acc = std::move(term);
            } else if (pending == Cat) {
                if (catArgs.empty()) catArgs.push_back(std::move(acc));
                catArgs.push_back(std::move(term));
            } else {
                if (!catArgs.empty()) {
                    acc = MakeCall("QK_CONCAT", catArgs, false);
                    catArgs.clear();
                }
                acc.Add(std::move(pendingBetween));
                acc.Add(std::move(term));
            }
            term = Expr();
            pendingBetween = Expr();
        };
        size_t j = i + 1;
        for (;;) {
            size_t o = sigAt(j);
            if (o >= m || merged[o].kind != Unit::Arith) break;
            size_t r = sigAt(o + 1);
            if (r >= m || merged[r].kind != Unit::Operand) {
                if (isOp(o, "/") || isOp(o, "||")) Fail("ORA-00936: missing expression");
                break;
            }
            const std::string op = merged[o].e.nodes[0].text;
            // What stands between the operands: kept for * + -; for / and ||
            // (the operator becomes a comma) only the comments stay.
            Expr between;
            for (size_t x = j; x < r; ++x) {
                if (op == "/" || op == "||") {
                    for (auto& nd : merged[x].e.nodes)
                        if (nd.kind == TK::Comment) between.Add(std::move(nd));
                } else {
                    between.Add(std::move(merged[x].e));
                }
            }
            Expr& rhs = merged[r].e;
            if (op == "/") {
                if (divArgs.empty()) divArgs.push_back(std::move(term));
                between.Add(std::move(rhs));
                divArgs.push_back(std::move(between));
            } else if (op == "*") {
                if (!divArgs.empty()) {
                    term = MakeCall("QK_DIV", divArgs, true);
                    divArgs.clear();
                }
                term.Add(std::move(between));
                term.Add(std::move(rhs));
            } else {
                finishTerm();
                if (op == "||") {
                    pending = Cat;
                    between.Add(std::move(rhs));
                    term = std::move(between);
                } else {
                    pending = Add;
                    pendingBetween = std::move(between);
                    term = std::move(rhs);
                }
            }
            j = r + 1;
        }
        finishTerm();
        if (!catArgs.empty()) acc = MakeCall("QK_CONCAT", catArgs, false);
        out.Add(std::move(acc));
        i = j;
    }
}

// Returns the depth of the groups in l.
int ExprPass(List& l) {
    int h = 0;
    for (auto& n : l)
        if (n.kind == TK::Group) {
            n.height = ExprPass(n.kids) + 1;
            h = std::max(h, n.height);
        }
    ExprLevel(l);
    for (auto& n : l) h = std::max(h, n.height);
    return h;
}

void TranslateStatement(List& l, Ctx& cx) {
    NamesPass(l, cx);
    StructurePass(l, true);
    ExprPass(l);
}

void StripTerminators(List& l) {
    for (;;) {
        int last = LastSig(l);
        if (last >= 0 && (IsOp(l[last], ";") || IsOp(l[last], "/"))) l.erase(l.begin() + last, l.end());
        else break;
    }
}

void TrimList(List& l) {
    while (!l.empty() && l.back().kind == TK::Space) l.pop_back();
    while (!l.empty() && l.front().kind == TK::Space) l.erase(l.begin());
}

// "LOCK TABLE name IN ... MODE": the translated table name. tableKw is the TABLE keyword.
std::string LockTableName(const List& l, int tableKw, Ctx& cx) {
    List rest(l.begin() + tableKw + 1, l.end());
    NamesPass(rest, cx);
    int t = FirstSig(rest);
    if (t < 0 || rest[t].kind != TK::Word) Fail("ORA-00903: invalid table name");
    int te = ChainEnd(rest, t);
    List name(rest.begin() + t, rest.begin() + te + 1);
    return Emit(name);
}

void TranslateBlock(List& l, Translation& tr, Ctx& cx) {
    int b = FirstSig(l);
    if (!KwAt(l, b, "BEGIN")) Fail("ORA-06550: PL/SQL block not supported here (DECLARE)");
    int e = LastSig(l);
    while (e > b && IsOp(l[e], ";")) e = PrevSig(l, e);
    if (!KwAt(l, e, "END")) Fail("ORA-06550: PL/SQL block must end with END;");
    List body(l.begin() + b + 1, l.begin() + e);
    std::vector<List> pieces(1);
    for (auto& n : body) {
        if (IsOp(n, ";")) pieces.emplace_back();
        else pieces.back().push_back(n);
    }
    for (auto& piece : pieces) {
        int f = FirstSig(piece);
        // An inner BEGIN ... END (no handler) only groups statements.
        while (KwAt(piece, f, "BEGIN")) {
            piece.erase(piece.begin(), piece.begin() + f + 1);
            f = FirstSig(piece);
        }
        if (f < 0) continue;
        if (KwAt(piece, f, "END") && SigCount(piece) == 1) continue;
        const Node w = piece[f];   // a copy: the piece is rewritten below
        if (IsKw(w, "NULL") && SigCount(piece) == 1) continue;
        static const char* dml[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "MERGE", "WITH"};
        bool isDml = false;
        for (auto* d : dml) isDml = isDml || IsKw(w, d);
        if (isDml) {
            TranslateStatement(piece, cx);
            TrimList(piece);
            tr.statements.push_back(Emit(piece));
            tr.statementIsCall.push_back(false);
            tr.stepKinds.push_back(IsKw(w, "SELECT") || IsKw(w, "WITH") ? StatementKind::Query : StatementKind::Dml);
            continue;
        }
        if ((IsKw(w, "COMMIT") || IsKw(w, "ROLLBACK")) && !KwAt(piece, NextSig(piece, f), "TO")) {
            tr.statements.emplace_back();
            tr.statementIsCall.push_back(false);
            tr.stepKinds.push_back(IsKw(w, "COMMIT") ? StatementKind::Commit : StatementKind::Rollback);
            continue;
        }
        if (IsKw(w, "LOCK") && KwAt(piece, NextSig(piece, f), "TABLE")) {
            tr.statements.push_back(LockTableName(piece, NextSig(piece, f), cx));
            tr.statementIsCall.push_back(false);
            tr.stepKinds.push_back(StatementKind::LockTable);
            continue;
        }
        static const char* unsupported[] = {"IF", "FOR", "LOOP", "WHILE", "DECLARE", "BEGIN", "EXCEPTION", "RAISE",
                                            "RETURN", "EXECUTE", "SAVEPOINT"};
        for (auto* u : unsupported)
            if (IsKw(w, u)) Fail("ORA-06550: PL/SQL statement not supported: " + AsciiUpper(w.text));
        // A procedure call: NAME[.NAME...] [(args)]
        if (w.kind != TK::Word) Fail("ORA-06550: PL/SQL statement not supported");
        int chainEnd = ChainEnd(piece, f);
        std::string name, dotted;
        for (int i = f; i <= chainEnd; i += 2) {
            if (!name.empty()) { name += "__"; dotted += "."; }
            name += AsciiUpper(piece[i].text);
            dotted += AsciiUpper(piece[i].text);
        }
        if (!RoutineRegistry::IsRegistered(dotted) && !IsKnownSchema(AsciiUpper(piece[f].text)) &&
            RoutineRegistry::IsRegistered("TALVO." + dotted))
            name = "TALVO__" + name;
        int nx = NextSig(piece, chainEnd);
        List call{Word("SELECT"), Sp(), Word(name)};
        if (nx >= 0 && piece[nx].kind == TK::Group) {
            if (NextSig(piece, nx) >= 0) Fail("ORA-06550: PL/SQL statement not supported");
            List args = piece[nx].kids;
            TranslateStatement(args, cx);
            call.push_back(Grp(std::move(args)));
        } else {
            if (nx >= 0) Fail("ORA-06550: PL/SQL statement not supported");
            call.push_back(Grp({}));
        }
        tr.statements.push_back(Emit(call));
        tr.statementIsCall.push_back(true);
        tr.stepKinds.push_back(StatementKind::Other);
    }
}

// ---------------------------------------------------------------------------
// Result hints: which result columns of a query are dates

using Hint = Translation::ResultHint;

Hint DateHintOf(const List& expr) {
    Hint h;
    int f = FirstSig(expr);
    if (f < 0) return h;
    int g = NextSig(expr, f);
    if (expr[f].kind == TK::Word && g >= 0 && expr[g].kind == TK::Group && NextSig(expr, g) < 0) {
        std::string fn = AsciiUpper(expr[f].text);
        if (fn == "QK_SYSDATE" || fn == "TO_DATE" || fn == "ADD_MONTHS" || fn == "LAST_DAY") {
            h.date = true;
            return h;
        }
        if (fn == "TRUNC" || fn == "ROUND" || fn == "MAX" || fn == "MIN" || fn == "NVL") {
            std::vector<List> args = SplitCommas(expr[g].kids);
            // TRUNC(n, 2) and ROUND(n, 2) are numbers; a text format keeps a date.
            if ((fn == "TRUNC" || fn == "ROUND") && args.size() > 1) {
                int a = FirstSig(args[1]);
                if (a < 0 || args[1][a].kind != TK::String) return h;
            }
            if (!args.empty()) return DateHintOf(args[0]);
        }
        return h;
    }
    // A column: NAME or ALIAS.NAME.
    int last = LastSig(expr);
    if (expr[f].kind == TK::Word && (last == f || (last == f + 2 && OpAt(expr, f + 1, ".") &&
                                                   expr[last].kind == TK::Word))) {
        h.table = last == f ? std::string() : AsciiUpper(expr[f].text);   // the alias for now
        h.column = AsciiUpper(expr[last].text);
    }
    return h;
}

// The hints of the first query block of a translated query.
void CollectResultHints(const List& l, Translation& tr) {
    int s = FirstSig(l);
    if (!KwAt(l, s, "SELECT")) return;
    int e = s + 1;
    while (e < int(l.size()) && !IsSetOp(l[e])) ++e;
    Clauses c = FindClauses(l, s, e);
    if (c.from < 0) return;
    // Tables of FROM by alias.
    std::map<std::string, std::string> tables;
    int fromEnd = c.where >= 0 ? c.where : (c.tail >= 0 ? c.tail : e);
    std::string only;
    int count = 0;
    for (int i = c.from + 1; i < fromEnd; ++i) {
        if (l[i].kind != TK::Word || IsReserved(l[i]) || IsKw(l[i], "LEFT JOIN")) continue;
        int p = PrevSig(l, i);
        if (!(p == c.from || OpAt(l, p, ",") || KwAt(l, p, "JOIN") || KwAt(l, p, "LEFT JOIN"))) continue;
        if (OpAt(l, i + 1, ".")) continue;   // an owner the translation kept (OUTRO.T)
        int nx = NextSig(l, i);
        std::string alias = l[i].bare.empty() ? l[i].text : l[i].bare;
        if (nx >= 0 && nx < fromEnd && (l[nx].kind == TK::Word && !IsReserved(l[nx]) && !IsKw(l[nx], "LEFT JOIN")))
            alias = l[nx].text;
        tables[AsciiUpper(alias)] = l[i].text;
        only = l[i].text;
        ++count;
    }
    std::vector<List> items = SplitCommas(List(l.begin() + s + 1, l.begin() + c.from));
    for (auto& item : items) {
        int last = LastSig(item);
        if (last < 0) return;
        if (IsOp(item[last], "*")) return;   // the columns after a * are not known here
        // Leave out the alias ("expr alias", "expr AS alias").
        List expr = item;
        int p = PrevSig(item, last);
        if (p >= 0 && (item[last].kind == TK::QIdent || (item[last].kind == TK::Word && !IsReserved(item[last]))) &&
            !IsOp(item[p], ".")) {
            expr.assign(item.begin(), item.begin() + last);
            int q = LastSig(expr);
            if (q >= 0 && IsKw(expr[q], "AS")) expr.erase(expr.begin() + q, expr.end());
        }
        Hint h = DateHintOf(expr);
        if (!h.column.empty()) {
            if (h.table.empty()) h.table = count == 1 ? only : std::string();
            else {
                auto it = tables.find(h.table);
                h.table = it == tables.end() ? std::string() : it->second;
            }
            if (h.table.empty()) h.column.clear();
        }
        tr.resultHints.push_back(h);
    }
}

int64_t ParseInt(const Node& n) {
    try {
        return std::stoll(n.text);
    } catch (...) {
        Fail("ORA-01722: invalid number");
    }
}

} // namespace

Translation TranslateOracle(const std::string& oracleSql) {
    Translation tr;
    Ctx cx{&tr};
    List l = BuildTree(Tokenize(oracleSql));
    int f = FirstSig(l);
    if (f < 0) Fail("ORA-00900: invalid SQL statement");
    const Node w = l[f];
    auto second = [&](const char* kw) { return KwAt(l, NextSig(l, f), kw); };

    if (IsKw(w, "BEGIN") || IsKw(w, "DECLARE")) {
        tr.kind = StatementKind::Block;
        TranslateBlock(l, tr, cx);
        return tr;
    }
    StripTerminators(l);
    if (IsKw(w, "SET") && second("ROLE")) {
        tr.kind = StatementKind::SetRole;
        int r = NextSig(l, NextSig(l, f));
        if (r < 0) Fail("ORA-00900: invalid SQL statement");
        tr.role = l[r].kind == TK::QIdent ? l[r].text.substr(1, l[r].text.size() - 2) : AsciiUpper(l[r].text);
        return tr;
    }
    if (IsKw(w, "LOCK") && second("TABLE")) {
        tr.kind = StatementKind::LockTable;
        tr.lockTable = LockTableName(l, NextSig(l, f), cx);
        return tr;
    }
    if ((IsKw(w, "CREATE") || IsKw(w, "DROP")) && second("SEQUENCE")) {
        tr.kind = IsKw(w, "CREATE") ? StatementKind::CreateSequence : StatementKind::DropSequence;
        int n = NextSig(l, NextSig(l, f));
        if (n < 0 || l[n].kind != TK::Word) Fail("ORA-02277: invalid sequence name");
        int ne = ChainEnd(l, n);
        for (int i = n; i <= ne; i += 2) {
            if (!tr.sequenceName.empty()) tr.sequenceName += ".";
            tr.sequenceName += AsciiUpper(l[i].text);
        }
        for (int i = NextSig(l, ne); i >= 0; i = NextSig(l, i)) {
            auto num = [&](int at) {
                bool neg = false;
                if (OpAt(l, at, "-")) { neg = true; at = NextSig(l, at); }
                if (at < 0 || l[at].kind != TK::Number) Fail("ORA-01722: invalid number");
                int64_t v = ParseInt(l[at]);
                return std::make_pair(neg ? -v : v, at);
            };
            if (IsKw(l[i], "START") && KwAt(l, NextSig(l, i), "WITH")) {
                auto [v, at] = num(NextSig(l, NextSig(l, i)));
                tr.sequenceStart = v;
                i = at;
            } else if (IsKw(l[i], "INCREMENT") && KwAt(l, NextSig(l, i), "BY")) {
                auto [v, at] = num(NextSig(l, NextSig(l, i)));
                if (v == 0) Fail("ORA-04002: INCREMENT must be a non-zero integer");
                tr.sequenceIncrement = v;
                i = at;
            }
        }
        return tr;
    }
    if ((IsKw(w, "COMMIT") || IsKw(w, "ROLLBACK")) && !second("TO")) {
        tr.kind = IsKw(w, "COMMIT") ? StatementKind::Commit : StatementKind::Rollback;
        return tr;
    }

    if (IsKw(w, "SELECT") || IsKw(w, "WITH") || w.kind == TK::Group) tr.kind = StatementKind::Query;
    else if (IsKw(w, "INSERT") || IsKw(w, "UPDATE") || IsKw(w, "DELETE") || IsKw(w, "MERGE")) tr.kind = StatementKind::Dml;
    else tr.kind = StatementKind::Other;
    TranslateStatement(l, cx);
    TrimList(l);
    if (tr.kind == StatementKind::Query) CollectResultHints(l, tr);
    tr.statements.push_back(Emit(l));
    tr.statementIsCall.push_back(false);
    tr.stepKinds.push_back(tr.kind);
    return tr;
}

} // namespace qk::db
