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
            current_.clear();
            return false;
        }
        current_ = std::move(rows_.front());
        rows_.pop_front();
        return true;
    }
    Variant Value(size_t column) const override { return column < current_.size() ? current_[column] : Variant(); }

private:
    friend std::unique_ptr<Cursor> ReadAllRows(std::unique_ptr<Cursor> cursor);
    std::vector<ColumnInfo> columns_;
    std::deque<std::vector<Variant>> rows_;
    std::vector<Variant> current_;
};

// Reads every row of `cursor` and lets it go.
inline std::unique_ptr<Cursor> ReadAllRows(std::unique_ptr<Cursor> cursor) {
    auto out = std::make_unique<BufferedCursor>();
    out->columns_ = cursor->Columns();
    while (cursor->Next()) {
        std::vector<Variant> row;
        row.reserve(out->columns_.size());
        for (size_t c = 0; c < out->columns_.size(); ++c) row.push_back(cursor->Value(c));
        out->rows_.push_back(std::move(row));
    }
    return out;
}

} // namespace qk::db
