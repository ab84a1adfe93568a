#pragma once
// The values of one row of a result, kept in the form the driver read them
// and turned into a Variant only when somebody reads them.
//
// A driver hands a row over in one of two forms: packed (RawRow: each
// column's number or bytes copied once, as the embedded file's cursor must
// before it steps on) or as a place in a batch that it keeps (RowBatch: a
// server's result, shared by the rows read from it). A dataset keeps its rows
// so; editing a row turns it into Variants once, and from then on it holds
// Variants.
//
//   RowValues row;
//   while (cursor->NextRow(row)) {
//       const ValueView v = row.View(0);       // seen where it is kept
//       if (v.kind == ValueView::Kind::Number) sum += v.number;
//       Variant nome = row.Value(1);           // converted now
//   }
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "platform/core/variant.h"

namespace qk::db {

// A value where its row keeps it, seen without copying it: valid while the
// row stays as it is. Other: what only a Variant carries (a blob, a
// whole-number or boolean Variant, a value the driver has still to decode):
// read it with Value.
struct ValueView {
    enum class Kind : uint8_t { Null, Number, DateTime, Text, Other };
    Kind kind = Kind::Null;
    double number = 0;        // Number, DateTime
    std::string_view text;    // Text

    static ValueView Of(const Variant& v);
};

// Rows that a driver keeps as it received them (a server's batch): the rows
// of a dataset point into it, and a value is converted when it is read.
// Never changes once handed over, so rows on several threads may share it.
class RowBatch {
public:
    virtual ~RowBatch() = default;
    virtual size_t ColumnCount() const = 0;
    virtual ValueView View(size_t row, size_t column) const = 0;
    virtual Variant Value(size_t row, size_t column) const = 0;
};

// Each column's value copied once from the driver and packed: a number or a
// date as its day count, text and bytes in one buffer. Empty text and bytes
// are null, as the drivers read them.
class RawRow {
public:
    // Empties the row, keeping the room it took for the next one.
    void Clear()
    {
        used_ = 0;
        bytes_.clear();
    }
    void Reserve(size_t columns)
    {
        if (cells_.size() < columns)
            cells_.resize(columns);
    }
    void AddNull() { Add(Cell{Kind::Null, 0, {0}}); }
    void AddNumber(double d) { Add(Cell{Kind::Number, 0, {d}}); }
    void AddDateTime(double d) { Add(Cell{Kind::DateTime, 0, {d}}); }
    void AddText(const char* p, size_t n) { AddBytes(Kind::Text, p, n); }
    void AddBlob(const char* p, size_t n) { AddBytes(Kind::Blob, p, n); }

    size_t size() const { return used_; }
    ValueView View(size_t column) const;
    Variant Value(size_t column) const;

private:
    enum class Kind : uint8_t { Null, Number, DateTime, Text, Blob };
    struct Cell {
        Kind kind;
        uint32_t size;
        union {
            double number;
            size_t offset;
        };
    };
    void Add(const Cell& c)
    {
        if (used_ < cells_.size())
            cells_[used_] = c;
        else
            cells_.push_back(c);
        ++used_;
    }
    void AddBytes(Kind kind, const char* p, size_t n);
    std::string_view Bytes(const Cell& c) const { return std::string_view(bytes_.data() + c.offset, c.size); }
    const Cell& At(size_t column) const
    {
        if (column >= used_)
            throw std::out_of_range("RawRow: column " + std::to_string(column));
        return cells_[column];
    }

    std::vector<Cell> cells_;   // the first used_ are the row's
    size_t used_ = 0;
    std::string bytes_;
};

// One row of a dataset: Variants, a packed row or a place in a batch.
class RowValues {
public:
    RowValues() = default;
    RowValues(std::vector<Variant> values) : values_(std::move(values)) {}
    RowValues(const RowValues&) = default;
    RowValues& operator=(const RowValues&) = default;
    // What is moved from is left empty.
    RowValues(RowValues&& o) noexcept { *this = std::move(o); }
    RowValues& operator=(RowValues&& o) noexcept
    {
        if (this != &o) {
            form_ = o.form_;
            values_ = std::move(o.values_);
            packed_ = std::move(o.packed_);
            batch_ = std::move(o.batch_);
            batchRow_ = o.batchRow_;
            o.form_ = Form::Variants;
            o.values_.clear();
            o.packed_.Clear();
            o.batch_.reset();
        }
        return *this;
    }

    size_t size() const;
    bool empty() const { return size() == 0; }
    // Raise std::out_of_range for a column that the row does not have.
    ValueView View(size_t column) const;
    Variant Value(size_t column) const;
    // Every value as a Variant.
    std::vector<Variant> ToVector() const;

    RowValues& operator=(std::vector<Variant> values);
    // Forgets the values (keeping the room they took, for the next row).
    void Clear();
    // Makes the row a packed one, emptied, for the driver to fill.
    RawRow& Packed();
    // Makes the row a place in `batch`.
    void PointTo(std::shared_ptr<const RowBatch> batch, size_t row);

private:
    enum class Form : uint8_t { Variants, Packed, Batch };
    void Check(size_t column) const;

    Form form_ = Form::Variants;
    std::vector<Variant> values_;
    RawRow packed_;
    std::shared_ptr<const RowBatch> batch_;
    size_t batchRow_ = 0;
};

// ---------------------------------------------------------------- inline definitions

inline ValueView ValueView::Of(const Variant& v)
{
    ValueView out;
    switch (v.type()) {
    case Variant::Type::Null: break;
    case Variant::Type::Float:
        out.kind = Kind::Number;
        out.number = v.AsFloat();
        break;
    case Variant::Type::DateTime:
        out.kind = Kind::DateTime;
        out.number = v.AsFloat();
        break;
    case Variant::Type::Text:
        out.kind = Kind::Text;
        out.text = *v.AsText();
        break;
    default: out.kind = Kind::Other; break;
    }
    return out;
}

// ---------------------------------------------------------------- RawRow

inline void RawRow::AddBytes(Kind kind, const char* p, size_t n)
{
    if (n == 0) {
        AddNull();
        return;
    }
    Cell c{kind, uint32_t(n), {0}};
    c.offset = bytes_.size();
    bytes_.append(p, n);
    Add(c);
}

inline ValueView RawRow::View(size_t column) const
{
    const Cell& c = At(column);
    ValueView out;
    switch (c.kind) {
    case Kind::Null: break;
    case Kind::Number:
        out.kind = ValueView::Kind::Number;
        out.number = c.number;
        break;
    case Kind::DateTime:
        out.kind = ValueView::Kind::DateTime;
        out.number = c.number;
        break;
    case Kind::Text:
        out.kind = ValueView::Kind::Text;
        out.text = Bytes(c);
        break;
    case Kind::Blob: out.kind = ValueView::Kind::Other; break;
    }
    return out;
}

inline Variant RawRow::Value(size_t column) const
{
    const Cell& c = At(column);
    switch (c.kind) {
    case Kind::Null: return Variant();
    case Kind::Number: return Variant(c.number);
    case Kind::DateTime: return Variant::FromDateTime(c.number);
    case Kind::Text: return Variant(std::string(Bytes(c)));
    case Kind::Blob: return Variant(Blob{std::string(Bytes(c))});
    }
    return Variant();
}

// ---------------------------------------------------------------- RowValues

inline size_t RowValues::size() const
{
    switch (form_) {
    case Form::Variants: return values_.size();
    case Form::Packed: return packed_.size();
    case Form::Batch: return batch_->ColumnCount();
    }
    return 0;
}

inline void RowValues::Check(size_t column) const
{
    if (column >= size())
        throw std::out_of_range("RowValues: column " + std::to_string(column));
}

inline ValueView RowValues::View(size_t column) const
{
    switch (form_) {
    case Form::Variants: return ValueView::Of(values_.at(column));
    case Form::Packed: return packed_.View(column);
    case Form::Batch: Check(column); return batch_->View(batchRow_, column);
    }
    return {};
}

inline Variant RowValues::Value(size_t column) const
{
    switch (form_) {
    case Form::Variants: return values_.at(column);
    case Form::Packed: return packed_.Value(column);
    case Form::Batch: Check(column); return batch_->Value(batchRow_, column);
    }
    return {};
}

inline std::vector<Variant> RowValues::ToVector() const
{
    if (form_ == Form::Variants)
        return values_;
    std::vector<Variant> out;
    const size_t n = size();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(Value(i));
    return out;
}

inline RowValues& RowValues::operator=(std::vector<Variant> values)
{
    values_ = std::move(values);
    form_ = Form::Variants;
    packed_.Clear();
    batch_.reset();
    return *this;
}

inline void RowValues::Clear()
{
    values_.clear();
    packed_.Clear();
    batch_.reset();
    form_ = Form::Variants;
}

inline RawRow& RowValues::Packed()
{
    values_.clear();
    batch_.reset();
    packed_.Clear();
    form_ = Form::Packed;
    return packed_;
}

inline void RowValues::PointTo(std::shared_ptr<const RowBatch> batch, size_t row)
{
    values_.clear();
    packed_.Clear();
    batch_ = std::move(batch);
    batchRow_ = row;
    form_ = Form::Batch;
}

} // namespace qk::db
