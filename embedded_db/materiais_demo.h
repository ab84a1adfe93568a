#pragma once
// Generated demo materials: many rows to page through and to measure the
// catalogue list on. Codes follow the highest material code below the
// services' range; one in ten is blocked; families and groups alternate
// among those the demo user maintains.
//
//   InsereMateriaisDemo(*conn, 100000);
#include <cstdint>
#include <functional>
#include <string>

namespace qk::db {
class Connection;
}

namespace qk::embedded_db {

// Adds `quantidade` materials in one transaction; returns the first new code.
// `progresso` is told how many are written, in Portuguese, after each batch.
int64_t InsereMateriaisDemo(db::Connection& c, int64_t quantidade,
                            const std::function<void(const std::string&)>& progresso = {});

} // namespace qk::embedded_db
