#pragma once
// The SQL connection under the dataset layer: one database spoken to in the
// Oracle dialect, whatever the driver behind it (the embedded SQLite file of
// platform/db/sqlite, or a server). Every statement text is translated once
// (cached) and then prepared and run.
//
// Nothing above platform/db asks which driver it speaks to: what only one
// driver has (an sqlite3 handle, the database's files) lives on that driver's
// own class (SqliteConnection, reached with AsSqlite where a caller really
// needs the file). To say which database a connection is on, use Describe();
// to open another connection to the same database, open it from the same
// connection parameters (OpenConnection).
//
// The host's "database handle" is a pointer to one of these; the libraries
// adopt it and never close it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/row_values.h"

namespace qk::db {

// What a statement opened from a user's text raises when it would change
// anything (see Connection::QueryReadOnly).
inline constexpr const char* kReadOnlyRefusal = "ORA-14551: cannot perform a DML operation inside a query";

// Per-connection session state: what Oracle keeps per session (company,
// user, role, rights, language parameters) plus free-form package variables.
struct SessionState {
    std::string user = "TALVO";          // USER
    std::string role;                    // role enabled by SET ROLE
    double company = 0;                  // PKG_TALVO company (0 = none)
    std::map<std::string, std::string> vars;   // other package state, by upper-case name
};

// Column description of a result set. declType is the column's declared type
// in the schema ("VARCHAR2(60)", "NUMBER(10,2)", "DATE", "CLOB", "BLOB") or
// empty for an expression.
struct ColumnInfo {
    std::string name;       // result name as Oracle gives it (unquoted names upper-case)
    std::string declType;
};

// Named parameter values; names compare without regard to case.
struct ParamValue {
    std::string name;       // without the colon
    Variant value;
    bool isDateTime = false; // bind as a day count (REAL)
    // A number, NULL or not: the server binds it as a number, so that its place
    // in the statement does not decide its type (DECODE(:p, NULL, 0, :p), one
    // parameter written into a number and a text column).
    bool isNumber = false;
};
using ParamValues = std::vector<ParamValue>;

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual const std::vector<ColumnInfo>& Columns() const = 0;
    virtual bool Next() = 0;                       // false at the end
    virtual Variant Value(size_t column) const = 0; // of the current row

    // The current row's values into `row`, in the form the driver keeps them
    // (see row_values.h): nothing is converted until it is read. A driver
    // that has no such form gives Variants.
    virtual void KeepRow(RowValues& row)
    {
        std::vector<Variant> values;
        const size_t n = Columns().size();
        values.reserve(n);
        for (size_t i = 0; i < n; ++i)
            values.push_back(Value(i));
        row = std::move(values);
    }
    // Next and KeepRow in one step; false at the end (`row` then unchanged).
    // A cursor may hand the row over rather than copy it: read it from `row`.
    virtual bool NextRow(RowValues& row)
    {
        if (!Next())
            return false;
        KeepRow(row);
        return true;
    }
};

class Connection {
public:
    virtual ~Connection() = default;

    // Runs a SELECT (Oracle dialect) and returns a forward cursor over its rows.
    virtual std::unique_ptr<Cursor> Query(const std::string& oracleSql, const ParamValues& params) = 0;
    // As Query, for a statement that carries text a user typed (a filter
    // criterion): refused unless it is one statement that only reads, and
    // while its rows are read every routine that would change the session or
    // the data (company, programme, sequences, writes) raises instead.
    virtual std::unique_ptr<Cursor> QueryReadOnly(const std::string& oracleSql, const ParamValues& params) = 0;
    // Runs anything else (DML, DDL, anonymous PL/SQL block, SET ROLE, LOCK TABLE);
    // returns the rows affected (for a block: by its last DML statement).
    virtual int64_t Execute(const std::string& oracleSql, const ParamValues& params) = 0;

    // Transactions. Outside a transaction every statement commits at once.
    virtual bool InTransaction() const = 0;
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual void Savepoint(const std::string& name) = 0;
    virtual void ReleaseSavepoint(const std::string& name) = 0;
    virtual void RollbackToSavepoint(const std::string& name) = 0;

    virtual SessionState& Session() = 0;
    // Server clock: local clock plus an offset in days (tests set it).
    virtual TDateTime ServerNow() const = 0;
    virtual void SetServerClockOffset(double days) = 0;

    // Which database this is, for messages and titles: the file's path, or the
    // server's address without its password.
    virtual std::string Describe() const = 0;
    // How many statement texts were translated (not found in the cache).
    virtual uint64_t TranslationCount() const = 0;

    // Stops the statement running now on this connection (a statement, or
    // reading a cursor's rows), which then fails with kCancelledText
    // (ORA-01013) and the user's text of platform/db/error_texts.h. Does
    // nothing when no statement runs. Callable from any thread at any time;
    // everything else a connection does is for one thread at a time (a long
    // statement may run on a worker thread while the screens' thread waits).
    virtual void Cancel() = 0;

    // Whether the connection is gone for good (a server that went away or
    // ended this session): every call fails with the same Portuguese text,
    // and nothing reconnects behind the caller's back, since a new session
    // would not have this one's company, role and hand-over rows. Only the
    // caller can open a new connection and set it up again. Never for a file.
    virtual bool Lost() const { return false; }
};

// Opens a connection from connection parameters (the BDE-style NAME=value
// list: "SERVER NAME" is the database file, "USER NAME" the user, …).
// embedded_db installs the factory that knows the TALVO schema.
using ConnectionFactory =
    std::function<std::unique_ptr<Connection>(const std::vector<std::string>& params, const std::string& password)>;
void SetConnectionFactory(ConnectionFactory factory);
std::unique_ptr<Connection> OpenConnection(const std::vector<std::string>& params, const std::string& password);

} // namespace qk::db
