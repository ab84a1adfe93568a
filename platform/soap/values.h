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
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

namespace qk::soap {

std::optional<int16_t> ParseShort(std::string_view text);          // xs:short
std::optional<uint8_t> ParseUnsignedByte(std::string_view text);   // xs:unsignedByte

// xs:base64Binary: the bytes of a stream body or a binary member.
using Bytes = std::vector<uint8_t>;
std::string EncodeBase64(const Bytes& bytes);                       // no line breaks
// Blanks and line breaks between the groups are allowed; anything else
// outside the alphabet, or padding in the wrong place, is not.
std::optional<Bytes> DecodeBase64(std::string_view text);

// An xs:anyType value: it carries its own type, which goes on the wire as
// xsi:type. Empty travels as nil. An array holds values of any type.
//
//   auto v = qk::soap::Variant::Of(int32_t{7});       // <x xsi:type="xsd:int">7</x>
//   v.Type() == qk::soap::Variant::Int;
class Variant {
public:
    enum TypeTag { Empty, String, Int, Long, Short, UnsignedByte, Boolean, Double, Decimal, DateTime, Base64, Array };
    using Items = std::vector<Variant>;

    Variant() = default;
    static Variant Of(std::string v);
    static Variant Of(int32_t v);
    static Variant Of(int64_t v);
    static Variant Of(int16_t v);
    static Variant Of(uint8_t v);
    static Variant Of(bool v);
    static Variant Of(double v);
    static Variant Of(class Decimal v);
    static Variant Of(class DateTime v);
    static Variant Of(Bytes v);
    static Variant Of(Items v);

    TypeTag Type() const { return data_ ? TypeTag(data_->index()) : Empty; }
    bool IsEmpty() const { return !data_; }
    template <typename T> const T& As() const { return std::get<T>(Get()); }
    template <typename T> const T* If() const { return data_ ? std::get_if<T>(data_.get()) : nullptr; }

    // The XML Schema local name of the type ("int", "string"…); "anyType" for Empty, "Array" for Array.
    const char* XsdName() const;
    // The lexical form of a simple value ("" for Empty and Array).
    std::string Lexical() const;
    // A simple value of the XML Schema type `xsdName` read from its text; nullopt when
    // the text is no value of that type or the type is none this run time knows.
    static std::optional<Variant> FromLexical(std::string_view xsdName, std::string_view text);

    bool operator==(const Variant& other) const;

private:
    using Data = std::variant<std::monostate, std::string, int32_t, int64_t, int16_t, uint8_t, bool, double,
                              class Decimal, class DateTime, Bytes, Items>;
    const Data& Get() const;
    // A value never changes once made, so copies share it: a record member
    // that may hold one stays as small as a text.
    std::shared_ptr<const Data> data_;
};

// Text as it may go into an XML 1.0 document: valid UTF-8 whose characters
// are all allowed by XML 1.0 (tab, line feed, carriage return, U+0020 up,
// no surrogates, no U+FFFE or U+FFFF). Returns the byte offset of the first
// offending character, or npos.
size_t FirstCharNotAllowedInXml(std::string_view utf8);

} // namespace qk::soap
