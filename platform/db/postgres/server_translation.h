#pragma once
// The driver's one door to the translator: Oracle text → what the server runs.
//
// statements[i] is PostgreSQL text with positional parameters $1…$n, and
// paramNames[i][k-1] the Oracle name (upper case, no colon) bound to $k.
#include <string>
#include <vector>

#include "platform/db/translator/oracle_translator.h"

namespace qk::db {

struct ServerTranslation {
    Translation tr;
    std::vector<std::vector<std::string>> paramNames;   // per statement
};

// userText: a user's criterion (QueryReadOnly), which may call only the
// functions the translator allows there.
ServerTranslation TranslateForServer(const std::string& oracleSql, bool userText);

} // namespace qk::db
