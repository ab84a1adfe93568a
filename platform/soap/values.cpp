/*
 * Reads XML Schema simple values from text and writes them back, and checks that text may stand in
 * an XML document. The parsers answer with a value for the whole text or with nullopt, never with
 * a partial result, and only DecodeBase64 skips blanks. Variant sits on top: FromLexical picks a
 * parser by schema name and wraps what it gives, while Lexical picks the formatter by the stored
 * type, so a type added to one is needed in the other. No call leaves state behind for the next;
 * the static data is constant.
 */
#include "platform/soap/values.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qk::soap {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exactly `n` digits at `s[at]`, as a number.
std::optional<int> Digits(std::string_view s, size_t at, size_t n) {
    // Tested before the loop, so a text that ends too early gives nullopt and no index runs past
    // it.
    if (at + n > s.size()) return std::nullopt;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (!IsDigit(s[i])) return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// `month` must already be 1 to 12, because it indexes the table. 2024 and 2000 give February 29
// days; 1900, divisible by 100 but not by 400, gives 28.
int DaysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Checks sign and digits by hand, then leaves the range to from_chars. Leading zeros pass: "+007"
// is 7. A lone sign, a blank or a point gives nullopt.
template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view body = text;
    bool negative = false;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body.empty()) return std::nullopt;
    for (char c : body)
        if (!IsDigit(c)) return std::nullopt;
    // from_chars takes no '+', and reads the '-' itself so that the lowest
    // value of the type stays in range.
    std::string digits = negative ? "-" + std::string(body) : std::string(body);
    T value{};
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // `ec` reports a value that T cannot hold: for int16_t "-32768" passes and "32768" does not.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// The digits of a decimal without sign, leading and trailing zeros: "-01.50" → "1.5", negative.
std::string Normalised(const std::string& text, bool& negative) {
    std::string_view s = text;
    negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    size_t point = s.find('.');
    // Without a point, `point` is npos and this takes all that is left. Zeros are trimmed only on
    // the outer sides, so "100" stays "100".
    std::string_view whole = s.substr(0, point);
    std::string_view frac = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    while (!whole.empty() && whole[0] == '0') whole.remove_prefix(1);
    while (!frac.empty() && frac.back() == '0') frac.remove_suffix(1);
    std::string out(whole);
    // The point returns only if fraction digits remain: "1.00" and "1" both become "1", and "0.50"
    // becomes ".5". The result is for comparing, not for output.
    if (!frac.empty()) out += "." + std::string(frac);
    if (out.empty()) negative = false;   // -0 is 0
    return out;
}

} // namespace

// Checks the form and keeps the text; no number is computed, so the count of digits has no limit.
// One digit on either side of the point is enough: ".5" and "5." pass, while "." and "+" fail on
// the digit count and "1.2.3" on its second point.
std::optional<Decimal> Decimal::Parse(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) ++digits;
        else if (text[i] == '.' && !point) point = true;
        else return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    return Decimal(std::string(text));
}

// Compares normalised digits as text, so no precision is lost however long the numbers are.
// operator== is stricter: it tells "1.5" from "1.50".
bool Decimal::SameValue(const Decimal& other) const {
    bool na = false, nb = false;
    std::string a = Normalised(text_, na), b = Normalised(other.text_, nb);
    return a == b && na == nb;
}

// The first 19 characters have fixed places; from there `i` moves over the optional fraction and
// zone. A value is returned only where the text is used up, so anything left over gives nullopt.
std::optional<DateTime> DateTime::Parse(std::string_view s) {
    // YYYY-MM-DDThh:mm:ss
    if (s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    auto y = Digits(s, 0, 4), mo = Digits(s, 5, 2), d = Digits(s, 8, 2);
    auto h = Digits(s, 11, 2), mi = Digits(s, 14, 2), se = Digits(s, 17, 2);
    if (!y || !mo || !d || !h || !mi || !se) return std::nullopt;
    // The order counts: the month is checked before DaysIn uses it as an index.
    if (*y < 1 || *mo < 1 || *mo > 12 || *d < 1 || *d > DaysIn(*y, *mo)) return std::nullopt;
    if (*h > 23 || *mi > 59 || *se > 59) return std::nullopt;
    DateTime t;
    t.year = *y; t.month = *mo; t.day = *d; t.hour = *h; t.minute = *mi; t.second = *se;
    size_t i = 19;
    if (i < s.size() && s[i] == '.') {
        size_t start = ++i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        // A point must be followed by at least one digit.
        if (i == start) return std::nullopt;
        t.fraction = std::string(s.substr(start, i - start));
    }
    if (i == s.size()) return t;
    if (s[i] == 'Z' && i + 1 == s.size()) {
        t.zone = Zone::Utc;
        return t;
    }
    // The length test comes before s[i + 3] is read, which keeps that index inside the text. A
    // zone is exactly six characters here, such as "-03:00".
    if ((s[i] == '+' || s[i] == '-') && i + 6 == s.size() && s[i + 3] == ':') {
        auto zh = Digits(s, i + 1, 2), zm = Digits(s, i + 4, 2);
        // The limit is taken in minutes, so "+14:00" (840) passes and "+14:01" (841) does not.
        if (!zh || !zm || *zm > 59 || *zh * 60 + *zm > 14 * 60) return std::nullopt;
        t.zone = Zone::Offset;
        // The sign covers hours and minutes together: "-03:30" is -(3 * 60 + 30) = -210.
        t.offsetMinutes = (s[i] == '-' ? -1 : 1) * (*zh * 60 + *zm);
        // An int has no negative zero, so the flag carries the sign that Text() needs to write
        // "-00:00" again.
        t.minusZeroOffset = s[i] == '-' && t.offsetMinutes == 0;
        return t;
    }
    return std::nullopt;
}

// Rebuilds the text from the fields. The fraction is kept as digits, not as a number, so its
// trailing zeros survive.
std::string DateTime::Text() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    std::string out = buf;
    if (!fraction.empty()) out += "." + fraction;
    if (zone == Zone::Utc) out += "Z";
    else if (zone == Zone::Offset) {
        // Division works on the size alone: -210 gives 210, then 03 and 30. With a negative value
        // both parts would bring their own minus.
        int m = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 || minusZeroOffset ? '-' : '+', m / 60, m % 60);
        out += buf;
    }
    return out;
}

std::optional<int32_t> ParseInt(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> ParseLong(std::string_view text) { return ParseInteger<int64_t>(text); }

// The match is exact: "True" or a blank around the word gives nullopt.
std::optional<bool> ParseBoolean(std::string_view text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// The special names are matched first, because the character filter below would turn their letters
// away.
std::optional<double> ParseDouble(std::string_view text) {
    if (text == "INF" || text == "+INF") return std::numeric_limits<double>::infinity();
    if (text == "-INF") return -std::numeric_limits<double>::infinity();
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text.empty()) return std::nullopt;
    // from_chars accepts no leading plus, so one is taken off here.
    std::string_view body = text[0] == '+' ? text.substr(1) : text;
    if (body.empty() || body[0] == '+') return std::nullopt;
    // from_chars also takes "inf", "nan" and hex forms: xs:double has none of them.
    for (char c : body)
        if (!IsDigit(c) && c != '-' && c != '.' && c != 'e' && c != 'E' && c != '+') return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    // A number too large for a double, such as "1e999", fails on `ec`. Text that passes the filter
    // but is no single number, such as "1-2", fails because reading stops early.
    if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return v;
}

std::string FormatInt(int64_t value) { return std::to_string(value); }
std::string FormatBoolean(bool value) { return value ? "true" : "false"; }

// NaN and the infinities are written by hand, since to_chars spells them in a way that ParseDouble
// refuses.
std::string FormatDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the string is built from the two ends. The shortest
    // form of a double needs far less than 64 characters, which is why `ec` is not consulted.
    return std::string(buf, end);
}

std::optional<int16_t> ParseShort(std::string_view text) { return ParseInteger<int16_t>(text); }

std::optional<uint8_t> ParseUnsignedByte(std::string_view text) {
    // A minus is handled apart because from_chars reads no sign for an unsigned type.
    if (!text.empty() && text[0] == '-') {
        // "-0" is zero; any other negative is out of range.
        auto v = ParseInteger<int32_t>(text);
        if (v && *v == 0) return uint8_t{0};
        return std::nullopt;
    }
    return ParseInteger<uint8_t>(text);
}

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: 'A' is 0, 'a' is 26, '0' is 52. Anything else gives -1, '=' included,
// so DecodeBase64 deals with padding before it calls this.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

// Takes three bytes as one 24-bit number and writes it as four groups of six bits, the highest
// first. The bytes 77, 97, 110 become "TWFu". Empty input gives an empty string.
std::string EncodeBase64(const Bytes& bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size, because size() - 2 would wrap round for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += kAlphabet[n >> 18 & 63]; out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63]; out += kAlphabet[n & 63];
    }
    // One byte is left: its 8 bits fill two characters, the second padded with zero bits. 77 gives
    // "TQ==".
    if (i + 1 == bytes.size()) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        out += kAlphabet[n >> 18 & 63]; out += kAlphabet[n >> 12 & 63]; out += "==";
    } else if (i + 2 == bytes.size()) {
        // Two bytes are left: 16 bits fill three characters. 77, 97 gives "TWE=".
        uint32_t n = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8;
        out += kAlphabet[n >> 18 & 63]; out += kAlphabet[n >> 12 & 63]; out += kAlphabet[n >> 6 & 63]; out += '=';
    }
    return out;
}

// Works on a copy without blanks, so line breaks may fall anywhere, even inside a group of four.
// Empty or blank text decodes to an empty Bytes, which is not the same as nullopt.
std::optional<Bytes> DecodeBase64(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
    if (clean.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        bool last = i + 4 == clean.size();
        int pad = 0;
        int v[4];
        for (int k = 0; k < 4; ++k) {
            char c = clean[i + size_t(k)];
            if (c == '=') {
                // Padding only at the end, in the last one or two places.
                if (!last || k < 2 || (k == 2 && clean[i + 3] != '=')) return std::nullopt;
                ++pad;
                v[k] = 0;
            } else {
                if (pad) return std::nullopt;
                v[k] = Sextet(c);
                if (v[k] < 0) return std::nullopt;
            }
        }
        // Padded places count as zero, so the shifts are the same for every group; `pad` then
        // decides how many bytes are real. "TQ==" gives 19, 16, 0, 0 with two pads, so only the
        // byte 77 is kept.
        uint32_t n = uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 | uint32_t(v[3]);
        out.push_back(uint8_t(n >> 16));
        if (pad < 2) out.push_back(uint8_t(n >> 8));
        if (pad < 1) out.push_back(uint8_t(n));
    }
    return out;
}

// Each overload names the alternative it stores, so no conversion rule of std::variant can choose
// another. The data is always set: an empty string or an empty array is still String or Array, not
// Empty.
Variant Variant::Of(std::string v) { Variant x; x.data_ = std::make_shared<const Data>(std::in_place_type<std::string>, std::move(v)); return x; }
Variant Variant::Of(int32_t v) { Variant x; x.data_ = std::make_shared<const Data>(std::in_place_type<int32_t>, v); return x; }
Variant Variant::Of(int64_t v) { Variant x; x.data_ = std::make_shared<const Data>(std::in_place_type<int64_t>, v); return x; }
Variant Variant::Of(int16_t v) { Variant x; x.data_ = std::make_shared<const Data>(std::in_place_type<int16_t>, v); return x; }
Variant Variant::Of(uint8_t v) { Variant x; x.data_ = std::make_shared<const Data>(std::in_place_type<uint8_t>, v); return x; }
Variant Variant::Of(bool v) { Variant x; x.data_ = std::make_shared<const Data>(std::in_place_type<bool>, v); return x; }
Variant Variant::Of(double v) { Variant x; x.data_ = std::make_shared<const Data>(std::in_place_type<double>, v); return x; }
// `class` is needed because the enumerators Decimal and DateTime hide the types of the same name
// inside Variant.
Variant Variant::Of(class Decimal v) { Variant x; x.data_ = std::make_shared<const Data>(std::in_place_type<class Decimal>, std::move(v)); return x; }
Variant Variant::Of(class DateTime v) { Variant x; x.data_ = std::make_shared<const Data>(std::in_place_type<class DateTime>, std::move(v)); return x; }
Variant Variant::Of(Bytes v) { Variant x; x.data_ = std::make_shared<const Data>(std::in_place_type<Bytes>, std::move(v)); return x; }
Variant Variant::Of(Items v) { Variant x; x.data_ = std::make_shared<const Data>(std::in_place_type<Items>, std::move(v)); return x; }

// An Empty value has no data, so it is read as a shared monostate. Callers need no null test, and
// index() is 0 for it.
const Variant::Data& Variant::Get() const {
    static const Data empty;
    return data_ ? *data_ : empty;
}

// Indexed by the position in Data. This table, Data and TypeTag must keep the same order; a type
// put in the middle of one shifts the names or tags of those after it.
const char* Variant::XsdName() const {
    static const char* const names[] = {"anyType", "string", "int", "long", "short", "unsignedByte", "boolean",
                                        "double", "decimal", "dateTime", "base64Binary", "Array"};
    return names[Get().index()];
}

// Type() is the index of the stored alternative, so As asks for the type actually held; on a
// mismatch std::get would throw.
std::string Variant::Lexical() const {
    switch (Type()) {
    case Empty: case Array: return std::string();
    case String: return As<std::string>();
    case Int: return FormatInt(As<int32_t>());
    case Long: return FormatInt(As<int64_t>());
    case Short: return FormatInt(As<int16_t>());
    case UnsignedByte: return FormatInt(As<uint8_t>());
    case Boolean: return FormatBoolean(As<bool>());
    case Double: return FormatDouble(As<double>());
    case Decimal: return As<class Decimal>().Text();
    case DateTime: return As<class DateTime>().Text();
    case Base64: return EncodeBase64(As<Bytes>());
    }
    return std::string();
}

std::optional<Variant> Variant::FromLexical(std::string_view xsd, std::string_view text) {
    // The overload of Of follows from the parser's result type: ParseShort yields int16_t and so a
    // Short, not an Int.
    auto wrap = [](auto v) -> std::optional<Variant> {
        if (!v) return std::nullopt;
        return Variant::Of(std::move(*v));
    };
    if (xsd == "string") return Of(std::string(text));
    if (xsd == "int") return wrap(ParseInt(text));
    if (xsd == "long") return wrap(ParseLong(text));
    if (xsd == "short") return wrap(ParseShort(text));
    if (xsd == "unsignedByte") return wrap(ParseUnsignedByte(text));
    if (xsd == "boolean") return wrap(ParseBoolean(text));
    if (xsd == "double") return wrap(ParseDouble(text));
    if (xsd == "decimal") return wrap(Decimal::Parse(text));
    if (xsd == "dateTime") return wrap(DateTime::Parse(text));
    if (xsd == "base64Binary") return wrap(DecodeBase64(text));
    // Names are compared without a prefix. "anyType" and "Array" end here too, since neither has a
    // lexical form to read.
    return std::nullopt;
}

bool Variant::operator==(const Variant& other) const {
    // Types must match before values do: an int 7 and a long 7 differ. It also makes the
    // As<double>() on `other` below valid.
    if (Get().index() != other.Get().index()) return false;
    // NaN equals NaN here: a value read back must compare equal to what was written.
    if (auto* d = If<double>()) return (std::isnan(*d) && std::isnan(other.As<double>())) || *d == other.As<double>();
    // Decimals compare by their text here. Arrays compare item by item through this same operator,
    // so the NaN rule holds inside them as well.
    return Get() == other.Get();
}

// Decodes the UTF-8 one character at a time and returns the offset of the first byte of a bad one,
// not of the byte within it that failed. Empty text gives npos.
size_t FirstCharNotAllowedInXml(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t len;
        // The leading byte gives the length and the first bits of the code point. A continuation
        // byte or 0xF8 and above cannot start a character.
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else return i;
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + len > s.size()) return i;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return i;
            // Each further byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
            cp = cp << 6 | (cc & 0x3F);
        }
        // Overlong forms and code points beyond Unicode are no valid UTF-8.
        static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // `least` is indexed by length: C0 80 decodes to 0 in two bytes, below 0x80, and is
        // refused.
        if (cp < least[len] || cp > 0x10FFFF) return i;
        bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                       (cp >= 0xE000 && cp <= 0xFFFD) || cp >= 0x10000;
        if (!allowed) return i;
        i += len;
    }
    return std::string_view::npos;
}

} // namespace qk::soap
