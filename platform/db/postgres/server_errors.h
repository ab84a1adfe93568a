#pragma once
// The server's errors as the embedded driver writes them, so that the error
// dialog's friendly texts and the callers' checks apply whatever the database.
//
//   SQLSTATE               text
//   23505 unique           ORA-00001: unique constraint (TALVO_MAT.PK_UNIDADE_MEDIDA) violated
//   23502 not null         ORA-01400: cannot insert NULL into ("TALVO_MAT"."UNIDADE_MEDIDA"."DESCRICAO")
//                          (ORA-01407: cannot update (...) to NULL for an UPDATE)
//   23503 foreign key      ORA-02291: integrity constraint (S.FK) violated - parent key not found
//                          ORA-02292: integrity constraint (S.FK) violated - child record found
//   23514 check            ORA-02290: check constraint (S.CK) violated
//   22P02 in a number      ORA-01722: invalid number
//   22003 numeric field    ORA-01438: value larger than specified precision allowed for this column
//   22003 other overflow   ORA-01426: numeric overflow
//   22012                  ORA-01476: divisor is equal to zero
//   22007 date format      ORA-01861: literal does not match format string
//   22008 date range       ORA-01847: day of month must be between 1 and last day of month
//   21000                  ORA-01427: single-row subquery returns more than one row
//   42P01                  ORA-00942: table or view does not exist
//   42P07                  ORA-00955: name is already used by an existing object
//   42703                  ORA-00904: "T"."COLUMN": invalid identifier
//   42883 function         ORA-00904: "SCHEMA"."PACKAGE"."ROUTINE": invalid identifier
//   42883 operator         ORA-00932: inconsistent datatypes
//   42501                  ORA-01031: insufficient privileges (SET ROLE: ORA-01924: role 'R' not granted or does not exist)
//   25006                  ORA-16000: database open for read-only access (user text: ORA-14551)
//   55P03                  ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired
//   40P01                  ORA-00060: deadlock detected while waiting for resource
//   57014                  the user's cancel (Connection::Cancel): the system's sentence, technical
//                          text ORA-01013: user requested cancel of current operation; the time
//                          limit of user text: a Portuguese text saying so
//   a message "ORA-nnnnn: …" (the routines' RAISE) passes as it is.
// The classes that no friendly-text row explains read as the system's
// sentences of platform/db/error_texts.h, with the server's short text (and
// SQLSTATE) as technical detail: syntax (42601), too complex (54xxx), out of
// disk (53100) or memory (other 53xxx), I/O (58030), damaged data (XX001,
// XX002), what the database has not or cannot do now (42704 an undefined type
// or index, 3Bxxx a savepoint, other 25xxx the transaction's state, 0A000), connection (08xxx, 57P01…57P03 and a connection that libpq finds
// closed; the detail names the server without password). Schema and table
// names read as the system knows them: upper case, a session table
// pg_temp_N.talvo__talvo_session as TALVO.TALVO_SESSION. No text ever carries
// the statement, a value of a row or a password: only the server's primary
// message is read, never its detail, context or position. The SQLSTATE decides;
// the few names taken from a message (a column, a function) and the side of a
// foreign key are read from the server's English text (the cluster's
// lc_messages is C, as the cluster is made with locale C.UTF-8).
#include <string>

#include "platform/core/errors.h"

struct pg_result;
struct pg_conn;

namespace qk::db::postgres {

struct ServerError {
    std::string sqlstate;
    std::string message;      // primary message only
    std::string schema, table, column, constraint;
    bool connectionLost = false;
};

// From a failed result (res may be null when libpq produced none).
ServerError ErrorOf(const pg_result* res, const pg_conn* conn);

// What the driver knows about the failed work.
struct ErrorContext {
    std::string verb;           // INSERT, UPDATE, DELETE, … of the statement (upper case)
    std::string targetTable;    // its table, as the server names it (lower case, no schema)
    bool userText = false;      // a statement of QueryReadOnly
    bool setRole = false;
    std::string role;           // for SET ROLE
    bool cancelRequested = false;
    double timeLimitS = 0;      // a statement time limit was in force (user text)
    std::string address;        // the server, without password
};

struct OracleError {
    std::string text;           // what the user reads
    std::string technical;      // for a Portuguese sentence: the server's text, for support
    int code = 0;               // the ORA number (0 for most Portuguese sentences)
};
OracleError OracleErrorOf(const ServerError& error, const ErrorContext& context);

// The error to raise for it, and raising it.
EDatabaseError ErrorFor(const OracleError& error);
[[noreturn]] void ThrowServerError(const ServerError& error, const ErrorContext& context);

// The Portuguese sentence for a lost connection (also used when libpq reports
// the connection closed before any statement).
std::string LostConnectionText(const std::string& address, const std::string& technical);

// Helpers shared with the driver: the first word (upper case) and the target
// table (lower case, without schema) of a statement text.
std::string VerbOf(const std::string& sql);
std::string TargetTableOf(const std::string& sql);

} // namespace qk::db::postgres
