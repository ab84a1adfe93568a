// Result hints (SQLite): which result columns of a query are dates, so that the
// driver reads them as the server describes them.
#include <map>
#include "platform/db/translator/passes.h"

namespace qk::db::translator {

namespace {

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

} // namespace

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

} // namespace qk::db::translator
