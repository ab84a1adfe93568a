#pragma once
// A Connection that hands every call to another one: what a test derives from
// to watch or change one call, and a connection that no driver's own
// interface finds (db::sqlite::AsSqlite gives nullptr for it), so that a test can take
// the path that code takes on a database other than the embedded file.
//
//   ForwardingConnection outra(*conn);
//   EXPECT_EQ(db::sqlite::AsSqlite(outra), nullptr);
#include <memory>
#include <string>

#include "platform/db/connection.h"

namespace qk::testing {

class ForwardingConnection : public qk::db::Connection {
public:
    explicit ForwardingConnection(qk::db::Connection& inner) : inner_(inner) {}

    std::unique_ptr<qk::db::Cursor> Query(const std::string& sql, const qk::db::ParamValues& params) override {
        return inner_.Query(sql, params);
    }
    std::unique_ptr<qk::db::Cursor> QueryReadOnly(const std::string& sql, const qk::db::ParamValues& params) override {
        return inner_.QueryReadOnly(sql, params);
    }
    int64_t Execute(const std::string& sql, const qk::db::ParamValues& params) override {
        return inner_.Execute(sql, params);
    }
    bool InTransaction() const override { return inner_.InTransaction(); }
    void StartTransaction() override { inner_.StartTransaction(); }
    void Commit() override { inner_.Commit(); }
    void Rollback() override { inner_.Rollback(); }
    void Savepoint(const std::string& n) override { inner_.Savepoint(n); }
    void ReleaseSavepoint(const std::string& n) override { inner_.ReleaseSavepoint(n); }
    void RollbackToSavepoint(const std::string& n) override { inner_.RollbackToSavepoint(n); }
    qk::db::SessionState& Session() override { return inner_.Session(); }
    TDateTime ServerNow() const override { return inner_.ServerNow(); }
    void SetServerClockOffset(double d) override { inner_.SetServerClockOffset(d); }
    std::string Describe() const override { return inner_.Describe(); }
    void Cancel() override { inner_.Cancel(); }
    bool Lost() const override { return inner_.Lost(); }
    uint64_t TranslationCount() const override { return inner_.TranslationCount(); }

protected:
    qk::db::Connection& inner_;
};

} // namespace qk::testing
