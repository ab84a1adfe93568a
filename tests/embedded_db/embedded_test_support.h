#pragma once
// A fresh demo database for each test, of the configured kind: a file in a
// temporary folder, or a clone of the demo template on the test server
// (tests/support/test_server.h). The temporary folder is there on both.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <regex>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "embedded_db/talvo_database.h"
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "tests/support/test_dir.h"
#include "tests/support/test_server.h"

namespace qk::embedded_db::testing {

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

    // A statement whose dates are written as day counts in braces ({46373},
    // since 1899-12-30) with them as TO_DATE('17/12/2026', 'DD/MM/YYYY'): a DATE
    // argument of a routine is a date on the server, not a number.
    static std::string ComDatas(const std::string& sql) {
        static const std::regex dia(R"(\{(\d+)\})");
        std::string out;
        auto it = std::sregex_iterator(sql.begin(), sql.end(), dia);
        size_t fim = 0;
        for (; it != std::sregex_iterator(); ++it) {
            int a, m, d;
            DecodeDate(std::stod((*it)[1].str()), a, m, d);
            char data[64];
            std::snprintf(data, sizeof data, "TO_DATE('%02d/%02d/%04d', 'DD/MM/YYYY')", d, m, a);
            out += sql.substr(fim, size_t(it->position()) - fim) + data;
            fim = size_t(it->position() + it->length());
        }
        return out + sql.substr(fim);
    }

protected:
    void SetUp() override {
        testDir_ = std::make_unique<qk::testing::TestDir>("qk_embedded");
        dir_ = testDir_->Path();
        if (qk::testing::OnServer()) {
            server_ = std::make_unique<qk::testing::ServerDatabaseClone>(
                createDemo_ ? qk::testing::kTalvoTemplate : qk::testing::kOrafceTemplate);
            path_ = server_->Address();
        } else {
            path_ = (dir_ / "demo.db").string();
            if (createDemo_) CreateDemoDatabase(path_);
        }
    }
    void TearDown() override {
        SetDefaultServerClockOffset(0);
        server_.reset();
        testDir_.reset();
    }

    // A new connection to the test's database (what "SERVER NAME" = path_ opens).
    std::unique_ptr<db::Connection> Open() { return OpenTalvoConnection(path_); }

    bool createDemo_ = true;
    // The test's own folder, made anew by each SetUp and removed by TearDown.
    std::unique_ptr<qk::testing::TestDir> testDir_;
    std::filesystem::path dir_;
    // The test's database as "SERVER NAME" names it: the file, or the clone's address.
    std::string path_;
    std::unique_ptr<qk::testing::ServerDatabaseClone> server_;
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
    std::unique_ptr<db::Connection> c_;
};

} // namespace qk::embedded_db::testing
