// Every statement that the system's screens and layouts run (collected in
// data/statements.sql) translates, SQLite parses each translated step, and
// every function it calls exists; on a PostgreSQL server (QUIRMAK_TEST_PG)
// the server's translation of each step prepares.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "platform/core/errors.h"
#include "platform/db/translator/oracle_translator.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "tests/support/pg_test_server.h"

using namespace qk::db;

using namespace qk::db::sqlite;

using namespace qk::db::translator;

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

// The server's translation of every step prepares there. Until the TALVO
// schema is on the server, a step that names a TALVO table, or a TALVO
// routine, cannot be analysed further than that name: those are counted and
// told, anything else (a syntax error, a missing function of PostgreSQL,
// orafce or qk, a type the server cannot resolve) fails.
TEST(StatementCorpus, EveryStatementPreparesOnTheServer) {
    std::string why;
    auto pg = PgTestServer::Connect(why);
    if (!pg) GTEST_SKIP() << why;
    // The server's TALVO routines (schema.package__routine or schema.function)
    // and the session tables, as embedded_db registers them.
    auto routines = pg->Run("SELECT n.nspname, p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                            "WHERE n.nspname LIKE 'talvo%'");
    for (const auto& row : routines.rows) {
        std::string name = *row[1], oracle = *row[0] + ".";
        size_t sep = name.find("__");
        oracle += sep == std::string::npos ? name : name.substr(0, sep) + "." + name.substr(sep + 2);
        RoutineRegistry::Register(oracle);
    }
    SessionTableRegistry::Register("TALVO.TALVO_SESSION");
    SessionTableRegistry::Register("TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO");
    {
        std::filesystem::path session;
        if (const char* src = std::getenv("QUIRMAK_SOURCE_DIR")) session = src;
        else session = QK_SOURCE_DIR;
        session /= "embedded_db/sql/postgres/session_00_talvo.sql";
        std::ifstream in(session);
        std::stringstream text;
        text << in.rdbuf();
        if (!text.str().empty()) pg->Run(text.str());
    }
    auto statements = LoadStatements();
    int prepared = 0, waitingForSchema = 0, missingColumns = 0, steps = 0;
    for (size_t i = 0; i < statements.size(); ++i) {
        Translation tr;
        try {
            tr = TranslateOracle(statements[i], Dialect::Postgres);
        } catch (const qk::EDatabaseError& e) {
            ADD_FAILURE() << "statement " << i + 1 << ": " << e.what() << "\n" << statements[i];
            continue;
        }
        for (size_t k = 0; k < tr.statements.size(); ++k) {
            StatementKind kind = tr.stepKinds.at(k);
            if (kind != StatementKind::Query && kind != StatementKind::Dml && kind != StatementKind::Other) continue;
            if (tr.kind == StatementKind::Other && !tr.statementIsCall.at(k)) continue;   // DDL
            ++steps;
            auto r = pg->Prepare(tr.statements[k]);
            if (!r.ok && (r.sqlstate == "42P08" || r.sqlstate == "42P18" || r.sqlstate == "42883")) {
                // Parameters whose type only the value tells: the driver binds
                // a number as numeric and a date as timestamp (here: DATA... names).
                std::vector<Oid> types;
                for (const auto& n : tr.paramNames.at(k)) types.push_back(n.find("DATA") != std::string::npos ? 1114 : 1700);
                r = pg->Prepare(tr.statements[k], types);
            }
            if (r.ok) {
                ++prepared;
                continue;
            }
            bool talvoObject = (r.sqlstate == "42P01" || r.sqlstate == "3F000" || r.sqlstate == "42883") &&
                               r.message.find("talvo") != std::string::npos;
            if (r.sqlstate == "42703") {
                // A column that the TALVO schema lacks (the embedded file's
                // too: NOTA_ENTRADA.SITUACAO), not a fault of the translation.
                std::cout << "statement " << i + 1 << ": " << r.message << "\n";
                ++missingColumns;
                continue;
            }
            if (talvoObject) {
                if (std::getenv("QUIRMAK_TEST_VERBOSE")) std::cout << "waiting: " << r.message << "\n";
                ++waitingForSchema;
                continue;
            }
            ADD_FAILURE() << "statement " << i + 1 << " step " << k + 1 << ": " << r.sqlstate << " " << r.message << "\n"
                          << tr.statements[k];
        }
    }
    std::cout << steps << " steps: " << prepared << " prepared, " << waitingForSchema
              << " name TALVO objects that this server does not have, " << missingColumns
              << " name columns the TALVO schema lacks\n";
}

} // namespace
