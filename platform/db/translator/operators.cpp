// Operators: Oracle's / is real division that refuses a zero divisor, and its
// || skips NULLs; both become calls of the back end's functions, with the
// precedence of Oracle (+ - || one level, left to right).
#include <algorithm>
#include "platform/db/translator/passes.h"

namespace qk::db::translator {

namespace {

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
    if (g.height > int(kMaxHeight))
        Fail("A expressão ficou complexa demais (mais de " + std::to_string(kMaxHeight) +
                 " níveis de funções e operações um dentro do outro). Simplifique o critério: divida a conta ou a "
                 "concatenação em partes menores.",
             "expression nested more than " + std::to_string(kMaxHeight) + " deep");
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
void ReduceUnits(std::vector<Unit>& units, Expr& out, const Backend& be);

[[gnu::noinline]] void ExprLevel(List& l, const Backend& be) {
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
            if (frames.size() > kMaxNesting)
                Fail("O comando tem CASE dentro de CASE em mais de " + std::to_string(kMaxNesting) +
                         " níveis. Simplifique o critério: use WHEN seguidos num CASE só.",
                     "CASE nested more than " + std::to_string(kMaxNesting) + " deep");
            frames.push_back(Frame{{}, std::move(t)});
            continue;
        }
        if (IsKw(t, "END") && frames.size() > 1) {
            Frame f = std::move(frames.back());
            frames.pop_back();
            Unit u{Unit::Operand, {}};
            u.e.Add(std::move(f.caseKw));
            ReduceUnits(f.units, u.e, be);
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
        ReduceUnits(f.units, u.e, be);
        frames.back().units.push_back(std::move(u));
    }
    Expr out;
    ReduceUnits(frames[0].units, out, be);
    l = std::move(out.nodes);
}

// Rewrites the runs "operand op operand ..." of one level:
//   a / b / c → QK_DIV(a, b, c): real division that refuses a zero divisor, as
//   the server does (SQLite would give an integer quotient, or NULL for zero);
//   * and / are left-associative: a * b / c divides (a * b).
//   a || b || c → QK_CONCAT(a, b, c); + - and || share one precedence, left to
//   right: (a - b) || c, (a || b) - c.
void ReduceUnits(std::vector<Unit>& units, Expr& out, const Backend& be) {
    const char* div = be.DivisionFunction();
    const char* cat = be.ConcatFunction();
    const char* catOperand = be.ConcatOperandFunction();
    // An operand of || as the back end takes it: text literals as they are,
    // anything else through its conversion to text.
    auto catArg = [&](Expr&& e) {
        if (!catOperand) return std::move(e);
        int f = FirstSig(e.nodes);
        if (f >= 0 && SigCount(e.nodes) == 1 && (e.nodes[f].kind == TK::String || IsKw(e.nodes[f], "NULL")))
            return std::move(e);
        Expr w;
        w.Add(Word(catOperand));
        w.Add(MakeGroup(std::move(e.nodes), e.height));
        return w;
    };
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
        if (u.kind == Unit::Arith && (isOp(i, "/") || isOp(i, "||"))) Fail("Falta um valor antes ou depois de um operador (/ ou ||). Confira se a conta ou a concatenação "
                 "está completa.",
                 "ORA-00936: missing expression");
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
                term = MakeCall(div, divArgs, true);
                divArgs.clear();
            }
            if (pending == None) {
                acc = std::move(term);
            } else if (pending == Cat) {
                if (catArgs.empty()) catArgs.push_back(catArg(std::move(acc)));
                catArgs.push_back(catArg(std::move(term)));
            } else {
                if (!catArgs.empty()) {
                    acc = MakeCall(cat, catArgs, false);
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
                if (isOp(o, "/") || isOp(o, "||")) Fail("Falta um valor antes ou depois de um operador (/ ou ||). Confira se a conta ou a concatenação "
                 "está completa.",
                 "ORA-00936: missing expression");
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
                    term = MakeCall(div, divArgs, true);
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
        if (!catArgs.empty()) acc = MakeCall(cat, catArgs, false);
        out.Add(std::move(acc));
        i = j;
    }
}

} // namespace

// Returns the depth of the groups in l.
int ExprPass(List& l, Ctx& cx) {
    int h = 0;
    for (auto& n : l)
        if (n.kind == TK::Group) {
            n.height = ExprPass(n.kids, cx) + 1;
            h = std::max(h, n.height);
        }
    ExprLevel(l, *cx.be);
    for (auto& n : l) h = std::max(h, n.height);
    return h;
}

} // namespace qk::db::translator
