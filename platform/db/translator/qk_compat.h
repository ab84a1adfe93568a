#pragma once
// The server's compatibility schema `qk` (platform/db/postgres/qk_compat.sql):
// the functions and operators that the PostgreSQL back end's text calls where
// neither PostgreSQL nor orafce behaves as Oracle. Run it once in a database
// where orafce is created, before the TALVO schema steps; it can run again
// (everything is CREATE OR REPLACE).
#include <string>

namespace qk::db::translator {

const std::string& QkCompatSql();

} // namespace qk::db::translator
