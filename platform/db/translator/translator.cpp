// The translator's entry: what kind of statement a text is, and which passes
// it goes through (passes.h).
#include "platform/db/translator/oracle_translator.h"

#include "platform/db/translator/passes.h"

namespace qk::db::translator {

using namespace translator;

namespace {

// Erases from the last terminator to the end of the list, so blanks and comments after it go too,
// and repeats: "COMMIT;" followed by a line with "/" loses both marks.
void StripTerminators(List& l) {
    for (;;) {
        int last = LastSig(l);
        if (last >= 0 && (IsOp(l[last], ";") || IsOp(l[last], "/"))) l.erase(l.begin() + last, l.end());
        else break;
    }
}

int64_t ParseInt(const Node& n) {
    // stoll throws both for text with no leading digit, such as .5, and for a value past the
    // 64-bit range; either becomes the same refusal.
    try {
        return std::stoll(n.text);
    } catch (...) {
        Fail("O número \"" + n.text + "\" da definição da sequência não é um número inteiro válido.",
             "ORA-01722: invalid number");
    }
}

void ReadSequence(const List& l, int f, Translation& tr) {
    int n = NextSig(l, NextSig(l, f));
    if (n < 0 || l[n].kind != TK::Word) Fail("Falta o nome da sequência.", "ORA-02277: invalid sequence name");
    int ne = ChainEnd(l, n);
    // Steps by two over the dots: in TALVO.SEQ the parts stand at n and n + 2.
    for (int i = n; i <= ne; i += 2) {
        if (!tr.sequenceName.empty()) tr.sequenceName += ".";
        tr.sequenceName += AsciiUpper(l[i].text);
    }
    // Options other than START WITH and INCREMENT BY are stepped over without an error.
    for (int i = NextSig(l, ne); i >= 0; i = NextSig(l, i)) {
        // Returns the value and the index of its number token, from which the loop goes on. The
        // minus is a token of its own, so INCREMENT BY -5 is read as "-" and 5, and gives -5 with
        // the index of the 5.
        auto num = [&](int at) {
            bool neg = false;
            if (OpAt(l, at, "-")) { neg = true; at = NextSig(l, at); }
            if (at < 0 || l[at].kind != TK::Number)
                Fail("A definição da sequência precisa de um número depois de START WITH e de INCREMENT BY.",
                     "ORA-01722: invalid number");
            int64_t v = ParseInt(l[at]);
            return std::make_pair(neg ? -v : v, at);
        };
        if (IsKw(l[i], "START") && KwAt(l, NextSig(l, i), "WITH")) {
            auto [v, at] = num(NextSig(l, NextSig(l, i)));
            tr.sequenceStart = v;
            i = at;
        } else if (IsKw(l[i], "INCREMENT") && KwAt(l, NextSig(l, i), "BY")) {
            auto [v, at] = num(NextSig(l, NextSig(l, i)));
            if (v == 0)
                Fail("O incremento de uma sequência não pode ser zero.", "ORA-04002: INCREMENT must be a non-zero integer");
            tr.sequenceIncrement = v;
            i = at;
        }
    }
}

} // namespace

Translation TranslateOracle(const std::string& oracleSql) { return TranslateOracle(oracleSql, Dialect::Sqlite); }

// Takes the special statements first, each with its own return; what remains is rewritten by the
// passes and handed to AddStatement. A refusal leaves as an exception, so the caller never gets a
// half-filled Translation.
Translation TranslateOracle(const std::string& oracleSql, Dialect dialect, const TranslateOptions& options) {
    Translation tr;
    Ctx cx{&tr, dialect == Dialect::Postgres ? &PostgresBackend() : &SqliteBackend()};
    List l = BuildTree(Tokenize(oracleSql));
    int f = FirstSig(l);
    if (f < 0) Fail("O comando está vazio.", "ORA-00900: invalid SQL statement");
    if (options.userText) CheckUserText(l);
    // A copy, because StripTerminators may erase nodes of the list while w is still read below.
    const Node w = l[f];
    auto second = [&](const char* kw) { return KwAt(l, NextSig(l, f), kw); };

    // Blocks are taken before StripTerminators runs, since the semicolon after END is part of a
    // PL/SQL block.
    if (IsKw(w, "BEGIN") || IsKw(w, "DECLARE")) {
        tr.kind = StatementKind::Block;
        TranslateBlock(l, cx);
        return tr;
    }
    StripTerminators(l);
    if (IsKw(w, "SET") && second("ROLE")) {
        tr.kind = StatementKind::SetRole;
        int r = NextSig(l, NextSig(l, f));
        if (r < 0) Fail("Falta o nome do papel depois de SET ROLE.", "ORA-00900: invalid SQL statement");
        tr.role = l[r].kind == TK::QIdent ? Unquoted(l[r]) : AsciiUpper(l[r].text);
        cx.be->SetRole(tr.role, l[r].kind == TK::QIdent, tr);
        return tr;
    }
    if (IsKw(w, "LOCK") && second("TABLE")) {
        tr.kind = StatementKind::LockTable;
        LockTable(l, NextSig(l, f), cx, false);
        return tr;
    }
    if ((IsKw(w, "CREATE") || IsKw(w, "DROP")) && second("SEQUENCE")) {
        tr.kind = IsKw(w, "CREATE") ? StatementKind::CreateSequence : StatementKind::DropSequence;
        ReadSequence(l, f, tr);
        cx.be->Sequences(tr);
        return tr;
    }
    {
        const int n = NextSig(l, f);
        cx.be->RefuseOwnCommand(w.kind == TK::Word ? AsciiUpper(w.text) : std::string(),
                                n >= 0 && l[n].kind == TK::Word ? AsciiUpper(l[n].text) : std::string());
    }
    // ROLLBACK TO a savepoint does not end the transaction, so it goes on to the general path as
    // Other.
    if ((IsKw(w, "COMMIT") || IsKw(w, "ROLLBACK")) && !second("TO")) {
        tr.kind = IsKw(w, "COMMIT") ? StatementKind::Commit : StatementKind::Rollback;
        return tr;
    }

    if (IsKw(w, "SELECT") || IsKw(w, "WITH") || w.kind == TK::Group) tr.kind = StatementKind::Query;
    else if (IsKw(w, "INSERT") || IsKw(w, "UPDATE") || IsKw(w, "DELETE") || IsKw(w, "MERGE")) tr.kind = StatementKind::Dml;
    else tr.kind = StatementKind::Other;
    TranslateStatement(l, cx);
    TrimList(l);
    // Runs on the translated list because DateHintOf looks for names such as QK_SYSDATE, which
    // SYSDATE has only after translation.
    if (tr.kind == StatementKind::Query && dialect == Dialect::Sqlite) CollectResultHints(l, tr);
    AddStatement(l, tr.kind, false, cx);
    return tr;
}

} // namespace qk::db::translator
