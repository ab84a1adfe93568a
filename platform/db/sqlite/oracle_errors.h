#pragma once
// The server's error texts for SQLite's errors, and the column rules that the
// server keeps and SQLite does not (declared sizes and precisions).
//
// Errors read as the server writes them, naming SCHEMA.TABLE as the system
// knows it (the SQLite table TALVO_MAT__UNIDADE_MEDIDA is
// TALVO_MAT.UNIDADE_MEDIDA), so that the friendly texts of the error dialog
// apply whatever the path:
//   UNIQUE constraint failed        ORA-00001: unique constraint (TALVO_MAT.PK_UNIDADE_MEDIDA) violated
//   NOT NULL constraint failed      ORA-01400: cannot insert NULL into ("TALVO_MAT"."UNIDADE_MEDIDA"."DESCRICAO")
//                                   (ORA-01407: cannot update (...) to NULL for an UPDATE)
//   FOREIGN KEY constraint failed   ORA-02291 ... parent key not found / ORA-02292 ... child record found
//   CHECK constraint failed         ORA-02290: check constraint (OWNER.NAME) violated
//   no such table                   ORA-00942: table or view does not exist
//   no such column / function       ORA-00904: "COLUMN": invalid identifier
//   attempt to write a readonly db  ORA-16000: database open for read-only access
// Constraints keep no names in SQLite: a primary key is PK_<TABLE>, a foreign
// key FK_<TABLE>_<PARENT> (with _2, _3 ... for further keys to the same
// parent), a unique column constraint UK_<TABLE> (_2 ...); a unique index
// keeps its own name. A text that already is the server's (ORA-nnnnn) passes
// unchanged.
//
// Column rules: InstallColumnRules writes, for every table of the main and side
// files, triggers that refuse a text longer (in characters) than its
// VARCHAR2(n)/CHAR(n) column (ORA-12899), a number beyond its NUMBER(p,s)
// column (ORA-01438) and, in any number column (NUMBER, NUMBER(p,s), INTEGER
// ...), a text that does not read as a number (ORA-01722; '123' reads as one
// and is kept as the number), on insert and on update. They are made from the declared
// types, so calling it after any schema change covers the new tables too.
// Every SqliteConnection has the triggers' functions; another program that
// writes such a table needs RegisterColumnRuleFunctions (reading needs nothing).
#include <string>
#include <vector>

#include "platform/core/errors.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qk::db::sqlite {

class SqliteConnection;

// The server's text for the error that `db` reports now. `statement` is the
// statement that failed (nullptr when none); a failed foreign key is found by
// running it again, under a savepoint that is rolled back, with the keys
// checked at its end.
std::string OracleErrorText(sqlite3* db, sqlite3_stmt* statement);

// The SQLite code (extended) of the error that `db` reports now, as the user
// meets it: a routine whose own statement failed hands its caller only
// SQLite's text for it, under the plain SQLITE_ERROR, and the text tells the
// code again; a write that found no room on the disk is SQLITE_FULL whatever
// step of SQLite's met it (the shared-memory index of a log reports it as an
// I/O error).
int SqliteErrorCode(sqlite3* db);

// The error to raise for the error that `db` reports now (`rc` alone when
// there is no handle, as when a file cannot be opened): the server's text, or
// the user's text for the kinds above. The error code is SQLite's extended one.
EDatabaseError SqliteError(sqlite3* db, int rc, sqlite3_stmt* statement = nullptr);

// Owner and table of an SQLite table name (TALVO_MAT__UNIDADE_MEDIDA →
// TALVO_MAT, UNIDADE_MEDIDA; a name without owner belongs to TALVO).
struct OracleTableName {
    std::string owner;
    std::string table;
};
OracleTableName OracleNameOf(const std::string& sqliteTable);

// The constraints of a table (SQLite name, in any attached file) with the
// names that the errors above give them: kind 'P' primary key, 'U' unique,
// 'F' foreign key (with the parent's SQLite name, its columns and the delete
// rule as SQLite writes it: "NO ACTION", "CASCADE", ...), 'C' check (one per
// CHECK of the table's text). Each kind in the order the errors number them.
struct OracleConstraint {
    char kind = 0;
    std::string name;
    std::vector<std::string> columns;
    std::string parent;
    std::vector<std::string> parentColumns;
    std::string onDelete;
};
std::vector<OracleConstraint> OracleConstraintsOf(sqlite3* db, const std::string& sqliteTable);

// Registers the functions that the column triggers call.
void RegisterColumnRuleFunctions(sqlite3* db);

// (Re)writes the column triggers of every table of main and side.
void InstallColumnRules(SqliteConnection& connection);

} // namespace qk::db::sqlite
