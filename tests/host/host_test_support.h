#pragma once
// What the host's tests share: running the commands in-process and as a
// process, and a fresh folder per test.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "embedded_db/talvo_database.h"
#include "host/commands.h"
#include "platform/db/postgres/server_address.h"
#include "tests/support/test_dir.h"
#include "tests/support/test_server.h"

namespace qk::host {

namespace fs = std::filesystem;

struct Result {
    int code;
    std::string out;
    std::string err;
};

inline Result RunHost(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = RunCommand(args, out, err);
    return {code, out.str(), err.str()};
}

inline size_t Lines(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

// `limiteMs` only guards against a process that never ends (it is then killed, code -1).
inline Result RunProcess(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                         int limiteMs = 60000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QUIRMAK_HOST_EXE, args);
    if (!p.waitForFinished(limiteMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, p.readAllStandardOutput().toStdString(),
                p.readAllStandardError().toStdString() + "[não terminou em " + std::to_string(limiteMs) + " ms]\n"};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        testDir_ = std::make_unique<qk::testing::TestDir>("qk_host");
        dir_ = testDir_->Path();
        if (qk::testing::OnServer()) {
            server_ = std::make_unique<qk::testing::ServerDatabaseClone>();
            db_ = server_->Address();
        } else {
            db_ = (dir_ / "demo.db").string();
        }
    }
    void TearDown() override {
        embedded_db::SetDefaultServerClockOffset(0);
        server_.reset();
        testDir_.reset();
    }
    // The demo database at db_: made by init-db on the embedded file; on the
    // test server the clone already is one.
    void InitDb() {
        if (!server_) ASSERT_EQ(RunHost({"init-db", db_}).code, kExitOk);
    }
    void InitDbAsProcess() {
        if (!server_) ASSERT_EQ(RunProcess({"init-db", QString::fromStdString(db_)}).code, 0);
    }
    // The database as messages name it.
    std::string Shown() const { return server_ ? db::postgres::RedactedServerAddress(db_) : db_; }

    // The test's own folder, made anew by each SetUp and removed by TearDown.
    std::unique_ptr<qk::testing::TestDir> testDir_;
    fs::path dir_;
    // The test's database: a file in dir_, or a clone on the test server.
    std::string db_;
    std::unique_ptr<qk::testing::ServerDatabaseClone> server_;
};

} // namespace qk::host
