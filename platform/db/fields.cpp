/*
 * Turns what the dataset keeps for a column into the typed value, number or text that a caller
 * asks a field for. Reads go to the dataset by the field's index and then through the class's
 * Convert; some getters first look at a view of the record and skip the conversion when the stored
 * kind already answers. Writes are handed to the dataset, so a field holds no value of its own.
 * The last part picks the field class from the column's declared type, or from the first row's
 * value when there is none.
 */
#include "platform/db/fields.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/dataset.h"

namespace qk::db {

namespace {
// Under the default rounding mode a tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double v) { return std::nearbyint(v); }
} // namespace

TField::TField(TDataSet* dataSet, std::string fieldName, TFieldType type, int size)
    : dataSet_(dataSet), fieldName_(std::move(fieldName)), dataType_(type), size_(size)
{
}

Variant TField::Value() const
{
    Variant raw = dataSet_->FieldData(index_);
    // A stored null skips Convert, but Convert can also produce a null, for example from empty
    // text.
    if (raw.IsNull())
        return raw;
    return Convert(raw);
}

bool TField::IsNull() const
{
    // What the record keeps decides without converting, where converting
    // cannot make a value null (a number, or text of a text field).
    const ValueView v = dataSet_->FieldView(index_);
    switch (v.kind) {
    case ValueView::Kind::Null: return true;
    case ValueView::Kind::Number:
    case ValueView::Kind::DateTime: return false;
    case ValueView::Kind::Text:
        // Empty text is null here because the string and memo Converts turn it into null; both
        // paths must agree.
        if (dataType_ == TFieldType::ftString || dataType_ == TFieldType::ftMemo)
            return v.text.empty();
        break;
    case ValueView::Kind::Other: break;
    }
    // Text in a number or date field has to be converted to know: blanks become null there, and
    // text that cannot be converted raises.
    return Value().IsNull();
}

void TField::SetValue(const Variant& v) { dataSet_->SetFieldData(*this, v); }

Variant TField::OldValue() const
{
    Variant raw = dataSet_->OldFieldData(index_);
    if (raw.IsNull())
        return raw;
    // Same conversion as Value(), so old and new values come back in the same type.
    return Convert(raw);
}

bool TField::Modified() const { return dataSet_->FieldModified(index_); }

std::string TField::AsString() const
{
    const ValueView v = dataSet_->FieldView(index_);
    if (v.kind == ValueView::Kind::Text && dataType_ == TFieldType::ftString)
        return std::string(v.text);   // read as stored: already text of the field's size
    if (v.kind == ValueView::Kind::Null)
        return std::string();
    return Value().AsString();
}

void TField::SetAsString(const std::string& v) { SetValue(Variant(v)); }

double TField::AsFloat() const
{
    const ValueView v = dataSet_->FieldView(index_);
    switch (v.kind) {
    case ValueView::Kind::Null: return 0;
    case ValueView::Kind::Number:
    case ValueView::Kind::DateTime:
        // A string or blob field that holds a number takes the long way, so the result is read
        // from what its Convert makes of it.
        if (dataType_ != TFieldType::ftString && !IsBlob())
            return v.number;
        break;
    default: break;
    }
    return Value().AsFloat();
}

int64_t TField::AsInteger() const
{
    Variant v = Value();
    // Fractions are rounded, not cut: 2.5 gives 2, 3.5 gives 4, and a date of 45000.75 gives day
    // 45001.
    if (v.type() == Variant::Type::Float || v.type() == Variant::Type::DateTime)
        return int64_t(RoundHalfEven(v.AsFloat()));
    return v.AsInteger();
}

TDateTime TField::AsDateTime() const
{
    // A day count outside 01/01/0001–31/12/9999 (a corrupt column) is an
    // error here, not a nonsense date further on.
    const ValueView raw = dataSet_->FieldView(index_);
    TDateTime d = 0;
    // Numbers and dates are both day counts, so the stored number is taken without conversion.
    if (raw.kind == ValueView::Kind::DateTime || raw.kind == ValueView::Kind::Number) {
        d = raw.number;
    } else {
        Variant v = Value();
        // A converted value that is still a plain number is read as a day count too, as in the
        // branch above.
        d = v.type() == Variant::Type::Integer || v.type() == Variant::Type::Float ? v.AsFloat() : v.AsDateTime();
    }
    CheckDateTime(d);
    return d;
}

bool TField::AsBoolean() const { return Value().AsBoolean(); }

// The base text is the same for display and editing; classes with masks or placeholders override
// this.
std::string TField::GetText(bool) const { return AsString(); }

// --- strings ---

TStringField::TStringField(TDataSet* ds, std::string name, int size) : TField(ds, std::move(name), TFieldType::ftString, size)
{
    SetDisplayWidth(size);
}

// Brings any kind of value to text, then applies two rules: empty text is null, and longer text is
// cut to Size() characters.
Variant TStringField::Convert(const Variant& v) const
{
    if (v.IsNull())
        return v;
    std::string s;
    if (v.type() == Variant::Type::Text)
        s = v.AsString();
    else if (v.type() == Variant::Type::Float)
        s = FloatToStr(v.AsFloat());
    else
        s = v.AsString();
    if (s.empty())
        return Variant();
    // UTF-8 text never has more characters than bytes, so the cheap byte test spares most
    // counting. With Size 3, "ação" has 6 bytes and 4 characters and is cut to "açã". A Size of 0
    // means no limit.
    if (Size() > 0 && s.size() > size_t(Size()) && Utf8Length(s) > size_t(Size()))
        s = Utf8Copy(s, 1, size_t(Size()));
    return Variant(std::move(s));
}

// --- numbers ---

std::string TNumericField::GetText(bool display) const
{
    Variant v = Value();
    if (v.IsNull())
        return std::string();
    // EditFormat counts only while editing and when it is set; otherwise DisplayFormat serves both
    // texts.
    const std::string& fmt = (display || EditFormat.empty()) ? DisplayFormat : EditFormat;
    if (fmt.empty()) {
        // Without a mask an integer is written directly, so large values do not lose digits by
        // passing through a double.
        if (v.type() == Variant::Type::Integer)
            return IntToStr(v.AsInteger());
        return FloatToStr(v.AsFloat());
    }
    return FormatFloat(fmt, v.AsFloat());
}

namespace {
// Callers test for null and blank text first; what reaches the parser here is meant to be a
// number, and bad text raises.
double NumberOf(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Text: return StrToFloat(Trim(v.AsString()));
    default: return v.AsFloat();
    }
}
} // namespace

TFloatField::TFloatField(TDataSet* ds, std::string name) : TNumericField(ds, std::move(name), TFieldType::ftFloat, 0) {}

// A float passes unchanged, blank text becomes null, and the other kinds are turned into a double.
Variant TFloatField::Convert(const Variant& v) const
{
    if (v.IsNull())
        return v;
    if (v.type() == Variant::Type::Float)
        return v;
    if (v.type() == Variant::Type::Text && Trim(v.AsString()).empty())
        return Variant();
    return Variant(NumberOf(v));
}

// The scale is kept as Size(). Convert does not round to it: with scale 2, 1.239 stays 1.239.
TBCDField::TBCDField(TDataSet* ds, std::string name, int scale)
    : TNumericField(ds, std::move(name), TFieldType::ftBCD, scale)
{
}

Variant TBCDField::Convert(const Variant& v) const
{
    if (v.IsNull())
        return v;
    if (v.type() == Variant::Type::Text && Trim(v.AsString()).empty())
        return Variant();
    return Variant(NumberOf(v));
}

TIntegerField::TIntegerField(TDataSet* ds, std::string name, TFieldType type) : TNumericField(ds, std::move(name), type, 0) {}

Variant TIntegerField::Convert(const Variant& v) const
{
    if (v.IsNull())
        return v;
    if (v.type() == Variant::Type::Integer)
        return v;
    if (v.type() == Variant::Type::Text && Trim(v.AsString()).empty())
        return Variant();
    // Fractions are rounded with ties to even: 6.5 is kept as 6 and 7.5 as 8.
    return Variant(int64_t(RoundHalfEven(NumberOf(v))));
}

// --- dates ---

TDateTimeField::TDateTimeField(TDataSet* ds, std::string name) : TField(ds, std::move(name), TFieldType::ftDateTime, 0)
{
    SetDisplayWidth(18);
}

// Numbers are taken as day counts and blank text as null. The range is not tested here but when
// AsDateTime reads the value.
Variant TDateTimeField::Convert(const Variant& v) const
{
    if (v.IsNull())
        return v;
    if (v.type() == Variant::Type::DateTime)
        return v;
    if (v.type() == Variant::Type::Integer || v.type() == Variant::Type::Float)
        return Variant::FromDateTime(v.AsFloat());
    if (v.type() == Variant::Type::Text && Trim(v.AsString()).empty())
        return Variant();
    return Variant::FromDateTime(v.AsDateTime());
}

// Blank text clears the field. Other text is parsed before SetValue is called, so a parsing error
// leaves the record as it was.
void TDateTimeField::SetAsString(const std::string& v)
{
    if (Trim(v).empty())
        SetValue(Variant());
    else
        SetValue(Variant::FromDateTime(StrToDate(Trim(v))));
}

std::string TDateTimeField::GetText(bool display) const
{
    Variant v = Value();
    if (v.IsNull())
        return std::string();
    // The mask serves display only; the text for editing keeps the standard form, and EditFormat
    // is not consulted for dates.
    if (display && !DisplayFormat.empty())
        return FormatDateTime(DisplayFormat, v.AsDateTime());
    return DateTimeToStr(v.AsDateTime());
}

// --- blobs ---

TBlobField::TBlobField(TDataSet* ds, std::string name, TFieldType type) : TField(ds, std::move(name), type, 0) {}

// Keeps a blob with content as it is, wraps any other value's text as bytes, and makes empty
// content null, whichever way it came.
Variant TBlobField::Convert(const Variant& v) const
{
    if (v.IsNull())
        return v;
    if (v.AsBlob())
        return v.AsBlob()->bytes.empty() ? Variant() : v;
    std::string s = v.AsString();
    if (s.empty())
        return Variant();
    return Variant(Blob{std::move(s)});
}

std::string TBlobField::AsString() const
{
    Variant v = Value();
    // Convert of this class yields a blob, while TMemoField's yields text, which takes the last
    // line.
    if (const Blob* b = v.AsBlob())
        return b->bytes;
    return v.AsString();
}

// Display shows a placeholder instead of the content, and its letter case tells the state:
// "(Memo)" is null, "(MEMO)" has content. Editing gets the content itself.
std::string TBlobField::GetText(bool display) const
{
    if (!display)
        return AsString();
    const bool memo = DataType() == TFieldType::ftMemo;
    if (IsNull())
        return memo ? "(Memo)" : "(Blob)";
    return memo ? "(MEMO)" : "(BLOB)";
}

// Unlike the base class this keeps text, so a blob's bytes are taken over as characters without
// any size limit.
Variant TMemoField::Convert(const Variant& v) const
{
    if (v.IsNull())
        return v;
    std::string s = v.AsBlob() ? v.AsBlob()->bytes : v.AsString();
    if (s.empty())
        return Variant();
    return Variant(std::move(s));
}

// --- field classes from declared types ---

namespace {
struct DeclType {
    std::string base;     // upper-case first word(s)
    // -1 in precision or scale means the declaration did not give it.
    int precision = -1;
    int scale = -1;
};

// Splits a declaration into name and numbers: "number(10,2)" gives NUMBER, 10 and 2. "VARCHAR2(30
// CHAR)" gives 30 and no scale, because the word after the number is not a comma. What follows the
// closing parenthesis is dropped, so "TIMESTAMP(6) WITH TIME ZONE" gives TIMESTAMP.
DeclType ParseDeclType(const std::string& decl)
{
    DeclType d;
    std::string u = UpperCase(Trim(decl));
    auto p = u.find('(');
    d.base = Trim(u.substr(0, p));
    if (p != std::string::npos) {
        const char* s = u.c_str() + p + 1;
        char* end = nullptr;
        long prec = std::strtol(s, &end, 10);
        if (end != s)
            d.precision = int(prec);
        if (end && *end) {
            const char* c = end;
            // Spaces before the comma are skipped by hand; strtol itself skips those before a
            // number.
            while (*c == ' ')
                ++c;
            if (*c == ',') {
                ++c;
                long sc = std::strtol(c, &end, 10);
                if (end != c)
                    d.scale = int(sc);
            }
        }
    }
    return d;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
} // namespace

std::unique_ptr<TField> CreateFieldForColumn(TDataSet* ds, const ColumnInfo& column, const Variant& firstValue,
                                             bool enableIntegers, bool enableBCD)
{
    const std::string& name = column.name;
    const DeclType d = ParseDeclType(column.declType);
    const std::string& b = d.base;
    if (b.empty()) {
        // an expression: the first row's value decides
        switch (firstValue.type()) {
        case Variant::Type::Integer:
        case Variant::Type::Float:
        case Variant::Type::Boolean:
            // Integers get a float field too, since a later row may bring a fraction: 1 in the
            // first row, 1.5 in the second.
            return std::make_unique<TFloatField>(ds, name);
        case Variant::Type::DateTime:
            return std::make_unique<TDateTimeField>(ds, name);
        case Variant::Type::Blob:
            return std::make_unique<TBlobField>(ds, name);
        case Variant::Type::Text:
        case Variant::Type::Null: {
            // Oracle's longest VARCHAR2, so no value of the expression is cut.
            auto f = std::make_unique<TStringField>(ds, name, 4000);
            size_t len = std::max<size_t>(Utf8Length(firstValue.AsString()), name.size());
            // The width follows the longer of value and name, held between 10 and 100: a 3-letter
            // value under a 25-letter name gives 25. It replaces the 4000 set by the constructor.
            f->SetDisplayWidth(int(std::clamp<size_t>(len, 10, 100)));
            return f;
        }
        }
    }
    if (b == "VARCHAR2" || b == "VARCHAR" || b == "NVARCHAR2" || b == "NVARCHAR" || b == "CHAR" || b == "NCHAR" ||
        b == "CHARACTER" || StartsWith(b, "CHARACTER VARYING")) {
        // Without a length the fixed CHAR types hold one character, as in SQL, and the varying
        // ones get 4000.
        int size = d.precision > 0 ? d.precision : ((b == "CHAR" || b == "NCHAR" || b == "CHARACTER") ? 1 : 4000);
        return std::make_unique<TStringField>(ds, name, size);
    }
    if (b == "NUMBER" || b == "NUMERIC" || b == "DECIMAL" || b == "DEC") {
        // A missing or negative scale counts as 0, so NUMBER(5,-2) is handled as a whole number.
        const int scale = d.scale < 0 ? 0 : d.scale;
        if (enableBCD && d.precision > 0 && scale > 0)
            return std::make_unique<TBCDField>(ds, name, scale);
        if (enableIntegers && d.precision > 0 && scale == 0) {
            // Four digits fit 16 bits and nine fit 32 bits. Longer numbers, and NUMBER without a
            // precision, stay float even with integers enabled.
            if (d.precision <= 4)
                return std::make_unique<TSmallintField>(ds, name);
            if (d.precision <= 9)
                return std::make_unique<TIntegerField>(ds, name);
        }
        return std::make_unique<TFloatField>(ds, name);
    }
    // These names give a float field whatever the two flags say.
    if (b == "INTEGER" || b == "INT" || b == "SMALLINT" || b == "FLOAT" || b == "REAL" || b == "DOUBLE" ||
        StartsWith(b, "DOUBLE PRECISION") || b == "BINARY_DOUBLE" || b == "BINARY_FLOAT")
        return std::make_unique<TFloatField>(ds, name);
    // The prefix test is needed for "TIMESTAMP WITH TIME ZONE", where no parenthesis ends the
    // name.
    if (b == "DATE" || StartsWith(b, "TIMESTAMP") || b == "DATETIME")
        return std::make_unique<TDateTimeField>(ds, name);
    if (b == "LONG RAW" || b == "BLOB" || b == "RAW" || b == "BFILE")
        return std::make_unique<TBlobField>(ds, name);
    if (b == "CLOB" || b == "NCLOB" || b == "LONG" || b == "TEXT")
        return std::make_unique<TMemoField>(ds, name);
    // Oracle writes an extended ROWID in 18 characters.
    if (b == "ROWID" || b == "UROWID")
        return std::make_unique<TStringField>(ds, name, 18);
    // An unknown type is read as text, with the declared length if there is one.
    return std::make_unique<TStringField>(ds, name, d.precision > 0 ? d.precision : 4000);
}

} // namespace qk::db
