#pragma once
// The cursor of a statement that returns no rows (a block or DML opened as a query).
#include <vector>

#include "platform/db/connection.h"

namespace qk::db {

class EmptyCursor final : public Cursor {
public:
    const std::vector<ColumnInfo>& Columns() const override { return cols_; }
    bool Next() override { return false; }
    Variant Value(size_t) const override { return Variant(); }

private:
    std::vector<ColumnInfo> cols_;
};

} // namespace qk::db
