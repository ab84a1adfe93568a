/*
 * Finds databases by name in a session's registry and manages the connection each one stands on. A
 * TDatabase adds itself to its session when built and takes itself out when destroyed. Whether
 * adopted or opened here, the connection in use is conn_; own_ is set only for one opened here,
 * and Connected() tests conn_ alone. Transaction calls and Execute share one path: connect if
 * needed, let the open datasets read their remaining rows, then pass the call on. Closing goes the
 * other way, datasets first and the connection last.
 */
#include "platform/db/database.h"
#include <algorithm>
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/dataset.h"

namespace qk::db {

// ---------------------------------------------------------------- connection factory

namespace {
ConnectionFactory& Factory()
{
    // Built on first use, so a factory installed while other globals are still being initialised
    // finds its place ready.
    static ConnectionFactory factory;
    return factory;
}
} // namespace

void SetConnectionFactory(ConnectionFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<Connection> OpenConnection(const std::vector<std::string>& params, const std::string& password)
{
    if (!Factory())
        throw EDatabaseError(msg::NoConnectionFactory);
    // A factory that returns null ends in the same error as no factory at all, so callers can use
    // the result without testing it.
    auto conn = Factory()(params, password);
    if (!conn)
        throw EDatabaseError(msg::NoConnectionFactory);
    return conn;
}

// ---------------------------------------------------------------- session

TSession::~TSession()
{
    // A database may outlive its session; with session_ cleared, its destructor skips the call to
    // Remove on a registry that is gone.
    for (auto* db : databases_)
        db->session_ = nullptr;
}

TSession& TSession::Default()
{
    static TSession session;
    return session;
}

TDatabase* TSession::FindDatabase(std::string_view name) const
{
    for (auto* db : databases_)
        if (SameText(db->DatabaseName(), name))
            return db;
    return nullptr;
}

void TSession::Remove(TDatabase* db)
{
    databases_.erase(std::remove(databases_.begin(), databases_.end(), db), databases_.end());
}

// ---------------------------------------------------------------- database

TDatabase::TDatabase(TSession* session) : session_(session ? session : &TSession::Default())
{
    session_->Add(this);
    params_.OnChanging = [this] {
        if (Connected())
            throw EDatabaseError(msg::DatabaseOpen);
    };
}

TDatabase::~TDatabase()
{
    // A dataset's close events may raise, and an exception must not leave a destructor.
    try {
        CloseDataSets();
    } catch (...) {
    }
    for (auto* ds : std::vector<TDataSet*>(dataSets_))
        UnregisterDataSet(ds);
    // The items belong to the connection's session, so they are let go while that connection still
    // exists.
    sessionItems_.clear();
    conn_ = nullptr;
    own_.reset();
    if (session_)
        session_->Remove(this);
}

void TDatabase::SetHandle(Connection* handle)
{
    if (handle && handle == conn_)
        return;   // already the connection in use
    if (Connected())
        Close();
    conn_ = handle;
}

void TDatabase::Open()
{
    if (Connected())
        return;
    // If OpenConnection raises, conn_ is still null and the database stays disconnected.
    own_ = OpenConnection(params_.Lines(), params_.Values("PASSWORD"));
    conn_ = own_.get();
    if (AfterConnect)
        AfterConnect(*this);
}

void TDatabase::CloseDataSets()
{
    // Walks a copy, because closing a dataset calls UnregisterDataSet, which erases from dataSets_
    // during the loop.
    for (auto* ds : std::vector<TDataSet*>(dataSets_))
        ds->Close();
}

void TDatabase::Close()
{
    if (!Connected())
        return;
    CloseDataSets();
    // Runs while conn_ is still set, so the handler can execute statements. An adopted connection
    // is left to its owner without this event.
    if (own_ && BeforeDisconnect)
        BeforeDisconnect(*this);
    sessionItems_.clear();
    conn_ = nullptr;
    own_.reset();
}

std::shared_ptr<void> TDatabase::SessionItem(const std::string& key) const
{
    auto it = sessionItems_.find(key);
    return it == sessionItems_.end() ? nullptr : it->second;
}

void TDatabase::SetSessionItem(const std::string& key, std::shared_ptr<void> item)
{
    if (!Connected())
        throw EDatabaseError("Não é possível executar esta operação em um banco de dados desconectado");
    sessionItems_[key] = std::move(item);
}

Connection& TDatabase::GetConnection()
{
    if (!Connected())
        Open();
    return *conn_;
}

void TDatabase::FetchPendingCursors()
{
    for (auto* ds : std::vector<TDataSet*>(dataSets_))
        ds->FetchAllRows();
}

void TDatabase::StartTransaction()
{
    // Connecting comes first, as it may run AfterConnect; only then are the cursors drained and
    // the call made. The other transaction calls and Execute keep this order.
    Connection& c = GetConnection();
    FetchPendingCursors();
    c.StartTransaction();
}

void TDatabase::Commit()
{
    Connection& c = GetConnection();
    FetchPendingCursors();
    c.Commit();
}

void TDatabase::Rollback()
{
    Connection& c = GetConnection();
    FetchPendingCursors();
    c.Rollback();
}

void TDatabase::Savepoint(const std::string& name)
{
    Connection& c = GetConnection();
    FetchPendingCursors();
    c.Savepoint(name);
}

void TDatabase::ReleaseSavepoint(const std::string& name)
{
    Connection& c = GetConnection();
    FetchPendingCursors();
    c.ReleaseSavepoint(name);
}

void TDatabase::RollbackToSavepoint(const std::string& name)
{
    Connection& c = GetConnection();
    FetchPendingCursors();
    c.RollbackToSavepoint(name);
}

int64_t TDatabase::Execute(const std::string& sql, const ParamValues& params)
{
    Connection& c = GetConnection();
    FetchPendingCursors();
    return c.Execute(sql, params);
}

void TDatabase::RegisterDataSet(TDataSet* ds)
{
    if (std::find(dataSets_.begin(), dataSets_.end(), ds) == dataSets_.end())
        dataSets_.push_back(ds);
}

void TDatabase::UnregisterDataSet(TDataSet* ds)
{
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), ds), dataSets_.end());
}

} // namespace qk::db
