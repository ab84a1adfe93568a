// What text a user typed (a filter criterion) may call: Oracle's own
// functions that both databases keep, and the server routines of the
// registry that change nothing. A routine that changes the session or the
// data is refused as soon as the text names it (ORA-14551, as the embedded
// file refuses it when it prepares the statement): the server would refuse it
// only when it runs it, and it may find a condition true or false without
// running it (X IS NULL OR 1 = 1).
// Anything else named as a call, qualified or quoted (a database's own
// functions that wait, lock, notify, change settings or end sessions), is
// refused before the text reaches the database.
#include <set>
#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/translator/passes.h"

namespace qk::db::translator {

namespace {

const std::set<std::string>& AllowList() {
    static const std::set<std::string> s = {
        // text
        "SUBSTR", "INSTR", "LENGTH", "UPPER", "LOWER", "INITCAP", "TRIM", "LTRIM", "RTRIM", "REPLACE", "TRANSLATE",
        "LPAD", "RPAD", "CHR", "ASCII", "CONCAT", "TO_CHAR", "TO_CLOB",
        // numbers
        "TO_NUMBER", "TRUNC", "ROUND", "MOD", "CEIL", "FLOOR", "POWER", "ABS", "SIGN",
        // dates
        "TO_DATE", "ADD_MONTHS", "LAST_DAY", "MONTHS_BETWEEN", "EXTRACT",
        // NULL and choices
        "NVL", "NVL2", "DECODE", "COALESCE", "NULLIF", "GREATEST", "LEAST",
        // aggregates
        "COUNT", "SUM", "MIN", "MAX", "AVG",
        // the session's user
        "SYS_CONTEXT",
        // SQL forms written as calls
        "CAST"};
    return s;
}

// Words that open a parenthesis without being a call.
bool OpensGroup(const Node& n) {
    static const char* kw[] = {"ANY", "SOME", "PRIOR", "MODE", "ROW", "IF", "MATCHED", "LATERAL"};
    if (IsReserved(n)) return true;
    for (auto* k : kw)
        if (IsKw(n, k)) return true;
    return false;
}

[[noreturn]] void Refuse(const std::string& name) {
    Fail("O critério chama " + name +
             ", que não pode ser usado num filtro. Use só colunas, valores e as funções comuns "
             "(NVL, DECODE, SUBSTR, UPPER, TO_CHAR, TO_DATE, TRUNC, ...).",
         "function not allowed in user text: " + name);
}

[[gnu::noinline]] void CheckLevel(const List& l);

void Check(const List& l) {
    for (auto& n : l)
        if (n.kind == TK::Group) Check(n.kids);
    CheckLevel(l);
}

void CheckLevel(const List& l) {
    for (int i = 0; i < int(l.size()); ++i) {
        const Node& n = l[i];
        if (n.kind != TK::Word && n.kind != TK::QIdent) continue;
        if (OpAt(l, i - 1, ".")) continue;
        int end = ChainEnd(l, i);
        int g = NextSig(l, end);
        // A group of its own "(+)" marks an outer join, not a call.
        bool called = g >= 0 && l[g].kind == TK::Group &&
                      !(SigCount(l[g].kids) == 1 && IsOp(l[g].kids[FirstSig(l[g].kids)], "+"));
        std::string dotted;
        bool quoted = false;
        for (int k = i; k <= end; k += 2) {
            if (k > i) dotted += ".";
            dotted += l[k].kind == TK::QIdent ? Unquoted(l[k]) : AsciiUpper(l[k].text);
            quoted = quoted || l[k].kind == TK::QIdent;
        }
        const std::string routine =
            quoted ? std::string()
            : RoutineRegistry::IsRegistered(dotted) ? dotted
            : !IsKnownSchema(AsciiUpper(l[i].text)) && RoutineRegistry::IsRegistered("TALVO." + dotted) ? "TALVO." + dotted
                                                                                                        : std::string();
        const bool registered = !routine.empty();
        // Named is enough, called or not (a routine without arguments needs no
        // parentheses), and whether or not the database would come to run it.
        if (registered && RoutineRegistry::ChangesState(routine)) throw qk::EDatabaseError(kReadOnlyRefusal);
        // So is a sequence's next value: taking it advances the sequence.
        if (end > i && !quoted && AsciiUpper(l[end].text) == "NEXTVAL") throw qk::EDatabaseError(kReadOnlyRefusal);
        if (called && !registered) {
            if (end == i && n.kind == TK::Word && (OpensGroup(n) || AllowList().count(AsciiUpper(n.text)))) {
                i = end;
                continue;
            }
            Refuse(quoted ? dotted : AsciiUpper(dotted));
        }
        i = end;
    }
}

} // namespace

void CheckUserText(const List& l) { Check(l); }

} // namespace qk::db::translator
