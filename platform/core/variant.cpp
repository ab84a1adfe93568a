/*
 * Converts a Variant to the type a caller asks for and compares two Variants. Each conversion
 * switches on type(), which is the index of the alternative held in v_, so a case may call
 * std::get for its own alternative without a further check. Text goes through the parsing routines
 * with the process-wide settings, so its result can change with them. Equality builds on the same
 * conversions when the two types differ.
 */
#include "platform/core/variant.h"

#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace qk {

namespace {

// Being noreturn, it lets the Blob cases below end without a return or break.
[[noreturn]] void CannotConvert(const char* from, const char* to)
{
    throw EConvertError(std::string("Não é possível converter variant do tipo (") + from + ") para o tipo (" + to + ")");
}

// Delphi's Round: half to even.
int64_t RoundToInt(double v, const char* from)
{
    // The bound is 2^63 as a double; at or beyond it the cast to int64_t would be undefined, and
    // NaN and infinities stop here too.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2233720368547758e18)
        CannotConvert(from, "Int64");
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int64_t(std::nearbyint(v));
}

} // namespace

int64_t Variant::AsInteger() const
{
    switch (type()) {
    case Type::Null: return 0;
    case Type::Integer: return std::get<int64_t>(v_);
    case Type::Float: return RoundToInt(std::get<double>(v_), "Double");
    case Type::Boolean: return std::get<bool>(v_) ? -1 : 0;
    case Type::DateTime: return RoundToInt(std::get<DateTimeBox>(v_).d, "Date");
    case Type::Text: {
        const std::string& s = std::get<std::string>(v_);
        int64_t i = 0;
        // Tried before the float reading because a double holds only 53 bits and would alter large
        // integers. Text such as "2,5" falls to the second attempt and, with a comma as decimal
        // separator, gives 2.
        if (TryStrToInt(s, i))
            return i;
        double d = 0;
        if (TryStrToFloat(s, d, FormatSettings()))
            return RoundToInt(d, "String");
        throw EConvertError("'" + Excerpt(s) + "' não é um valor inteiro válido");
    }
    case Type::Blob: CannotConvert("Array Byte", "Int64");
    }
    return 0;
}

double Variant::AsFloat() const
{
    switch (type()) {
    case Type::Null: return 0;
    case Type::Integer: return double(std::get<int64_t>(v_));
    case Type::Float: return std::get<double>(v_);
    case Type::Boolean: return std::get<bool>(v_) ? -1 : 0;
    case Type::DateTime: return std::get<DateTimeBox>(v_).d;
    case Type::Text: return StrToFloat(std::get<std::string>(v_), FormatSettings());
    case Type::Blob: CannotConvert("Array Byte", "Double");
    }
    return 0;
}

std::string Variant::AsString() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Integer: return IntToStr(std::get<int64_t>(v_));
    case Type::Float: return FloatToStr(std::get<double>(v_), FormatSettings());
    case Type::Boolean: return std::get<bool>(v_) ? "True" : "False";
    case Type::DateTime: return DateTimeToStr(std::get<DateTimeBox>(v_).d, FormatSettings());
    case Type::Text: return std::get<std::string>(v_);
    case Type::Blob: return std::get<Blob>(v_).bytes;
    }
    return {};
}

bool Variant::AsBoolean() const
{
    switch (type()) {
    case Type::Null: return false;
    case Type::Integer: return std::get<int64_t>(v_) != 0;
    case Type::Float: return std::get<double>(v_) != 0;
    case Type::Boolean: return std::get<bool>(v_);
    case Type::DateTime: return std::get<DateTimeBox>(v_).d != 0;
    case Type::Text: {
        const std::string& s = std::get<std::string>(v_);
        // The words are matched without regard to case or outer blanks; other text must read as a
        // number, where nonzero is true.
        if (SameText(Trim(s), "True"))
            return true;
        if (SameText(Trim(s), "False"))
            return false;
        double d = 0;
        if (TryStrToFloat(s, d, FormatSettings()))
            return d != 0;
        CannotConvert("String", "Boolean");
    }
    case Type::Blob: CannotConvert("Array Byte", "Boolean");
    }
    return false;
}

TDateTime Variant::AsDateTime() const
{
    switch (type()) {
    case Type::Null: return 0;
    case Type::Integer: return double(std::get<int64_t>(v_));
    case Type::Float: return std::get<double>(v_);
    case Type::DateTime: return std::get<DateTimeBox>(v_).d;
    case Type::Boolean: CannotConvert("Boolean", "Date");
    case Type::Text: {
        const std::string& s = std::get<std::string>(v_);
        TDateTime d = 0;
        // Text that is not a date or time may still be a plain number, taken as the TDateTime
        // value itself, as the Integer and Float cases do.
        if (TryStrToDateTime(s, d, FormatSettings()))
            return d;
        if (TryStrToFloat(s, d, FormatSettings()))
            return d;
        throw EConvertError("'" + s + "' não é uma data e hora válida");
    }
    case Type::Blob: CannotConvert("Array Byte", "Date");
    }
    return 0;
}

namespace {
// The types AsFloat converts without parsing text, so comparing them cannot throw.
bool IsNumeric(Variant::Type t)
{
    return t == Variant::Type::Integer || t == Variant::Type::Float || t == Variant::Type::Boolean ||
           t == Variant::Type::DateTime;
}
} // namespace

bool operator==(const Variant& a, const Variant& b)
{
    const auto ta = a.type(), tb = b.type();
    // Null equals only Null, although it converts to 0, "" and false.
    if (ta == Variant::Type::Null || tb == Variant::Type::Null)
        return ta == tb;
    if (ta == tb)
        return a.v_ == b.v_;
    if (ta == Variant::Type::Integer && tb == Variant::Type::Integer)
        return a.AsInteger() == b.AsInteger();
    // Mixed types meet as doubles, so Boolean true equals Integer -1 and not 1.
    if (IsNumeric(ta) && IsNumeric(tb))
        return a.AsFloat() == b.AsFloat();
    if ((ta == Variant::Type::Text && IsNumeric(tb)) || (tb == Variant::Type::Text && IsNumeric(ta))) {
        // Text against a number compares as numbers when the text reads as one.
        const Variant& text = ta == Variant::Type::Text ? a : b;
        const Variant& num = ta == Variant::Type::Text ? b : a;
        double d = 0;
        // The Try form makes unreadable text unequal instead of raising EConvertError. The word
        // "True" therefore differs from Boolean true here, though AsBoolean accepts it.
        if (!TryStrToFloat(text.AsString(), d, FormatSettings()))
            return false;
        return d == num.AsFloat();
    }
    // Text and Blob compare byte for byte, since AsString returns a blob's bytes unchanged.
    if (ta == Variant::Type::Text && tb == Variant::Type::Blob)
        return a.AsString() == b.AsString();
    if (ta == Variant::Type::Blob && tb == Variant::Type::Text)
        return a.AsString() == b.AsString();
    return false;
}

} // namespace qk
