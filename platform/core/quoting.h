#pragma once
// Text in quotes, by what the quotes are for: a value in an SQL statement, a
// name in an SQL statement, or a value that a message names.
//
//   SqlLiteral("D'Ávila")        // 'D''Ávila'
//   SqlIdentifier("Preço \"R$\"") // "Preço ""R$"""
//   Quoted("/dados/talvo.db")    // "/dados/talvo.db"   (as it is: for people, not for SQL)
//
// The SQL forms are the same in Oracle's dialect, SQLite and PostgreSQL: the
// quote character doubled inside. A statement text ends at a NUL byte for
// both drivers, so a NUL inside is dropped rather than let it cut the
// statement short.
#include <string>
#include <string_view>

namespace qk {

// A text as an SQL string literal: in single quotes, single quotes doubled.
std::string SqlLiteral(std::string_view text);
// A name as an SQL quoted identifier: in double quotes, double quotes doubled
// (letter case kept as written).
std::string SqlIdentifier(std::string_view name);
// A value as a message quotes it: in double quotes, nothing changed inside.
std::string Quoted(std::string_view text);

} // namespace qk
