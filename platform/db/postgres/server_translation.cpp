/*
 * Translates one Oracle statement for PostgreSQL, passing on the user-text flag, and copies its
 * parameter names beside the translation.
 */
#include "platform/db/postgres/server_translation.h"

namespace qk::db {

ServerTranslation TranslateForServer(const std::string& oracleSql, bool userText) {
    TranslateOptions options;
    options.userText = userText;
    ServerTranslation st;
    st.tr = TranslateOracle(oracleSql, Dialect::Postgres, options);
    st.paramNames = st.tr.paramNames;
    return st;
}

} // namespace qk::db
