// Every statement that the system's screens and layouts run (collected in
// data/statements.sql) translates, SQLite parses each translated step, and
// every function it calls exists.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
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
        file = std::filesystem::path(QK_SOURCE_DIR) / "tests/sqlite/data/statements.sql";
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

// Names written as calls, NAME( ..., in a translated text: quotes and
// comments skipped; the word after INTO (a table with its column list), the
// word after AS (the type of a CAST) and SQL words that take parentheses are
// not calls.
std::vector<std::string> CalledNames(const std::string& sql) {
    static const std::set<std::string> words = {
        "IN",   "EXISTS", "VALUES", "CAST", "OVER", "FROM", "ON",   "AND",  "OR",    "NOT",   "WHERE", "SELECT",
        "BY",   "THEN",   "ELSE",   "WHEN", "USING", "LIMIT", "AS", "JOIN", "IS",   "LIKE",  "BETWEEN", "UNION",
        "ALL",  "SET",    "CASE",   "END",  "DISTINCT", "ESCAPE", "INTO", "EXCEPT", "INTERSECT", "RETURNING"};
    std::vector<std::string> out;
    std::string prev;
    size_t i = 0, n = sql.size();
    while (i < n) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            size_t e = i + 1;
            while (e < n && !(sql[e] == c && (e + 1 >= n || sql[e + 1] != c))) e += sql[e] == c ? 2 : 1;
            i = e + 1;
            prev.clear();
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            i = sql.find('\n', i);
            if (i == std::string::npos) i = n;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t e = sql.find("*/", i + 2);
            i = e == std::string::npos ? n : e + 2;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t e = i;
            while (e < n && (std::isalnum(static_cast<unsigned char>(sql[e])) || sql[e] == '_' || sql[e] == '$' || sql[e] == '#')) ++e;
            std::string w = sql.substr(i, e - i);
            for (auto& ch : w) ch = char(std::toupper(static_cast<unsigned char>(ch)));
            size_t k = e;
            while (k < n && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
            bool dotted = i > 0 && sql[i - 1] == '.';
            if (k < n && sql[k] == '(' && !dotted && !words.count(w) && prev != "INTO" && prev != "AS") out.push_back(w);
            prev = w;
            i = e;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) prev.clear();
            ++i;
        }
    }
    return out;
}

TEST(StatementCorpus, EveryStatementTranslatesAndParses) {
    auto statements = LoadStatements();
    ASSERT_EQ(statements.size(), 178u);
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
            // A missing table hides a missing function from the parser: every
            // function called must exist, but the server routines (SCHEMA__NAME),
            // which a TALVO database adds.
            for (const auto& name : CalledNames(sql)) {
                if (name.find("__") != std::string::npos) continue;
                sqlite3_stmt* fl = nullptr;
                sqlite3_prepare_v2(db->Handle(), "SELECT 1 FROM pragma_function_list WHERE upper(name) = ?1", -1, &fl,
                                   nullptr);
                sqlite3_bind_text(fl, 1, name.c_str(), -1, SQLITE_TRANSIENT);
                bool known = sqlite3_step(fl) == SQLITE_ROW;
                sqlite3_finalize(fl);
                EXPECT_TRUE(known) << "statement " << i + 1 << ": no function " << name << "\n" << sql;
            }
        }
    }
    // Counted by hand in data/statements.sql.
    EXPECT_EQ(blocks, 12);
    EXPECT_EQ(dml, 14);
}

} // namespace
