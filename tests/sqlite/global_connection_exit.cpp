// A connection held by a global is destroyed at exit, after the static objects
// of the driver: closing it then must touch nothing already destroyed (run
// under AddressSanitizer to see it). Exits 0 when all went well.
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include "platform/db/sqlite/sqlite_connection.h"
#include "tests/support/test_dir.h"

namespace {

// Declared before the connection, so removed after it is closed.
qk::testing::TestDir g_dir("qk_global_connection");

std::unique_ptr<qk::db::sqlite::SqliteConnection> g_connection;

} // namespace

int main() {
    g_connection = qk::db::sqlite::SqliteConnection::Open(g_dir.File("global.db"));
    g_connection->ExecNative("CREATE TABLE T(X NUMBER)");
    g_connection->Execute("INSERT INTO T (X) VALUES (:x)", {{"x", qk::Variant(1)}});
    auto cur = g_connection->Query("SELECT X FROM T", {});
    return cur->Next() && cur->Value(0).AsInteger() == 1 ? 0 : 1;
}
