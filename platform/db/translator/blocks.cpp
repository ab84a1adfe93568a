// Statements as the driver receives them, and anonymous PL/SQL blocks cut
// into the steps that the client runs in order (a server DO block takes no
// parameters): procedure calls, DML and queries, LOCK TABLE, COMMIT and
// ROLLBACK; nested BEGIN ... END and NULL; only group or do nothing.
#include "platform/db/translator/passes.h"

namespace qk::db::translator {

// Rewrites the list in place. The order counts: the later passes see what NamesPass leaves, for
// example EXCEPT where the text had MINUS.
void TranslateStatement(List& l, Ctx& cx) {
    NamesPass(l, cx);
    StructurePass(l, true, cx);
    ExprPass(l, cx);
}

// Finish must come before Emit, because it makes the dialect's last changes to the nodes that Emit
// turns into text. The three vectors grow together, so one index finds a step's text, call flag
// and kind.
void AddStatement(List& l, StatementKind kind, bool isCall, Ctx& cx) {
    TrimList(l);
    cx.be->Finish(l, *cx.tr);
    cx.tr->statements.push_back(Emit(l));
    cx.tr->statementIsCall.push_back(isCall);
    cx.tr->stepKinds.push_back(kind);
}

void LockTable(const List& l, int tableKw, Ctx& cx, bool asStep) {
    // Works on a copy of what follows TABLE, so the caller's list stays as it is. The back end
    // gets only the table's name chain; words after it, such as a lock mode, are not passed on.
    List rest(l.begin() + tableKw + 1, l.end());
    NamesPass(rest, cx);
    int t = FirstSig(rest);
    if (t < 0 || rest[t].kind != TK::Word)
        Fail("Falta o nome da tabela depois de LOCK TABLE.", "ORA-00903: invalid table name");
    int te = ChainEnd(rest, t);
    List name(rest.begin() + t, rest.begin() + te + 1);
    cx.be->LockTable(name, *cx.tr, asStep);
}

namespace {
[[noreturn]] void Unsupported(const std::string& what) {
    Fail("Este bloco PL/SQL tem um comando que o sistema não executa fora do servidor Oracle (" + what +
             "). Um bloco aqui só pode ter chamadas de rotinas, INSERT, UPDATE, DELETE, SELECT, LOCK TABLE, "
             "COMMIT e ROLLBACK.",
         "ORA-06550: PL/SQL statement not supported" + (what.empty() ? std::string() : ": " + what));
}
} // namespace

// Appends one step per statement, in the order written: BEGIN P(1); COMMIT; END; gives a call step
// and a commit step. Anything it cannot run raises an error, so a block is not cut short silently.
void TranslateBlock(List& l, Ctx& cx) {
    Translation& tr = *cx.tr;
    int b = FirstSig(l);
    if (!KwAt(l, b, "BEGIN"))
        Fail("Blocos PL/SQL com DECLARE não são executados aqui: escreva o bloco só com BEGIN ... END;.",
             "ORA-06550: PL/SQL block not supported here (DECLARE)");
    int e = LastSig(l);
    while (e > b && IsOp(l[e], ";")) e = PrevSig(l, e);
    if (!KwAt(l, e, "END"))
        Fail("O bloco PL/SQL não termina com END;. Confira o fim do bloco.", "ORA-06550: PL/SQL block must end with END;");
    List body(l.begin() + b + 1, l.begin() + e);
    // Only semicolons at this level split the body. The one before END leaves an empty last piece,
    // which is skipped below.
    std::vector<List> pieces(1);
    for (auto& n : body) {
        if (IsOp(n, ";")) pieces.emplace_back();
        else pieces.back().push_back(n);
    }
    for (auto& piece : pieces) {
        int f = FirstSig(piece);
        // An inner BEGIN ... END (no handler) only groups statements.
        while (KwAt(piece, f, "BEGIN")) {
            // No semicolon follows BEGIN, so the inner BEGIN sits at the head of the first
            // statement's piece: BEGIN P; END; is cut into "BEGIN P" and "END". The word is
            // dropped here, and the lone END just below.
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
            AddStatement(piece, IsKw(w, "SELECT") || IsKw(w, "WITH") ? StatementKind::Query : StatementKind::Dml, false,
                         cx);
            continue;
        }
        // ROLLBACK TO a savepoint is left out on purpose: it falls through to the routine call
        // code, where the word after the name makes it refused.
        if ((IsKw(w, "COMMIT") || IsKw(w, "ROLLBACK")) && !KwAt(piece, NextSig(piece, f), "TO")) {
            // The step has no SQL; its kind says what to run. The empty entries keep the parallel
            // vectors, and paramNames on Postgres, in step with each other.
            tr.statements.emplace_back();
            tr.statementIsCall.push_back(false);
            tr.stepKinds.push_back(IsKw(w, "COMMIT") ? StatementKind::Commit : StatementKind::Rollback);
            if (cx.be->Which() == Dialect::Postgres) tr.paramNames.emplace_back();
            continue;
        }
        if (IsKw(w, "LOCK") && KwAt(piece, NextSig(piece, f), "TABLE")) {
            LockTable(piece, NextSig(piece, f), cx, true);
            continue;
        }
        // These words must be caught before the call code, which would otherwise take them for
        // routine names.
        static const char* unsupported[] = {"IF", "FOR", "LOOP", "WHILE", "DECLARE", "BEGIN", "EXCEPTION", "RAISE",
                                            "RETURN", "EXECUTE", "SAVEPOINT"};
        for (auto* u : unsupported)
            if (IsKw(w, u)) Unsupported(AsciiUpper(w.text));
        // A procedure call: NAME[.NAME...] [(args)]
        if (w.kind != TK::Word) Unsupported("");
        int chainEnd = ChainEnd(piece, f);
        std::vector<std::string> parts;
        std::string dotted;
        // Steps by two over the dots: the chain's nodes alternate between name and dot.
        for (int i = f; i <= chainEnd; i += 2) {
            if (!dotted.empty()) dotted += ".";
            parts.push_back(AsciiUpper(piece[i].text));
            dotted += parts.back();
        }
        // A short name gets the TALVO schema only when the full one is registered and the short
        // one is not: PKG.P becomes TALVO.PKG.P. Other names go to the back end as written, in
        // upper case.
        if (!RoutineRegistry::IsRegistered(dotted) && !IsKnownSchema(parts[0]) &&
            RoutineRegistry::IsRegistered("TALVO." + dotted))
            parts.insert(parts.begin(), "TALVO");
        int nx = NextSig(piece, chainEnd);
        // The call runs as SELECT routine(args). The routine's name is already in the database's
        // form, so only the arguments go through the passes; a call without parentheses gets an
        // empty pair, and anything after the arguments is refused.
        List call{Word("SELECT"), Sp(), Word(cx.be->Routine(parts))};
        if (nx >= 0 && piece[nx].kind == TK::Group) {
            if (NextSig(piece, nx) >= 0) Unsupported("");
            List args = piece[nx].kids;
            TranslateStatement(args, cx);
            call.push_back(Grp(std::move(args)));
        } else {
            if (nx >= 0) Unsupported("");
            call.push_back(Grp({}));
        }
        AddStatement(call, StatementKind::Other, true, cx);
    }
}

} // namespace qk::db::translator
