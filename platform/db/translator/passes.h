#pragma once
// The front end's passes over the tree, in the order they run on a statement:
// names (names.cpp), query structure (query.cpp), operators (operators.cpp);
// blocks (blocks.cpp) cut an anonymous block into statements that each go
// through the three; user_text.cpp checks what a user's text may call.
#include "platform/db/translator/backend.h"
#include "platform/db/translator/tree.h"

namespace qk::db::translator {

struct Ctx {
    Translation* tr;
    const Backend* be;
    int subqueryAliases = 0;   // aliases given to sub-selects so far (server)
};

void NamesPass(List& l, Ctx& cx);
void StructurePass(List& l, bool top, Ctx& cx);
int ExprPass(List& l, Ctx& cx);   // returns the depth of the groups in l

// Names, structure and operators, then the back end's last touches; the
// statement is added to cx.tr.
void TranslateStatement(List& l, Ctx& cx);
void AddStatement(List& l, StatementKind kind, bool isCall, Ctx& cx);

void TranslateBlock(List& l, Ctx& cx);
// "LOCK TABLE name IN ... MODE": tableKw is the TABLE keyword.
void LockTable(const List& l, int tableKw, Ctx& cx, bool asStep);

void CollectResultHints(const List& l, Translation& tr);
// Refuses a call in user text that the allow-list does not hold.
void CheckUserText(const List& l);

bool IsSetOp(const Node& n);
struct Clauses {
    int from = -1, where = -1, tail = -1, orderBy = -1, forUpdate = -1;
};
Clauses FindClauses(const List& l, int s, int e);

} // namespace qk::db::translator
