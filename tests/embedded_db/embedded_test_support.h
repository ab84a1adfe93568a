#pragma once
// A fresh demo database in a temporary folder for each test.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "embedded_db/talvo_database.h"
#include "platform/core/variant.h"

namespace qk::embedded::testing {

class DemoDatabaseTest : public ::testing::Test {
public:
    // First column of the first row (Null when there is no row).
    static Variant Scalar(db::Connection& c, const std::string& sql, const db::ParamValues& params = {}) {
        auto cur = c.Query(sql, params);
        if (!cur->Next()) return Variant();
        return cur->Value(0);
    }
    static int64_t Count(db::Connection& c, const std::string& sql, const db::ParamValues& params = {}) {
        auto cur = c.Query(sql, params);
        int64_t n = 0;
        while (cur->Next()) ++n;
        return n;
    }

protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("qk_embedded_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "demo.db").string();
        if (createDemo_) CreateDemoDatabase(path_);
    }
    void TearDown() override {
        SetDefaultServerClockOffset(0);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::unique_ptr<db::SqliteConnection> Open() { return OpenTalvoDatabase(path_); }

    bool createDemo_ = true;
    std::filesystem::path dir_;
    std::string path_;
};

// A new demo database with one connection open as the demo user.
class DemoSessionTest : public DemoDatabaseTest {
protected:
    void SetUp() override {
        DemoDatabaseTest::SetUp();
        c_ = Open();
        c_->Session().user = "DEMO";
    }
    Variant Valor(const std::string& sql, const db::ParamValues& p = {}) { return Scalar(*c_, sql, p); }
    std::unique_ptr<db::SqliteConnection> c_;
};

} // namespace qk::embedded::testing
