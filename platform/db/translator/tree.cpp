// Tokens and the tree of parentheses.
#include "platform/db/translator/tree.h"

#include <algorithm>
#include <cctype>
#include "platform/core/errors.h"

namespace qk::db::translator {

// The old kids are set aside first and freed last because o may be one of them, as when a group is
// replaced by its own child. Moving the vector leaves its nodes in place, so o stays readable
// until Dismantle.
Node& Node::operator=(Node&& o) noexcept {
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

// Each step copies one whole row of siblings without their kids, then queues the rows below it.
// The addresses of the new kids are taken only once the row is complete, so no later push_back can
// move the nodes they point into.
void Node::CopyKids(const Node& o) {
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

// Moves every node's kids onto the work list before the node dies. The destructors that run at the
// end of a level then find kids empty and return at the first line, which is what keeps ~Node from
// recursing.
void Node::Dismantle(std::vector<Node>& kids) {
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

// The user's sentence, then the technical detail on a line of its own, as the
// drivers give their errors (platform/db/error_texts.h); the detail is the
// technical text, so the message table is not asked to explain it again.
void Fail(const std::string& sentence, const std::string& detail) {
    if (detail.empty()) throw EDatabaseError(sentence);
    throw EDatabaseError(sentence + "\nDetalhe técnico: " + detail, detail, 0);
}

Node MakeNode(TK k, std::string text) { Node n; n.kind = k; n.text = std::move(text); return n; }
Node Word(std::string t) { return MakeNode(TK::Word, std::move(t)); }
Node Op(std::string t) { return MakeNode(TK::Op, std::move(t)); }
Node Sp() { return MakeNode(TK::Space, " "); }
// Emit writes both parentheses from the kind Group, so kids must hold neither of them.
Node Grp(List kids) { Node n; n.kind = TK::Group; n.text = "("; n.kids = std::move(kids); return n; }

std::string AsciiUpper(std::string s) {
    // Where char is signed, bytes from 0x80 up are negative, and toupper is undefined for them
    // without the cast.
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string AsciiLower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string Joined(const std::vector<std::string>& parts, const char* sep) {
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) s += sep;
        s += parts[i];
    }
    return s;
}
bool IEq(const std::string& a, const char* b) {
    size_t n = std::char_traits<char>::length(b);
    // Equal lengths are settled first, so the loop below can index both texts with the same i.
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

namespace {
// Bytes from 0x80 up count as letters, so that a name with accents in UTF-8 stays one word.
bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
// As in Oracle, $ and # may stand inside a name but not begin it: V$SESSION is one word.
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }
} // namespace

// Every branch moves i forward, and the tokens put end to end give the text back except in two
// cases: a line comment at the end of the text gains a line break, and ^= becomes <>. Blanks and
// comments are kept as tokens, so the passes must step over them with NextSig and PrevSig.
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
                if (i >= n) {
                    if (c == '\'')
                        Fail("Um texto entre aspas simples não foi fechado. Confira se cada texto do comando "
                             "abre e fecha com aspas simples (uma aspa dentro do texto se escreve duas vezes: '').",
                             "ORA-01756: quoted string not properly terminated");
                    Fail("Um nome entre aspas duplas não foi fechado. Confira se cada nome entre aspas duplas "
                         "abre e fecha com elas.",
                         "ORA-01740: missing double quote in identifier");
                }
                // A doubled quote is part of the content, a single one ends it: 'D''A' is one
                // token of six characters, kept with its quotes and its doubling.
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
            // A dot followed by another dot is not a decimal point, so in the PL/SQL range 1..10
            // the first number ends at 1.
            if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;
                while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
            }
            // The e belongs to the number only when a digit follows it, with or without a sign:
            // 2E-3 is one token, while 1END is the number 1 and the word END.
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
            // Keywords and names are both Word here; IsKw and IsReserved tell them apart later.
            out.push_back(MakeNode(TK::Word, s.substr(st, i - st)));
        } else if (c == ':' && i + 1 < n && IsWordChar(static_cast<unsigned char>(s[i + 1]))) {
            // A colon reaches this branch only with a word character after it, so := falls through
            // to the operators below.
            ++i;
            while (i < n && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
            out.push_back(MakeNode(TK::Param, s.substr(st, i - st)));
        } else {
            // The pairs are tried before the single character, otherwise <= would come out as <
            // and =. Parentheses leave here as single operators, for BuildTree to pair up.
            static const char* two[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>", "**"};
            std::string op(1, char(c));
            if (i + 1 < n) {
                std::string t = s.substr(i, 2);
                for (auto* w : two)
                    if (t == w) { op = t; break; }
            }
            i += op.size();
            // Changed only after i has moved past the source characters, so the new spelling
            // cannot affect the position.
            if (op == "^=") op = "<>";
            out.push_back(Op(op));
        }
    }
    return out;
}

// stack[0] is the top level, and each open parenthesis adds the list being filled for it. A
// closing one wraps that list in a Group and appends it to the list below, so in the result no
// parenthesis is left as an Op.
List BuildTree(const List& flat) {
    std::vector<List> stack(1);
    for (const auto& t : flat) {
        if (t.kind == TK::Op && t.text == "(") {
            // With k parentheses open the stack holds k + 1 lists, so 100 levels pass and the
            // 101st is refused.
            if (stack.size() > kMaxNesting)
                Fail("O comando tem parênteses um dentro do outro em mais de " + std::to_string(kMaxNesting) +
                         " níveis. Simplifique o critério: junte condições com AND/OR sem abrir um parêntese "
                         "novo para cada uma.",
                     "parentheses nested more than " + std::to_string(kMaxNesting) + " deep");
            stack.emplace_back();
        } else if (t.kind == TK::Op && t.text == ")") {
            // Only the top level is left, so there is no group to close, and popping it would
            // leave the stack empty.
            if (stack.size() == 1)
                Fail("Há um parêntese fechado sem o parêntese aberto que lhe corresponde. Confira os parênteses "
                     "do comando: cada \"(\" precisa do seu \")\".",
                     "ORA-00933: SQL command not properly ended");
            List kids = std::move(stack.back());
            stack.pop_back();
            stack.back().push_back(Grp(std::move(kids)));
        } else {
            stack.back().push_back(t);
        }
    }
    if (stack.size() != 1)
        Fail("Falta fechar um parêntese. Confira os parênteses do comando: cada \"(\" precisa do seu \")\".",
             "ORA-00907: missing right parenthesis");
    return std::move(stack[0]);
}

void Emit(const List& l, std::string& out) {
    // A work list of (list, next node) instead of recursion: the depth of the
    // tree costs no call stack.
    std::vector<std::pair<const List*, size_t>> work{{&l, 0}};
    while (!work.empty()) {
        // These are references into the work list, which emplace_back below may move. That is why
        // i is advanced before the push and neither is used after it; n points into the tree and
        // is not affected.
        auto& [list, i] = work.back();
        if (i == list->size()) {
            work.pop_back();
            // The list given by the caller has no parentheses of its own, so nothing is written
            // when it is the last to end. An empty group still gives "()".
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

// Gives -1 when nothing significant follows. Passing -1 in searches from the start, which is what
// FirstSig uses, so in a nested call a failed inner search begins again at the first node instead
// of failing.
int NextSig(const List& l, int i) {
    for (int j = i + 1; j < int(l.size()); ++j)
        if (l[j].sig()) return j;
    return -1;
}
int PrevSig(const List& l, int i) {
    // The clamp lets a caller pass an index past the end.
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
// Only a Word can match, so a column quoted as "FROM" is never taken for the keyword.
bool IsKw(const Node& n, const char* w) { return n.kind == TK::Word && IEq(n.text, w); }
bool IsOp(const Node& n, const char* o) { return n.kind == TK::Op && n.text == o; }
// The range check lets callers pass the -1 of NextSig or PrevSig, or i + 1 at the end of a list,
// without testing it first.
bool KwAt(const List& l, int i, const char* w) { return i >= 0 && i < int(l.size()) && IsKw(l[i], w); }
bool OpAt(const List& l, int i, const char* o) { return i >= 0 && i < int(l.size()) && IsOp(l[i], o); }

// CollectResultHints uses this to tell an alias from the keyword that follows an expression or a
// table, so a word added here can no longer be read as an unquoted alias there.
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

// Looks only at adjacent nodes: A.B.C from 0 gives 4, but in "A . B" the blank ends the chain at
// A. A name with no dot gives j itself.
int ChainEnd(const List& l, int j) {
    while (j + 2 < int(l.size()) && IsOp(l[j + 1], ".") &&
           (l[j + 2].kind == TK::Word || l[j + 2].kind == TK::QIdent))
        j += 2;
    return j;
}

std::string Unquoted(const Node& n) {
    // Tokenize closes every quoted name, so its text has at least the two quotes cut here.
    return n.kind == TK::QIdent ? n.text.substr(1, n.text.size() - 2) : n.text;
}

// Commas inside parentheses lie in a Group's kids and do not split: "NVL(A, 0), B" gives two
// parts, the second with its leading blank. An empty list gives one empty part, not none.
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

// k only moves forward, so an entry out of order would never be reached and would hold back those
// after it. Entries with the same index go in as they stand in adds, whose nodes are moved out.
// With 2 nodes after index 0 and 1 after index 2, a list of 3 becomes 6 and the result is 3.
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

// Takes off blanks only. A comment at either end stays, and a line comment carries its own line
// break.
void TrimList(List& l) {
    while (!l.empty() && l.back().kind == TK::Space) l.pop_back();
    while (!l.empty() && l.front().kind == TK::Space) l.erase(l.begin());
}

} // namespace qk::db::translator
