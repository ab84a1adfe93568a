// A connection held by a global is destroyed at exit, after the static objects
// of the driver: closing it then must touch nothing already destroyed (run
// under AddressSanitizer to see it). Exits 0 when all went well.
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include "platform/db/sqlite/sqlite_connection.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDir = fs::temp_directory_path() / ("qk_global_connection_" + std::to_string(::getpid()));

// Declared before the connection, so destroyed after it.
struct RemoveFilesAtExit {
    ~RemoveFilesAtExit() {
        std::error_code ec;
        fs::remove_all(kDir, ec);
    }
} g_removeFiles;

std::unique_ptr<qk::db::SqliteConnection> g_connection;

} // namespace

int main() {
    fs::remove_all(kDir);
    fs::create_directories(kDir);
    g_connection = qk::db::SqliteConnection::Open((kDir / "global.db").string());
    g_connection->ExecNative("CREATE TABLE T(X NUMBER)");
    g_connection->Execute("INSERT INTO T (X) VALUES (:x)", {{"x", qk::Variant(1)}});
    auto cur = g_connection->Query("SELECT X FROM T", {});
    return cur->Next() && cur->Value(0).AsInteger() == 1 ? 0 : 1;
}
