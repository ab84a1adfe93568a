#pragma once
// What a dialect decides while the front end's passes rewrite the tree: how
// a schema object, a routine, a sequence, SYSDATE or USER is written, which
// Oracle forms the database cannot take (FOR UPDATE, sub-selects without an
// alias), the functions that stand for / and ||, and the last touches of a
// statement (function names, parameters). sqlite_backend.cpp and
// postgres_backend.cpp are the two.
#include <memory>
#include <string>
#include <vector>
#include "platform/db/translator/oracle_translator.h"
#include "platform/db/translator/tree.h"

namespace qk::db::translator {

class Backend {
public:
    virtual ~Backend() = default;
    virtual Dialect Which() const = 0;

    // --- names (upper-case parts)
    // SCHEMA.NAME of a table or view (called: a function SCHEMA.F(...)). The
    // node's `bare` is the name a table goes by when it has no alias.
    virtual Node SchemaObject(const std::string& schema, const std::string& name, bool called) const = 0;
    // A server routine: registered, or a packaged one called with arguments.
    virtual std::string Routine(const std::vector<std::string>& parts) const = 0;
    // seq.NEXTVAL / seq.CURRVAL as a call: the function's name and its argument.
    virtual List Sequence(bool next, const std::vector<std::string>& parts) const = 0;
    virtual std::string SysdateFunction() const = 0;
    virtual std::string UserFunction() const = 0;
    // Unqualified DUAL (and SYS.DUAL): the node that stands for it.
    virtual Node Dual() const = 0;
    // ROWID, or ALIAS.ROWID (`qualifier` the alias as written): the call that
    // stands for it; empty when the database has a ROWID of its own.
    virtual List RowId(const std::string& qualifier) const = 0;
    // EXTRACT(YEAR FROM d) is rewritten to a function call (SQLite has no EXTRACT).
    virtual bool RewritesExtract() const = 0;

    // --- query structure
    virtual bool ExplicitNullOrder() const = 0;     // ORDER BY needs NULLS LAST/FIRST written
    virtual bool KeepsForUpdate() const = 0;        // SELECT ... FOR UPDATE locks on this database
    virtual bool AliasesSubqueries() const = 0;     // a sub-select in FROM needs an alias
    // The tables beside outer joins are joined with CROSS JOIN, not commas
    // (where a JOIN binds tighter than a comma, as on the server).
    virtual bool CrossJoinsBeforeOuterJoins() const = 0;

    // --- operators
    virtual const char* DivisionFunction() const = 0;        // a / b / c
    virtual const char* ConcatFunction() const = 0;          // a || b || c
    // Wraps each operand of || that is not a text literal (nullptr: none).
    virtual const char* ConcatOperandFunction() const = 0;

    // --- a statement ready to run: the dialect's last rewrites; records its
    // parameters in tr.paramNames when the dialect numbers them.
    virtual void Finish(List& l, Translation& tr) const = 0;

    // --- statements that are no query
    // A statement that this database has and Oracle's SQL does not (its
    // maintenance, its own transaction and session commands): refused
    // (DatabaseErrorKind::NotAllowed) before the database sees it.
    // `first`/`second`: the statement's first two words, upper-case.
    virtual void RefuseOwnCommand(const std::string& first, const std::string& second) const = 0;
    virtual void LockTable(const List& name, Translation& tr, bool asStep) const = 0;
    virtual void SetRole(const std::string& oracleRole, bool quoted, Translation& tr) const = 0;
    virtual void Sequences(Translation& tr) const = 0;   // CREATE/DROP SEQUENCE from tr's sequence fields
};

const Backend& SqliteBackend();
const Backend& PostgresBackend();

} // namespace qk::db::translator
