// Every statement that the system's screens and layouts run (collected in
// data/statements.sql) translates, and SQLite parses each translated step.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "platform/core/errors.h"
#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/sqlite_connection.h"

using namespace qk::db;

namespace {

std::vector<std::string> LoadStatements() {
    std::filesystem::path file;
    if (const char* src = std::getenv("QUIRMAK_SOURCE_DIR")) file = std::filesystem::path(src) / "tests/sqlite/data/statements.sql";
    if (file.empty() || !std::filesystem::exists(file))
        file = std::filesystem::path(__FILE__).parent_path() / "data" / "statements.sql";
    std::ifstream in(file);
    std::vector<std::string> out;
    std::string line, cur;
    while (std::getline(in, line)) {
        if (line == "--;;") {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += line + "\n";
        }
    }
    if (cur.find_first_not_of(" \n\t") != std::string::npos) out.push_back(cur);
    return out;
}

bool IsSyntaxError(const std::string& msg) {
    return msg.find("syntax error") != std::string::npos || msg.find("incomplete input") != std::string::npos ||
           msg.find("unrecognized token") != std::string::npos || msg.find("near \"") != std::string::npos;
}

TEST(StatementCorpus, EveryStatementTranslatesAndParses) {
    auto statements = LoadStatements();
    ASSERT_EQ(statements.size(), 93u);
    auto db = SqliteConnection::Open(":memory:");
    int blocks = 0, queries = 0, dml = 0;
    for (size_t i = 0; i < statements.size(); ++i) {
        const std::string& oracle = statements[i];
        Translation tr;
        try {
            tr = TranslateOracle(oracle);
        } catch (const qk::EDatabaseError& e) {
            ADD_FAILURE() << "statement " << i + 1 << ": " << e.what() << "\n" << oracle;
            continue;
        }
        blocks += tr.kind == StatementKind::Block;
        queries += tr.kind == StatementKind::Query;
        dml += tr.kind == StatementKind::Dml;
        for (size_t k = 0; k < tr.statements.size(); ++k) {
            const std::string& sql = tr.statements[k];
            if (!tr.stepKinds.empty() && (tr.stepKinds[k] == StatementKind::LockTable ||
                                          tr.stepKinds[k] == StatementKind::Commit ||
                                          tr.stepKinds[k] == StatementKind::Rollback))
                continue;
            EXPECT_EQ(sql.find("(+)"), std::string::npos) << sql;
            EXPECT_EQ(sql.find("||"), std::string::npos) << sql;
            sqlite3_stmt* st = nullptr;
            int rc = sqlite3_prepare_v2(db->Handle(), sql.c_str(), -1, &st, nullptr);
            std::string msg = rc == SQLITE_OK ? "" : sqlite3_errmsg(db->Handle());
            sqlite3_finalize(st);
            // Tables and server routines are not in this empty database; the
            // text itself must parse.
            EXPECT_FALSE(IsSyntaxError(msg)) << "statement " << i + 1 << ": " << msg << "\n" << sql;
        }
    }
    // Counted by hand in data/statements.sql.
    EXPECT_EQ(blocks, 9);
    EXPECT_EQ(dml, 7);
}

} // namespace
