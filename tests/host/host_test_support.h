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
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "embedded_db/talvo_database.h"
#include "host/commands.h"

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

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() / ("qk_host_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        db_ = (dir_ / "demo.db").string();
    }
    void TearDown() override {
        embedded::SetDefaultServerClockOffset(0);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void InitDb() { ASSERT_EQ(RunHost({"init-db", db_}).code, kExitOk); }

    fs::path dir_;
    std::string db_;
};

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

} // namespace qk::host
