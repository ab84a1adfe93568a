#pragma once
// The driver's one door to the translator: Oracle text → what the server runs
// (the translator's PostgreSQL back end). statements[i] is PostgreSQL text
// with positional parameters $1…$n, and paramNames[i][k-1] the Oracle name
// (upper case, no colon) bound to $k.
#include <string>

#include "platform/db/translator/oracle_translator.h"

namespace qk::db::postgres {

// userText: a user's criterion (QueryReadOnly), which may call only the
// functions the translator allows there.
inline translator::Translation TranslateForServer(const std::string& oracleSql, bool userText) {
    translator::TranslateOptions options;
    options.userText = userText;
    return translator::TranslateOracle(oracleSql, translator::Dialect::Postgres, options);
}

} // namespace qk::db::postgres
