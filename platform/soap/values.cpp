#include "platform/soap/values.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qk::soap {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exactly `n` digits at `s[at]`, as a number.
std::optional<int> Digits(std::string_view s, size_t at, size_t n) {
    if (at + n > s.size()) return std::nullopt;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (!IsDigit(s[i])) return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

int DaysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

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
    std::string_view whole = s.substr(0, point);
    std::string_view frac = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    while (!whole.empty() && whole[0] == '0') whole.remove_prefix(1);
    while (!frac.empty() && frac.back() == '0') frac.remove_suffix(1);
    std::string out(whole);
    if (!frac.empty()) out += "." + std::string(frac);
    if (out.empty()) negative = false;   // -0 is 0
    return out;
}

} // namespace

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

bool Decimal::SameValue(const Decimal& other) const {
    bool na = false, nb = false;
    std::string a = Normalised(text_, na), b = Normalised(other.text_, nb);
    return a == b && na == nb;
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
    // YYYY-MM-DDThh:mm:ss
    if (s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    auto y = Digits(s, 0, 4), mo = Digits(s, 5, 2), d = Digits(s, 8, 2);
    auto h = Digits(s, 11, 2), mi = Digits(s, 14, 2), se = Digits(s, 17, 2);
    if (!y || !mo || !d || !h || !mi || !se) return std::nullopt;
    if (*y < 1 || *mo < 1 || *mo > 12 || *d < 1 || *d > DaysIn(*y, *mo)) return std::nullopt;
    if (*h > 23 || *mi > 59 || *se > 59) return std::nullopt;
    DateTime t;
    t.year = *y; t.month = *mo; t.day = *d; t.hour = *h; t.minute = *mi; t.second = *se;
    size_t i = 19;
    if (i < s.size() && s[i] == '.') {
        size_t start = ++i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        if (i == start) return std::nullopt;
        t.fraction = std::string(s.substr(start, i - start));
    }
    if (i == s.size()) return t;
    if (s[i] == 'Z' && i + 1 == s.size()) {
        t.zone = Zone::Utc;
        return t;
    }
    if ((s[i] == '+' || s[i] == '-') && i + 6 == s.size() && s[i + 3] == ':') {
        auto zh = Digits(s, i + 1, 2), zm = Digits(s, i + 4, 2);
        if (!zh || !zm || *zm > 59 || *zh * 60 + *zm > 14 * 60) return std::nullopt;
        t.zone = Zone::Offset;
        t.offsetMinutes = (s[i] == '-' ? -1 : 1) * (*zh * 60 + *zm);
        t.minusZeroOffset = s[i] == '-' && t.offsetMinutes == 0;
        return t;
    }
    return std::nullopt;
}

std::string DateTime::Text() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    std::string out = buf;
    if (!fraction.empty()) out += "." + fraction;
    if (zone == Zone::Utc) out += "Z";
    else if (zone == Zone::Offset) {
        int m = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 || minusZeroOffset ? '-' : '+', m / 60, m % 60);
        out += buf;
    }
    return out;
}

std::optional<int32_t> ParseInt(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> ParseLong(std::string_view text) { return ParseInteger<int64_t>(text); }

std::optional<bool> ParseBoolean(std::string_view text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

std::optional<double> ParseDouble(std::string_view text) {
    if (text == "INF" || text == "+INF") return std::numeric_limits<double>::infinity();
    if (text == "-INF") return -std::numeric_limits<double>::infinity();
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text.empty()) return std::nullopt;
    std::string_view body = text[0] == '+' ? text.substr(1) : text;
    if (body.empty() || body[0] == '+') return std::nullopt;
    // from_chars also takes "inf", "nan" and hex forms: xs:double has none of them.
    for (char c : body)
        if (!IsDigit(c) && c != '-' && c != '.' && c != 'e' && c != 'E' && c != '+') return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return v;
}

std::string FormatInt(int64_t value) { return std::to_string(value); }
std::string FormatBoolean(bool value) { return value ? "true" : "false"; }

std::string FormatDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

} // namespace qk::soap
