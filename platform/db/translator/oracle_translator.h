#pragma once
// Oracle-dialect statement text → SQLite statement text(s).
// See sqlite_connection.h for the naming conventions it applies.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace qk::db {

// Process-wide list of Oracle server routines that exist as SQLite functions.
class RoutineRegistry {
public:
    // Oracle name, e.g. "TALVO.PKG_TALVO.GET_EMPRESA" (any case).
    static void Register(const std::string& oracleName);
    static bool IsRegistered(const std::string& oracleName);
    // "TALVO.PKG_TALVO.GET_EMPRESA" → "TALVO__PKG_TALVO__GET_EMPRESA".
    static std::string SqlFunctionName(const std::string& oracleName);
    static std::vector<std::string> All();
    static void Clear();   // tests
};

// True for TALVO, TALVO_MAT, ... and any TALVO_[A-Z]+ (any case).
bool IsKnownSchema(const std::string& identifier);

enum class StatementKind {
    Query,          // SELECT / WITH: statements has one entry
    Dml,            // INSERT / UPDATE / DELETE / MERGE
    Block,          // anonymous PL/SQL block: statements run in order
    SetRole,        // nothing to run; role holds the role name
    LockTable,      // nothing to run; lockTable holds the (translated) table
    CreateSequence, // nothing to run; sequence* fields hold the definition
    DropSequence,
    Commit,
    Rollback,
    Other           // DDL and anything else: statements has one entry
};

struct Translation {
    StatementKind kind = StatementKind::Other;
    std::vector<std::string> statements;     // SQLite texts, in order
    std::vector<bool> statementIsCall;       // per statement: a procedure call (not DML)
    // Per statement of a block: Query/Dml (SQL), Other (procedure call),
    // LockTable (the entry is the table), Commit or Rollback (the entry is empty).
    std::vector<StatementKind> stepKinds;
    std::string role;                        // SET ROLE
    std::string lockTable;                   // LOCK TABLE
    std::string sequenceName;                // CREATE/DROP SEQUENCE (Oracle name, upper case)
    int64_t sequenceStart = 1;
    int64_t sequenceIncrement = 1;
    std::set<std::string> quotedNames;       // double-quoted identifiers (kept case in results)
    // Per result column of a query (by position, as far as it is known): a
    // date-valued expression, or TRUNC/ROUND/MAX/MIN/NVL of a column whose
    // declared type tells (table as translated, column), so that the driver
    // reads it as a date the way the server describes it.
    struct ResultHint {
        bool date = false;
        std::string table, column;
    };
    std::vector<ResultHint> resultHints;
};

// Translates one Oracle text. Throws qk::EDatabaseError for texts it cannot read
// (unbalanced parentheses, unterminated quotes).
Translation TranslateOracle(const std::string& oracleSql);

} // namespace qk::db
