#pragma once
// The translator's reading of a text: tokens (blanks, comments, words, quoted
// names, strings, numbers, :parameters, operators) with the parentheses made
// into nested groups. Every pass rewrites this tree; Emit writes it back.
//
//   List l = BuildTree(Tokenize("SELECT (A + 1) FROM T"));
//   // l: Word SELECT, Space, Group{Word A, Space, Op +, Space, Number 1}, ...
//   Emit(l) == "SELECT (A + 1) FROM T"
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace qk::db::translator {

enum class TK { Space, Comment, Word, QIdent, String, Number, Param, Op, Group };

struct Node {
    TK kind = TK::Space;
    std::string text;
    std::vector<Node> kids;   // Group only
    std::string bare;         // a schema table's name: the bare table name (its alias)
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
    Node& operator=(Node&& o) noexcept;
    ~Node() { Dismantle(kids); }

private:
    struct Shallow {};
    Node(const Node& o, Shallow) : kind(o.kind), text(o.text), bare(o.bare), oracleName(o.oracleName), height(o.height) {}
    void CopyKids(const Node& o);
    static void Dismantle(std::vector<Node>& kids);
};

using List = std::vector<Node>;

// Every pass goes down the tree once per level, so the depth is bounded well
// within a worker thread's stack (even under the address sanitizer). SQLite's
// parser gives up before a hundred nested parentheses, so nothing that could
// run is refused. The rewrites nest further (a || b / c wraps two calls
// around a level; a long a / b / c nests division calls), up to kMaxHeight.
constexpr size_t kMaxNesting = 100;
constexpr size_t kMaxHeight = 4 * kMaxNesting;

// The translator's own refusal: a Portuguese sentence that says what is wrong
// and what the user can do, then the technical detail (the server's ORA text
// where there is one) for support. Throws qk::EDatabaseError.
[[noreturn]] void Fail(const std::string& sentence, const std::string& detail);

List Tokenize(const std::string& s);
List BuildTree(const List& flat);
void Emit(const List& l, std::string& out);
std::string Emit(const List& l);

Node MakeNode(TK k, std::string text);
Node Word(std::string t);
Node Op(std::string t);
Node Sp();
Node Grp(List kids);

std::string AsciiUpper(std::string s);
// The parts of a dotted name joined again: {"TALVO", "PKG", "F"}, "." → "TALVO.PKG.F".
std::string Joined(const std::vector<std::string>& parts, const char* sep);
std::string AsciiLower(std::string s);
bool IEq(const std::string& a, const char* b);

int NextSig(const List& l, int i);
int PrevSig(const List& l, int i);
int FirstSig(const List& l);
int LastSig(const List& l);
int SigCount(const List& l);
bool IsKw(const Node& n, const char* w);
bool IsOp(const Node& n, const char* o);
bool KwAt(const List& l, int i, const char* w);
bool OpAt(const List& l, int i, const char* o);
bool IsReserved(const Node& n);
// The last index of the dotted name that starts at j (A.B.C → C's index).
int ChainEnd(const List& l, int j);
// A quoted name without its quotes; any other node's text.
std::string Unquoted(const Node& n);

std::vector<List> SplitCommas(const List& l);
List JoinLists(const std::vector<List>& parts, List sep);
// Puts each adds[k].second after the node adds[k].first (ascending indexes)
// in one copy of the list; returns how many nodes came in.
int InsertAfter(List& l, std::vector<std::pair<int, List>>& adds);
void TrimList(List& l);

} // namespace qk::db::translator
