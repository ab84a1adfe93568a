#pragma once
// A connection that passes everything to another one, for tests that watch
// what goes through (statements run, rows read): derive and override what
// you watch.
//
//   struct Gravador : RepassaConexao {
//       using RepassaConexao::RepassaConexao;
//       int64_t Execute(const std::string& sql, const db::ParamValues& p) override { ...; return RepassaConexao::Execute(sql, p); }
//   };
#include <memory>
#include <string>

#include "platform/db/connection.h"

namespace qk::testing {

class RepassaConexao : public qk::db::Connection {
public:
    explicit RepassaConexao(qk::db::Connection& c) : c_(c) {}
    std::unique_ptr<qk::db::Cursor> Query(const std::string& sql, const qk::db::ParamValues& p) override {
        return c_.Query(sql, p);
    }
    std::unique_ptr<qk::db::Cursor> QueryReadOnly(const std::string& sql, const qk::db::ParamValues& p) override {
        return c_.QueryReadOnly(sql, p);
    }
    int64_t Execute(const std::string& sql, const qk::db::ParamValues& p) override { return c_.Execute(sql, p); }
    bool InTransaction() const override { return c_.InTransaction(); }
    void StartTransaction() override { c_.StartTransaction(); }
    void Commit() override { c_.Commit(); }
    void Rollback() override { c_.Rollback(); }
    void Savepoint(const std::string& n) override { c_.Savepoint(n); }
    void ReleaseSavepoint(const std::string& n) override { c_.ReleaseSavepoint(n); }
    void RollbackToSavepoint(const std::string& n) override { c_.RollbackToSavepoint(n); }
    qk::db::SessionState& Session() override { return c_.Session(); }
    qk::TDateTime ServerNow() const override { return c_.ServerNow(); }
    void SetServerClockOffset(double d) override { c_.SetServerClockOffset(d); }
    const std::string& Path() const override { return c_.Path(); }
    sqlite3* Handle() override { return c_.Handle(); }
    uint64_t TranslationCount() const override { return c_.TranslationCount(); }

private:
    qk::db::Connection& c_;
};

} // namespace qk::testing
