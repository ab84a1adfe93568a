#pragma once
// A fresh demo TALVO database per test, adopted as "Data_Base" of the
// default session (as DBSync leaves it), for code that runs statements
// through the library's routines.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "embedded_db/talvo_database.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace qk::testing {

class TalvoDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("qk_talvo_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "demo.db").string();
        qk::embedded::CreateDemoDatabase(path_);
        conn_ = qk::embedded::OpenTalvoDatabase(path_);
        db_ = std::make_unique<qk::db::TDatabase>();
        db_->SetDatabaseName("Data_Base");
        db_->SetHandle(conn_.get());
    }
    void TearDown() override {
        db_.reset();
        conn_.reset();
        qk::embedded::SetDefaultServerClockOffset(0);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Runs a statement on the adopted connection.
    void Exec(const std::string& sql, const qk::db::ParamValues& params = {}) { conn_->Execute(sql, params); }
    Variant Scalar(const std::string& sql, const qk::db::ParamValues& params = {}) {
        auto cur = conn_->Query(sql, params);
        return cur->Next() ? cur->Value(0) : Variant();
    }

    std::filesystem::path dir_;
    std::string path_;
    std::unique_ptr<qk::db::SqliteConnection> conn_;
    std::unique_ptr<qk::db::TDatabase> db_;
};

} // namespace qk::testing
