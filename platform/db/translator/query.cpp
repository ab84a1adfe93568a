// Query structure: (+) conditions become LEFT JOINs, ROWNUM becomes LIMIT or
// ROW_NUMBER(), FOR UPDATE is kept where the database can lock, ORDER BY sorts
// NULLs as the server does, schema tables get their bare name as alias,
// sub-selects in FROM get one where the database needs it, and the
// DELETE/UPDATE forms of the server become the standard ones.
#include <map>
#include <set>
#include "platform/core/quoting.h"
#include "platform/db/translator/passes.h"

namespace qk::db::translator {

bool IsSetOp(const Node& n) {
    return IsKw(n, "UNION") || IsKw(n, "INTERSECT") || IsKw(n, "EXCEPT") || IsKw(n, "MINUS");
}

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

namespace {

// Adds the bare name as alias to schema tables in a FROM segment [s, e).
// A sub-select there gets an alias of its own where the database needs one.
void AddFromAliases(List& l, int s, int e, Ctx& cx) {
    std::vector<std::pair<int, List>> adds;
    for (int i = s; i < e; ++i) {
        Node& n = l[i];
        if (n.kind == TK::Group && cx.be->AliasesSubqueries()) {
            int f = FirstSig(n.kids);
            if (!KwAt(n.kids, f, "SELECT") && !KwAt(n.kids, f, "WITH")) continue;
            int p = PrevSig(l, i);
            if (!(p < s || OpAt(l, p, ",") || KwAt(l, p, "JOIN") || KwAt(l, p, "FROM"))) continue;
            int nx = NextSig(l, i);
            bool hasAlias = nx >= 0 && nx < e && (l[nx].kind == TK::QIdent || (l[nx].kind == TK::Word && !IsReserved(l[nx])));
            if (!hasAlias) adds.emplace_back(i, List{Sp(), Word("qk_q" + std::to_string(++cx.subqueryAliases))});
            continue;
        }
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
// the segments after the keywords. Returns false when nothing changed;
// innerAliases gets the aliases of the tables that are not outer joined.
// crossJoins: the inner tables are joined with CROSS JOIN instead of commas,
// for a database where a JOIN binds tighter than a comma (the ON of the outer
// join could not name the tables before the comma).
bool RewriteOuterJoins(List& from, std::vector<List>& conjuncts, std::vector<std::string>& innerAliases, bool crossJoins) {
    bool any = false;
    for (auto& c : conjuncts) any = any || HasOuterMark(c);
    if (!any) return false;
    for (auto& n : from)
        if (IsKw(n, "JOIN")) Fail("A junção externa com (+) não pode ser usada junto com JOIN no mesmo FROM. Escreva todas as junções de um jeito só.",
                                    "ORA-25156: old style outer join (+) cannot be used with ANSI joins");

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
                Fail("Uma condição com (+) não pode estar dentro de OR. Separe a condição de junção externa das alternativas com OR.",
                     "ORA-01719: outer join operator (+) not allowed in operand of OR or IN");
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
                if (t < 0) Fail("A coluna marcada com (+) precisa dizer de que tabela é (TABELA.COLUNA(+)).",
                                     "ORA-00904: outer-joined column must name its table");
                if (target >= 0 && target != t) Fail("Uma condição com (+) só pode marcar colunas de uma tabela. Divida a condição em duas.",
                                                         "ORA-01468: a predicate may reference only one outer-joined table");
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
        if (!first) {
            if (crossJoins) out.insert(out.end(), {Sp(), Word("CROSS JOIN"), Sp()});
            else out.push_back(Op(","));
        }
        out.insert(out.end(), items[i].begin(), items[i].end());
        placed.insert(i);
        innerAliases.push_back(aliases[i]);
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
            Fail("Todas as tabelas do FROM estão marcadas com (+): ao menos uma precisa ficar sem a marca.",
                 "ORA-01417: a table may be outer joined to at most one other table");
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

void ProcessQueryBlockBody(List& l, int s, int& e, bool followedBySetOp, bool precededBySetOp, Ctx& cx,
                           std::vector<std::string>& innerAliases) {
    Clauses c = FindClauses(l, s, e);
    // Nulls sort last ascending, first descending, as on the server.
    if (c.orderBy >= 0 && cx.be->ExplicitNullOrder()) {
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
        AddFromAliases(l, c.from + 1, fe, cx);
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
                    adds.emplace_back(g, List{Sp(), MakeNode(TK::QIdent, SqlIdentifier(l[a].oracleName))});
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
        if (RewriteOuterJoins(fromSeg, conj, innerAliases, cx.be->CrossJoinsBeforeOuterJoins())) changed = true;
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
            Fail("ROWNUM junto com agrupamento, totais ou DISTINCT só pode ser usado com uma tabela só no FROM. Limite as "
                 "linhas numa subconsulta da tabela e agrupe fora dela.",
                 "ROWNUM together with grouping, aggregates or DISTINCT is read from a single table only");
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
            if (cx.be->AliasesSubqueries()) {
                block.push_back(Word("qk_q" + std::to_string(++cx.subqueryAliases)));
                block.push_back(Sp());
            }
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

// The server's FOR UPDATE [OF t.col, ...] [NOWAIT | WAIT n | SKIP LOCKED] as
// this database's locking clause: OF names the tables of the columns (all of
// them when a column is unqualified); a WAIT goes (the driver's lock time
// limit holds); with outer joins only the inner tables are locked.
List LockingClause(const List& clause, const std::vector<std::string>& innerAliases) {
    List out{Word("FOR"), Sp(), Word("UPDATE")};
    std::vector<std::string> of;
    bool all = false, nowait = false, skipLocked = false;
    int i = NextSig(clause, NextSig(clause, FirstSig(clause)));
    if (KwAt(clause, i, "OF")) {
        for (i = NextSig(clause, i); i >= 0; i = NextSig(clause, i)) {
            const Node& n = clause[i];
            if (IsOp(n, ",")) continue;
            if (n.kind != TK::Word && n.kind != TK::QIdent) break;
            if (IsKw(n, "NOWAIT") || IsKw(n, "WAIT") || IsKw(n, "SKIP")) break;
            int end = ChainEnd(clause, i);
            if (end == i) all = true;
            else of.push_back(clause[end - 2].kind == TK::QIdent ? clause[end - 2].text : AsciiUpper(clause[end - 2].text));
            i = end;
        }
    }
    for (; i >= 0; i = NextSig(clause, i)) {
        if (IsKw(clause[i], "NOWAIT")) nowait = true;
        if (IsKw(clause[i], "SKIP")) skipLocked = true;
    }
    if (all || of.empty()) of = innerAliases;
    if (!of.empty()) {
        out.insert(out.end(), {Sp(), Word("OF"), Sp()});
        for (size_t k = 0; k < of.size(); ++k) {
            if (k) out.insert(out.end(), {Op(","), Sp()});
            out.push_back(Word(of[k]));
        }
    }
    if (nowait) out.insert(out.end(), {Sp(), Word("NOWAIT")});
    else if (skipLocked) out.insert(out.end(), {Sp(), Word("SKIP LOCKED")});
    return out;
}

void ProcessQueryBlock(List& l, int s, int& e, bool followedBySetOp, bool precededBySetOp, Ctx& cx) {
    // FOR UPDATE goes, and comes back at the end where this database locks.
    Clauses c = FindClauses(l, s, e);
    List lockClause;
    if (c.forUpdate >= 0) {
        int from = c.forUpdate;
        lockClause.assign(l.begin() + from, l.begin() + e);
        l.erase(l.begin() + from, l.begin() + e);
        e = from;
    }
    std::vector<std::string> innerAliases;
    ProcessQueryBlockBody(l, s, e, followedBySetOp, precededBySetOp, cx, innerAliases);
    if (lockClause.empty() || !cx.be->KeepsForUpdate() || followedBySetOp || precededBySetOp) return;
    // Rows that are grouped, aggregated or made distinct cannot be locked.
    c = FindClauses(l, s, e);
    int headEnd = c.from >= 0 ? c.from : e;
    int tailStart = c.tail >= 0 ? c.tail : e;
    if (NumbersBeforeGrouping(l, s, headEnd, tailStart, e)) return;
    List lock = LockingClause(lockClause, innerAliases);
    List add{Sp()};
    add.insert(add.end(), lock.begin(), lock.end());
    l.insert(l.begin() + e, add.begin(), add.end());
    e += int(add.size());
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

[[gnu::noinline]] void StructureLevel(List& l, bool top, Ctx& cx) {

    if (top) {
        int f = FirstSig(l);
        if (KwAt(l, f, "DELETE")) {
            int t = NextSig(l, f);
            if (t < 0) Fail("Falta o nome da tabela depois de DELETE.", "ORA-00903: invalid table name");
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
        ProcessQueryBlock(block, 0, be, e < int(l.size()), b > 0, cx);
        for (int x = 0; x < be; ++x) out.push_back(std::move(block[x]));
        for (size_t x = size_t(be); x < block.size(); ++x) out.push_back(std::move(block[x]));
        at = e;
    }
    for (; at < int(l.size()); ++at) out.push_back(std::move(l[at]));
    l = std::move(out);
}

} // namespace

void StructurePass(List& l, bool top, Ctx& cx) {
    for (auto& n : l)
        if (n.kind == TK::Group) StructurePass(n.kids, false, cx);
    StructureLevel(l, top, cx);
}

} // namespace qk::db::translator
