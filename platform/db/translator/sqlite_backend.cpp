// The SQLite back end: every TALVO schema lives in one database file, so
// SCHEMA.NAME is the identifier SCHEMA__NAME; Oracle's functions are SQLite
// functions of the same names that the driver registers, plus QK_* for what
// SQLite writes otherwise (see sqlite_connection.h).
#include "platform/core/quoting.h"
#include "platform/db/translator/backend.h"

namespace qk::db::translator {

namespace {

class Sqlite final : public Backend {
public:
    Dialect Which() const override { return Dialect::Sqlite; }

    Node SchemaObject(const std::string& schema, const std::string& name, bool) const override {
        Node merged = Word(schema + "__" + name);
        merged.bare = name;
        return merged;
    }
    std::string Routine(const std::vector<std::string>& parts) const override { return Joined(parts, "__"); }
    List Sequence(bool next, const std::vector<std::string>& parts) const override {
        return {Word(next ? "QK_NEXTVAL" : "QK_CURRVAL"), Grp({MakeNode(TK::String, SqlLiteral(Joined(parts, ".")))})};
    }
    std::string SysdateFunction() const override { return "QK_SYSDATE"; }
    std::string UserFunction() const override { return "QK_USER"; }
    Node Dual() const override { return Word("DUAL"); }   // a temporary table of every connection
    List RowId(const std::string&) const override { return {}; }   // SQLite's own, kept by an update
    bool RewritesExtract() const override { return true; }

    bool ExplicitNullOrder() const override { return true; }   // SQLite sorts NULLs first ascending
    bool KeepsForUpdate() const override { return false; }     // a write lock is the file's
    bool CrossJoinsBeforeOuterJoins() const override { return false; }
    bool AliasesSubqueries() const override { return false; }

    const char* DivisionFunction() const override { return "QK_DIV"; }
    const char* ConcatFunction() const override { return "QK_CONCAT"; }
    const char* ConcatOperandFunction() const override { return nullptr; }

    void Finish(List&, Translation&) const override {}

    void LockTable(const List& name, Translation& tr, bool asStep) const override {
        if (!asStep) {
            tr.lockTable = Emit(name);
            return;
        }
        tr.statements.push_back(Emit(name));
        tr.statementIsCall.push_back(false);
        tr.stepKinds.push_back(StatementKind::LockTable);
    }
    // The driver refuses SQLite's own (ATTACH, PRAGMA, VACUUM, ...) when it prepares them.
    void RefuseOwnCommand(const std::string&, const std::string&) const override {}
    void SetRole(const std::string&, bool, Translation&) const override {}   // the driver records the role
    void Sequences(Translation&) const override {}   // the driver's sequence store
};

} // namespace

const Backend& SqliteBackend() {
    static const Sqlite backend;
    return backend;
}

} // namespace qk::db::translator
