#pragma once
// The Oracle built-in functions that SQLite lacks or computes differently,
// registered on every connection of the driver.
#include <string>

struct sqlite3;

namespace qk::db::sqlite {

void RegisterOracleFunctions(sqlite3* db);

// Exposed for the tests and for embedded_db's routines.
// TO_CHAR(date, fmt): Oracle date format elements (DD, MM, YYYY, HH24, MI, SS, MON, ...).
std::string OracleFormatDate(double dayCount, const std::string& format, bool portuguese);
// TO_CHAR(number): the server's canonical text (integers plain, ".5" for 0.5).
std::string OracleNumberText(double value);
// Upper/lower case of UTF-8 text including accented letters.
std::string OracleUpper(const std::string& utf8);
std::string OracleLower(const std::string& utf8);

} // namespace qk::db::sqlite
