#include "platform/db/transaction.h"

#include <atomic>

#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"

namespace qk::db {

namespace {

// Unique within the process: work started from inside other work (a save run
// from another save's commit hook) never reuses an open savepoint's name.
std::string NewSavepoint(std::string_view name) {
    static std::atomic<unsigned> counter{0};
    return std::string(name) + "_" + std::to_string(++counter);
}

void Begin(Connection& c, std::string& savepoint, std::string_view name) {
    if (c.InTransaction()) {
        savepoint = NewSavepoint(name);
        c.Savepoint(savepoint);
    } else {
        c.StartTransaction();
    }
}

} // namespace

Transaction::Transaction(TDatabase& db, std::string_view name) : db_(&db), connection_(&db.GetConnection()) {
    Begin(Ready(), savepoint_, name);
    active_ = true;
}

Transaction::Transaction(Connection& connection, std::string_view name) : connection_(&connection) {
    Begin(connection, savepoint_, name);
    active_ = true;
}

Connection& Transaction::Ready() {
    if (db_) db_->FetchPendingCursors();
    return *connection_;
}

void Transaction::Commit() {
    if (!active_) throw Exception("A transação já foi encerrada.");
    Connection& c = Ready();
    if (savepoint_.empty()) c.Commit();
    else c.ReleaseSavepoint(savepoint_);
    active_ = false;
}

void Transaction::Rollback() noexcept {
    if (!active_) return;
    active_ = false;
    try {
        if (savepoint_.empty()) {
            // A failed commit or a COMMIT inside a block may have ended it already.
            if (connection_->InTransaction()) Ready().Rollback();
        } else {
            Connection& c = Ready();
            c.RollbackToSavepoint(savepoint_);
            c.ReleaseSavepoint(savepoint_);
        }
    } catch (...) {
        // the error that made the work fail is the one to report
    }
}

} // namespace qk::db
