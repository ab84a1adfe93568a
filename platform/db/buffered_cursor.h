#pragma once
// A cursor over rows already read into memory: a statement's whole result
// read on one thread (a long list read on a worker thread) and handed to a
// dataset on another.
//
//   auto rows = ReadAllRows(connection.Query(sql, params));   // on the worker
//   ... later, the dataset opens on `rows` (TQuery::OpenRunner).
#include <deque>
#include <memory>
#include <vector>

#include "platform/db/connection.h"

namespace qk::db {

class BufferedCursor final : public Cursor {
public:
    const std::vector<ColumnInfo>& Columns() const override { return columns_; }
    bool Next() override {
        if (rows_.empty()) {
            current_.Clear();
            return false;
        }
        current_ = std::move(rows_.front());
        rows_.pop_front();
        return true;
    }
    Variant Value(size_t column) const override { return column < current_.size() ? current_.Value(column) : Variant(); }
    void KeepRow(RowValues& row) override { row = current_; }
    bool NextRow(RowValues& row) override {
        if (rows_.empty()) {
            current_.Clear();
            return false;
        }
        row = std::move(rows_.front());   // handed over, not copied
        rows_.pop_front();
        current_.Clear();
        return true;
    }

private:
    friend std::unique_ptr<Cursor> ReadAllRows(std::unique_ptr<Cursor> cursor);
    std::vector<ColumnInfo> columns_;
    // Rows as the driver handed them over: converted when read.
    std::deque<RowValues> rows_;
    RowValues current_;
};

// Reads every row of `cursor` and lets it go.
inline std::unique_ptr<Cursor> ReadAllRows(std::unique_ptr<Cursor> cursor) {
    auto out = std::make_unique<BufferedCursor>();
    out->columns_ = cursor->Columns();
    for (RowValues row; cursor->NextRow(row);)
        out->rows_.push_back(std::move(row));
    return out;
}

} // namespace qk::db
