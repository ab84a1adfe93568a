// A typed selection criterion, as the filter dialog runs it: inside one SELECT
// around the list's statement, translated and prepared by SQLite (never run).
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/errors.h"
#include "platform/db/sqlite/oracle_functions.h"
#include "platform/db/translator/oracle_translator.h"

namespace {

// One in-memory database serves all inputs, opened on the first call. The table has to exist
// because SQLite resolves table and column names while preparing.
sqlite3* Db() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        qk::db::sqlite::RegisterOracleFunctions(d);
        sqlite3_exec(d,
                     "CREATE TABLE MATERIAL (CODIGO NUMBER, DESCRICAO VARCHAR2(60), PRECO NUMBER(12,2),"
                     " DATA_CADASTRO DATE, ATIVO CHAR(1))",
                     nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string criterio(reinterpret_cast<const char*>(data), size);
    // The input PRECO > 10 ends the statement as X where (PRECO > 10) and 1 = 0. X exposes just
    // the four selected columns, so ATIVO is out of the criterion's reach.
    const std::string sql = "SELECT * FROM ( SELECT M.CODIGO, M.DESCRICAO, M.PRECO, M.DATA_CADASTRO FROM MATERIAL M"
                            " WHERE M.ATIVO = 'S'\n) X where (" + criterio + ") and 1 = 0";
    try {
        qk::db::translator::Translation t = qk::db::translator::TranslateOracle(sql);
        for (const auto& s : t.statements) {
            sqlite3_stmt* st = nullptr;
            // The result code is ignored because SQL that SQLite refuses is an ordinary outcome;
            // st is then null, and finalizing null does nothing.
            sqlite3_prepare_v2(Db(), s.c_str(), int(s.size()), &st, nullptr);
            sqlite3_finalize(st);
        }
    } catch (const qk::EDatabaseError&) {
    }
    return 0;
}
