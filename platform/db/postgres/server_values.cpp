/*
 * Turns Variants into parameters for PostgreSQL, and the server's text results back into Variants.
 * On the way out BindValue picks the type and has TimestampText or NumberText write the value; on
 * the way in ReadValue goes by the column's type number and leans on ReadTimestamp and HexBytes.
 * Text that cannot be read as a number or a date comes back as text, whereas the outgoing side
 * raises for a date or text it cannot send. The functions share no state.
 */
#include "platform/db/postgres/server_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/errors.h"

namespace qk::db::postgres {
namespace {

constexpr int64_t kMsPerDay = 86400000;

// Reads exactly `count` digits and moves p past them; -1 when the text ends early or another
// character turns up. Callers testing for less than 1 thus refuse a zero year, month or day too.
int Digits(const char*& p, const char* end, int count) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (p >= end || *p < '0' || *p > '9') return -1;
        v = v * 10 + (*p++ - '0');
    }
    return v;
}

// "YYYY-MM-DD[ HH:MI:SS[.ffffff]][±zz[:zz]]" (DateStyle ISO); false for
// anything else (infinity, BC dates, years past 9999).
bool ReadTimestamp(const char* text, int length, TDateTime& out) {
    const char* p = text;
    const char* end = text + length;
    const int y = Digits(p, end, 4);
    if (y < 1 || p >= end || *p++ != '-') return false;
    const int m = Digits(p, end, 2);
    if (m < 1 || p >= end || *p++ != '-') return false;
    const int d = Digits(p, end, 2);
    if (d < 1) return false;
    int h = 0, mi = 0, s = 0;
    double micro = 0;
    if (p < end && *p == ' ') {
        ++p;
        h = Digits(p, end, 2);
        if (h < 0 || p >= end || *p++ != ':') return false;
        mi = Digits(p, end, 2);
        if (mi < 0 || p >= end || *p++ != ':') return false;
        s = Digits(p, end, 2);
        if (s < 0) return false;
        if (p < end && *p == '.') {
            ++p;
            // The first decimal is worth 100000 microseconds and each next one a tenth of that:
            // ".5" gives 500000, ".123456" gives 123456.
            double scale = 100000;
            while (p < end && *p >= '0' && *p <= '9') {
                micro += (*p++ - '0') * scale;
                scale /= 10;
            }
        }
    }
    // A time zone offset (timestamptz) is the session's own: the local time stands.
    if (p < end && *p != '+' && *p != '-') return false;
    TDateTime day = 0;
    if (!TryEncodeDate(y, m, d, day)) return false;
    // 18:00:00 is 64800 seconds, so 0.75 of a day.
    const double frac = (h * 3600.0 + mi * 60.0 + s + micro / 1e6) / 86400.0;
    // Before 30/12/1899 the time of day still counts forward (-1.25 is 29/12/1899 06:00).
    out = day >= 0 ? day + frac : day - frac;
    return true;
}

// Text without the \x prefix is returned unchanged; an odd last digit is dropped.
std::string HexBytes(const std::string& hex) {
    // "\x0a1b…"
    std::string out;
    if (hex.size() < 2 || hex[0] != '\\' || hex[1] != 'x') return hex;
    out.reserve((hex.size() - 2) / 2);
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    for (size_t i = 2; i + 1 < hex.size(); i += 2) out += char(nibble(hex[i]) << 4 | nibble(hex[i + 1]));
    return out;
}

} // namespace

std::string TimestampText(TDateTime d) {
    CheckDateTime(d);
    // Counts whole milliseconds of the magnitude, then splits: -1.25 gives 108000000, that is 1
    // day and 21600000 ms (06:00). Only the day gets its sign back, which makes 29/12/1899
    // 06:00:00.
    const int64_t total = int64_t(std::llround(std::fabs(d) * double(kMsPerDay)));
    int64_t days = total / kMsPerDay;
    if (d < 0) days = -days;
    int64_t seconds = (total % kMsPerDay + 500) / 1000;
    // From 23:59:59.5 on, rounding reaches 86400, which would print as 24:00:00. The carry comes
    // after the sign is restored, so it moves to the later day for negative counts too (-1 becomes
    // 0).
    if (seconds == 86400) {
        seconds = 0;
        ++days;
    }
    int y = 0, m = 0, day = 0;
    DecodeDayNumber(days, y, m, day);
    // Tested after the rounding, since the carry can push the last half second of 9999 into year
    // 10000.
    if (y > 9999) throw EConvertError("A data e hora passa de 31/12/9999 23:59:59.");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, day, int(seconds / 3600),
                  int(seconds / 60 % 60), int(seconds % 60));
    return buf;
}

std::string NumberText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Below 9.0e15 a double holds each whole number exactly and int64_t has room for it, so 123.0
    // becomes "123".
    if (d == std::floor(d) && std::fabs(d) < 9.0e15) return std::to_string(int64_t(d));
    // Fixed notation can need 309 digits before the point, or well over 300 after it for tiny
    // values; 400 has room for both. to_chars writes no terminator, hence the length taken from
    // r.ptr.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

BoundValue BindValue(const Variant& v, bool isDateTime, bool isNumber) {
    BoundValue b;
    // The caller's date flag wins over the value's own type, so a NULL date still goes out typed
    // as a timestamp.
    if (isDateTime || v.type() == Variant::Type::DateTime) {
        b.type = kTimestamp;
        if (!v.IsNull()) b.data = TimestampText(v.AsDateTime());
        return b;
    }
    switch (v.type()) {
    case Variant::Type::Null:
        if (isNumber) b.type = kNumeric;
        break;
    case Variant::Type::Integer:
        b.type = kNumeric;
        b.data = std::to_string(v.AsInteger());
        break;
    case Variant::Type::Boolean:
        b.type = kNumeric;
        b.data = v.AsBoolean() ? "1" : "0";
        break;
    case Variant::Type::Float:
        b.type = kNumeric;
        b.data = NumberText(v.AsFloat());
        break;
    case Variant::Type::Text: {
        std::string s = v.AsString();
        // Leaving here keeps the type unknown and the data unset, which is how a NULL is sent.
        if (s.empty()) break;   // '' is NULL
        // libpq reads a text-format parameter only up to its first zero byte, so the rest would be
        // lost without notice.
        if (std::memchr(s.data(), 0, s.size()))
            throw EDatabaseError("O texto contém o caractere de código 0, que o servidor de banco de dados não "
                                 "guarda: retire-o do valor.");
        b.data = std::move(s);
        break;
    }
    case Variant::Type::Blob: {
        const Blob* blob = v.AsBlob();
        if (!blob || blob->bytes.empty()) break;
        b.type = kBytea;
        // Binary format: the bytes go as they are, zero bytes included, with no hex text to build.
        b.format = 1;
        b.data = blob->bytes;
        break;
    }
    case Variant::Type::DateTime:
        break;   // handled above
    }
    return b;
}

// Nothing in the arguments marks an SQL NULL, so the caller has to tell it apart from an empty
// value beforehand.
Variant ReadValue(const char* text, int length, Oid type) {
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kFloat4:
    case kFloat8:
    case kNumeric: {
        double d = 0;
        auto r = std::from_chars(text, text + length, d);
        // The number must take up the whole text; a partial match does not count.
        if (r.ec == std::errc() && r.ptr == text + length) return Variant(d);
        if (r.ec == std::errc::result_out_of_range)
            return Variant(text[0] == '-' ? -HUGE_VAL : HUGE_VAL);
        // NaN, Infinity, -Infinity
        if (length >= 3 && (text[0] == 'N' || text[0] == 'n')) return Variant(std::nan(""));
        if (length >= 8 && text[0] == 'I') return Variant(HUGE_VAL);
        if (length >= 9 && text[0] == '-') return Variant(-HUGE_VAL);
        return Variant(std::string(text, size_t(length)));
    }
    case kBool:
        return Variant(length > 0 && text[0] == 't' ? 1.0 : 0.0);
    case kDate:
    case kTimestamp:
    case kTimestampTz: {
        TDateTime d = 0;
        // A date that ReadTimestamp refuses, such as "infinity", is kept as the server's text.
        if (ReadTimestamp(text, length, d)) return Variant::FromDateTime(d);
        return Variant(std::string(text, size_t(length)));
    }
    case kBytea: {
        std::string bytes = HexBytes(std::string(text, size_t(length)));
        if (bytes.empty()) return Variant();
        return Variant(Blob{std::move(bytes)});
    }
    default:
        if (length == 0) return Variant();   // '' is NULL
        return Variant(std::string(text, size_t(length)));
    }
}

std::string OracleTypeOf(Oid type, int typmod) {
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
        return "NUMBER";
    case kNumeric:
        // The modifier is precision * 65536 + scale, plus 4. For NUMERIC(10,2) it is 655366: less
        // 4, the high half gives 10 and the low half 2. Without a declared precision it is -1.
        if (typmod >= 4) {
            const int precision = ((typmod - 4) >> 16) & 0xFFFF;
            const int scale = (typmod - 4) & 0xFFFF;
            return "NUMBER(" + std::to_string(precision) + (scale ? "," + std::to_string(scale) : "") + ")";
        }
        return "NUMBER";
    case kFloat4:
    case kFloat8:
        return "FLOAT";
    case kVarchar:
        // The length is also stored plus 4: a modifier of 54 gives VARCHAR2(50). With no length
        // the answer is empty, as for text.
        return typmod >= 4 ? "VARCHAR2(" + std::to_string(typmod - 4) + ")" : "";
    case kBpchar:
        return typmod >= 4 ? "CHAR(" + std::to_string(typmod - 4) + ")" : "CHAR";
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return "DATE";
    case kBytea:
        return "BLOB";
    default:
        return "";
    }
}

} // namespace qk::db::postgres
