#pragma once
// A fresh demo TALVO database per test, adopted as "Data_Base" of the
// default session (as DBSync leaves it), for code that runs statements
// through the library's routines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "embedded_db/talvo_database.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "tests/embedded_db/embedded_test_support.h"

namespace qk::testing {

class TalvoDatabaseTest : public qk::embedded_db::testing::DemoDatabaseTest {
protected:
    void SetUp() override {
        DemoDatabaseTest::SetUp();
        conn_ = Open();
        db_ = std::make_unique<qk::db::TDatabase>();
        db_->SetDatabaseName("Data_Base");
        db_->SetHandle(conn_.get());
    }
    void TearDown() override {
        db_.reset();
        conn_.reset();
        DemoDatabaseTest::TearDown();
    }

    // Runs a statement on the adopted connection.
    void Exec(const std::string& sql, const qk::db::ParamValues& params = {}) { conn_->Execute(sql, params); }
    // First column of the first row on the adopted connection (Null when there is no row).
    Variant Scalar(const std::string& sql, const qk::db::ParamValues& params = {}) {
        return DemoDatabaseTest::Scalar(*conn_, sql, params);
    }

    std::unique_ptr<qk::db::Connection> conn_;
    std::unique_ptr<qk::db::TDatabase> db_;
};

} // namespace qk::testing
