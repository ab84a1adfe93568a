#pragma once
// A query's rows read whole, each value as the connection gives it.
#include <string>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/connection.h"

namespace qk::testing {

using Row = std::vector<Variant>;

inline std::vector<Row> Rows(db::Connection& c, const std::string& sql, const db::ParamValues& p = {}) {
    auto cur = c.Query(sql, p);
    std::vector<Row> out;
    while (cur->Next()) {
        Row r;
        for (size_t i = 0; i < cur->Columns().size(); ++i) r.push_back(cur->Value(i));
        out.push_back(std::move(r));
    }
    return out;
}

// The first value of the first row; Null when there is none.
inline Variant Scalar(db::Connection& c, const std::string& sql, const db::ParamValues& p = {}) {
    auto rows = Rows(c, sql, p);
    if (rows.empty() || rows[0].empty()) return Variant();
    return rows[0][0];
}

} // namespace qk::testing
