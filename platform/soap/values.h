#pragma once
// The XML Schema simple values of the SOAP run time, each with its exact
// lexical form. A decimal keeps the text it was given (no binary rounding
// ever touches an amount), a date-time keeps its fraction digits and its
// zone as written, so what was read is written back byte for byte.
//
//   auto d = qk::soap::Decimal::Parse("-0012.50");   // d->Text() == "-0012.50"
//   auto t = qk::soap::DateTime::Parse("2024-02-29T23:59:59.1234567-03:00");
//   auto b = qk::soap::ParseBoolean("1");             // true
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qk::soap {

// xs:decimal: an optional sign, digits, an optional point and digits, at
// least one digit in all; no exponent, no blanks.
class Decimal {
public:
    static std::optional<Decimal> Parse(std::string_view text);
    const std::string& Text() const { return text_; }
    // Same number, whatever the zeros: "1.50" equals "01.5", "-0" equals "0".
    bool SameValue(const Decimal& other) const;
    bool operator==(const Decimal& other) const { return text_ == other.text_; }

private:
    explicit Decimal(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

// xs:dateTime: YYYY-MM-DDThh:mm:ss, an optional fraction of any length and
// an optional zone ("Z" or ±hh:mm). Years 0001 to 9999; the day must exist
// in its month.
class DateTime {
public:
    enum class Zone { None, Utc, Offset };
    static std::optional<DateTime> Parse(std::string_view text);
    std::string Text() const;

    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::string fraction;          // the digits after the point, as written ("" none)
    Zone zone = Zone::None;
    int offsetMinutes = 0;         // for Zone::Offset, -14:00 to +14:00
    bool minusZeroOffset = false;  // "-00:00" as written, not "+00:00"

    bool operator==(const DateTime&) const = default;
};

std::optional<int32_t> ParseInt(std::string_view text);     // xs:int
std::optional<int64_t> ParseLong(std::string_view text);    // xs:long
std::optional<bool> ParseBoolean(std::string_view text);    // "true", "false", "1", "0"
std::optional<double> ParseDouble(std::string_view text);   // xs:double, INF, -INF, NaN

std::string FormatInt(int64_t value);
std::string FormatBoolean(bool value);                      // "true" or "false"
std::string FormatDouble(double value);                     // shortest form that reads back the same

} // namespace qk::soap
