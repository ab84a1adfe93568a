#pragma once
// Named databases. A TDatabase is one connection under a name ("Data_Base")
// that queries find through their session's registry (names compare without
// regard to letter case). It either adopts a connection that someone else
// owns (SetHandle: no connect event, never closed by us) or opens its own from
// its parameter list through OpenConnection, running AfterConnect.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "platform/db/connection.h"
#include "platform/db/strings.h"

namespace qk::db {

class TDatabase;
class TDataSet;

// The registry of named databases. Each library keeps its own (the default
// session is a global of the library); tests may create separate ones.
class TSession {
public:
    TSession() = default;
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // The first database registered under the name (letter case ignored), or nullptr.
    TDatabase* FindDatabase(std::string_view name) const;
    const std::vector<TDatabase*>& Databases() const { return databases_; }

    static TSession& Default();

private:
    friend class TDatabase;
    void Add(TDatabase* db) { databases_.push_back(db); }
    void Remove(TDatabase* db);
    std::vector<TDatabase*> databases_;
};

class TDatabase {
public:
    explicit TDatabase(TSession* session = nullptr);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    TSession& Session() const { return *session_; }
    const std::string& DatabaseName() const { return name_; }
    void SetDatabaseName(const std::string& name) { name_ = name; }

    // NAME=value lines; may change only while the database is not connected
    // (changing them while connected raises).
    TStringList& Params() { return params_; }
    const TStringList& Params() const { return params_; }

    // The connection in use (adopted or own), nullptr when not connected.
    Connection* Handle() const { return conn_; }
    // Adopts a connection owned by someone else: closes what was open first,
    // opens nothing, runs no connect event. SetHandle(nullptr) detaches
    // (closing an own connection, never an adopted one).
    void SetHandle(Connection* handle);
    void Detach() { SetHandle(nullptr); }
    bool OwnsConnection() const { return own_ != nullptr; }

    bool Connected() const { return conn_ != nullptr; }
    void SetConnected(bool value) { value ? Open() : Close(); }
    // Opens an own connection from Params (OpenConnection with the parameter
    // PASSWORD as password) and runs AfterConnect. A failing AfterConnect
    // raises to the caller; the connection stays open.
    void Open();
    // Closes every dataset on this database, then drops the connection (an
    // adopted one is only detached).
    void Close();
    void CloseDataSets();
    // Datasets currently open on this database.
    const std::vector<TDataSet*>& DataSets() const { return dataSets_; }
    int DataSetCount() const { return int(dataSets_.size()); }

    // Transactions of the connection (connects first when needed).
    bool InTransaction() const { return conn_ && conn_->InTransaction(); }
    void StartTransaction();
    void Commit();
    void Rollback();
    void Savepoint(const std::string& name);
    void ReleaseSavepoint(const std::string& name);
    void RollbackToSavepoint(const std::string& name);

    // Runs a statement that returns no rows; returns the rows affected.
    int64_t Execute(const std::string& sql, const ParamValues& params = {});

    // The connection, connecting first when not connected.
    Connection& GetConnection();
    // Reads the rest of every open dataset's result before the connection
    // writes or ends a transaction, so no half-read cursor sees the change.
    void FetchPendingCursors();

    std::function<void(TDatabase&)> AfterConnect;
    std::function<void(TDatabase&)> BeforeDisconnect;

    // What belongs to the session of this database's connection and is kept
    // between uses (the webhook client's own second connection): held under
    // `key` while the database stays on the same connection, let go when it
    // closes, detaches or adopts another one. Null when nothing is held.
    std::shared_ptr<void> SessionItem(const std::string& key) const;
    // Raises when the database is not connected (there is no session to keep it for).
    void SetSessionItem(const std::string& key, std::shared_ptr<void> item);

private:
    friend class TDataSet;
    friend class TSession;
    void RegisterDataSet(TDataSet* ds);
    void UnregisterDataSet(TDataSet* ds);

    TSession* session_;
    std::string name_;
    TStringList params_;
    Connection* conn_ = nullptr;
    std::unique_ptr<Connection> own_;
    std::vector<TDataSet*> dataSets_;
    std::map<std::string, std::shared_ptr<void>> sessionItems_;
};

} // namespace qk::db
