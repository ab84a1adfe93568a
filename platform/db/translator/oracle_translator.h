#pragma once
// Oracle-dialect statement text → the text a driver runs: SQLite for the
// embedded file, PostgreSQL (with orafce and the `qk` schema) for the server.
//
// One front end reads the Oracle text once: tokens and the tree of
// parentheses (tree.h), names (schemas, routines, sequences, SYSDATE, USER,
// ''), query structure ((+) joins, ROWNUM, FOR UPDATE, aliases, DELETE/UPDATE
// forms), operators (|| and /), anonymous blocks cut into steps, and the
// functions that user text may call. A back end per dialect says how each of
// those is written (sqlite_backend.cpp, postgres_backend.cpp).
//
//   Translation t = TranslateOracle("SELECT NVL(A, 0) FROM TALVO_MAT.MATERIAL", Dialect::Postgres);
//   // t.statements[0] == "SELECT coalesce(A, 0) FROM talvo_mat.material MATERIAL"
//
// See sqlite_connection.h for the SQLite naming conventions and
// postgres_backend.h for the server's.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace qk::db::translator {

// Process-wide list of Oracle server routines that exist as functions of the
// database (SQLite functions, or PL/pgSQL functions on the server).
class RoutineRegistry {
public:
    // Oracle name, e.g. "TALVO.PKG_TALVO.GET_EMPRESA" (any case).
    // `changesState`: the routine changes the session or the data, so a
    // user's text (TranslateOptions::userText) that names it is refused.
    static void Register(const std::string& oracleName, bool changesState = false);
    static bool IsRegistered(const std::string& oracleName);
    static bool ChangesState(const std::string& oracleName);
    // "TALVO.PKG_TALVO.GET_EMPRESA" → "TALVO__PKG_TALVO__GET_EMPRESA" (SQLite).
    static std::string SqlFunctionName(const std::string& oracleName);
    // "TALVO.PKG_TALVO.GET_EMPRESA" → "talvo.pkg_talvo__get_empresa": schema
    // A, package B, routine C is the server function A.B__C; A.F stays A.F.
    static std::string ServerFunctionName(const std::string& oracleName);
    static std::vector<std::string> All();
    static void Clear();   // tests
};

// Process-wide list of the tables that each connection has a private copy of
// (Oracle's global temporary tables: the hand-over rows, the accounting
// inconsistencies). On the server they are temporary tables named
// pg_temp.<schema>__<table>.
class SessionTableRegistry {
public:
    static void Register(const std::string& oracleName);   // "TALVO.TALVO_SESSION"
    static bool IsRegistered(const std::string& oracleName);
    // "TALVO.TALVO_SESSION" → "pg_temp.talvo__talvo_session".
    static std::string ServerTableName(const std::string& oracleName);
    static std::vector<std::string> All();
    static void Clear();   // tests
};

// True for TALVO, TALVO_MAT, ... and any TALVO_[A-Z]+ (any case).
bool IsKnownSchema(const std::string& identifier);

enum class Dialect { Sqlite, Postgres };

enum class StatementKind {
    Query,          // SELECT / WITH: statements has one entry
    Dml,            // INSERT / UPDATE / DELETE / MERGE
    Block,          // anonymous PL/SQL block: statements run in order
    SetRole,        // role holds the role name (server: statements[0] is its SET ROLE)
    LockTable,      // lockTable holds the table (server: statements[0] is the LOCK TABLE)
    CreateSequence, // sequence* fields hold the definition (server: statements[0] is the DDL)
    DropSequence,
    Commit,
    Rollback,
    Other           // DDL and anything else: statements has one entry
};

struct Translation {
    StatementKind kind = StatementKind::Other;
    std::vector<std::string> statements;     // driver texts, in order
    std::vector<bool> statementIsCall;       // per statement: a procedure call (not DML)
    // Per statement of a block: Query/Dml (SQL), Other (procedure call),
    // LockTable (the entry is the table; on the server the whole LOCK TABLE),
    // Commit or Rollback (the entry is empty).
    std::vector<StatementKind> stepKinds;
    // Server only: per statement, the Oracle name (upper case, no colon) of
    // each positional parameter: $k is paramNames[i][k - 1]. SQLite keeps :NAME
    // in the text and leaves this empty.
    std::vector<std::vector<std::string>> paramNames;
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

struct TranslateOptions {
    // Text a user typed (a filter criterion, run through QueryReadOnly): it
    // may call only the Oracle functions of the allow-list (user_text.h) and
    // the server routines of RoutineRegistry; anything else is refused.
    bool userText = false;
};

// Translates one Oracle text for SQLite. Throws qk::EDatabaseError for texts it
// cannot read (unbalanced parentheses, unterminated quotes, ...), with a
// Portuguese message that says what to do and the technical detail after it.
Translation TranslateOracle(const std::string& oracleSql);
Translation TranslateOracle(const std::string& oracleSql, Dialect dialect, const TranslateOptions& options = {});

} // namespace qk::db::translator
