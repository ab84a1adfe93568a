#pragma once
// The transaction of one piece of work (a save, a delete, a copy, a
// numbering): its own when no transaction is open, else a savepoint inside
// the one that is, so that the work commits or undoes only what it started.
// It starts when the guard is made, is kept only when Commit() runs, and is
// rolled back when the guard goes without it (an exception, an early return).
//
//   Transaction t(db, "QK_COPIA");   // BEGIN, or SAVEPOINT inside the caller's
//   ... statements ...
//   t.Commit();                       // COMMIT, or RELEASE: the caller's stays open
//
// Nested work joins the outer transaction: its Commit() hands its statements
// to the outer one, which still commits or rolls back everything; its failure
// undoes only its own statements. A step that must come after the database is
// rolled back and before the error goes on (a cache put back as it was before
// the save) calls Rollback() first. A rollback never raises: the error that
// made the work fail is the one the caller reports.
//
// Made from a TDatabase, each step goes through it (open datasets read their
// remaining rows before the transaction changes); made from a Connection, it
// speaks to that connection alone.
#include <string>
#include <string_view>

namespace qk::db {

class Connection;
class TDatabase;

class Transaction {
public:
    // `name` names the savepoint (a number is added, so nested work of the
    // same kind has a savepoint of its own); it is what the server's log shows.
    explicit Transaction(TDatabase& db, std::string_view name = "QK_TRANSACAO");
    explicit Transaction(Connection& connection, std::string_view name = "QK_TRANSACAO");
    ~Transaction() { Rollback(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits its own transaction or releases its savepoint. Raises what the
    // database raises; the work is then still open, and the guard rolls it
    // back. Raises when the work has already ended.
    void Commit();
    // Undoes the work now (own transaction or savepoint); nothing when it has
    // ended already.
    void Rollback() noexcept;

    // A savepoint inside a transaction that was already open.
    bool Nested() const { return !savepoint_.empty(); }
    // Neither committed nor rolled back yet.
    bool Active() const { return active_; }

private:
    Connection& Ready();

    TDatabase* db_ = nullptr;
    Connection* connection_ = nullptr;
    std::string savepoint_;   // empty: the transaction is the guard's own
    bool active_ = false;
};

} // namespace qk::db
