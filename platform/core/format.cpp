/*
 * Turns numbers, currency amounts, dates and text into Delphi-style strings and parses them back.
 * Numbers become a Decimal first, by ToDecimal for doubles and CurrencyDecimal for Currency, and
 * are rounded on those digits before a mask or a fixed layout writes them out. Date masks are
 * walked token by token in AppendDateTime, and the scanners read dates and times under the same
 * kind of TFormatSettings. Overloads without an fs argument use the shared FormatSettings object.
 * The Try functions report bad input as false and leave the result alone; their throwing partners
 * raise EConvertError quoting an excerpt.
 */
#include "platform/core/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/utf8.h"

namespace qk {

TFormatSettings& FormatSettings()
{
    // One object for the whole process, handed out by reference: a change made through it reaches
    // later calls of the overloads that take no fs.
    static TFormatSettings settings;
    return settings;
}

// ---------------------------------------------------------------------------
// Decimal form of a double
// ---------------------------------------------------------------------------
namespace {

// value = 0.d1d2d3… × 10^exponent; digits carry no trailing zeros; empty digits = zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Position of the decimal point relative to the digits: 123.45 is "12345" with exponent 3, and
    // 0.05 is "5" with exponent -1.
    int exponent = 0;
    bool IsZero() const { return digits.empty(); }
};

// Keeps the form unique. IsZero tests for empty digits, so code that shortens the digits has to
// pass through here, or "00" would count as a nonzero value.
void StripTrailingZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
}

// The value rounded to 15 significant digits, as Delphi reads a double before formatting it.
// printf gives the exactly rounded decimal expansion, so 2.675 comes out as 2.67500000000000.
Decimal ToDecimal(double v)
{
    Decimal d;
    d.negative = std::signbit(v);
    char buf[64];
    // One digit before the point and 14 after it make the 15 significant digits.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits += *p;
    // printf's exponent belongs to the form d.ddd, one place to the right of 0.ddd, hence the + 1:
    // 250 prints as 2.5e+02 and gets exponent 3.
    d.exponent = std::atoi(p + 1) + 1;
    StripTrailingZeros(d);
    // A negative zero loses its sign here, so it is never written as "-0".
    if (d.IsZero())
        d.negative = false;
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundKeep(Decimal& d, int keep)
{
    if (d.IsZero())
        return;
    // The cut lies left of the first digit by at least one place, so the value is below half a
    // unit and becomes zero: 0.0004 at two decimals has exponent -3 and keep -1.
    if (keep < 0) {
        d.digits.clear();
        StripTrailingZeros(d);
        d.negative = false;
        return;
    }
    if (size_t(keep) >= d.digits.size())
        return;
    // Looks at the first dropped digit alone, which is enough for half away from zero. With keep 0
    // that is the leading digit: 0.006 at two decimals drops the "6", rounds up and becomes 0.01.
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[size_t(i)] == '9') {
                d.digits[size_t(i)] = '0';
            } else {
                ++d.digits[size_t(i)];
                break;
            }
        }
        // The carry ran past the first digit, so a new leading 1 is needed and the point moves:
        // 9.99 at one decimal goes from "99" to "00", then "100" with exponent 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    const bool neg = d.negative;
    StripTrailingZeros(d);
    // A negative value that rounds to zero loses its sign, so -0.001 at two decimals prints
    // without a minus.
    d.negative = neg && !d.IsZero();
}

// Turns a count of decimals into a count of digits: 123.456 has exponent 3, so two decimals keep 5
// digits and give 123.46.
void RoundDecimals(Decimal& d, int decimals) { RoundKeep(d, d.exponent + decimals); }

// Digits of the integer part ("" when it is zero).
std::string IntegerDigits(const Decimal& d)
{
    if (d.exponent <= 0 || d.IsZero())
        return {};
    // The digits may be shorter than the integer part because trailing zeros were stripped; 1500
    // is "15" with exponent 4 and is padded back to "1500".
    std::string s = d.digits.substr(0, size_t(d.exponent));
    s.resize(size_t(d.exponent), '0');
    return s;
}

// The first `count` digits after the decimal point.
std::string FractionDigits(const Decimal& d, int count)
{
    // Places before the first stored digit or after the last one read as '0'. For 0.05 the
    // exponent is -1, so the indexes run -1, 0 and give "05".
    std::string s;
    for (int k = 0; k < count; ++k) {
        const int idx = d.exponent + k;   // index into digits of 10^-(k+1)
        s += (idx >= 0 && size_t(idx) < d.digits.size()) ? d.digits[size_t(idx)] : '0';
    }
    return s;
}

std::string NonFinite(double v)
{
    if (std::isnan(v))
        return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// Writes the shortest general form, switching to an exponent for very large or very small values.
// The caller passes the precision: 15 for doubles, up to 19 for Currency.
std::string GeneralDecimal(Decimal d, int precision, const TFormatSettings& fs)
{
    RoundKeep(d, precision);
    if (d.IsZero())
        return "0";
    std::string out = d.negative ? "-" : "";
    // At precision 15 a 15-digit integer is still written out, while 1E15 has exponent 16 and goes
    // to the exponent form. At the small end 0.0001 stays fixed and 0.00001 becomes 1E-5.
    if (d.exponent > precision || d.exponent < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += fs.DecimalSeparator;
            out += d.digits.substr(1);
        }
        out += 'E';
        const int e = d.exponent - 1;
        out += std::to_string(e);
        return out;
    }
    const std::string ip = IntegerDigits(d);
    out += ip.empty() ? "0" : ip;
    // Negative or zero when the number is whole, as for 1500 with 2 digits and exponent 4; then no
    // separator is written.
    const int fracCount = int(d.digits.size()) - d.exponent;
    if (fracCount > 0) {
        out += fs.DecimalSeparator;
        out += FractionDigits(d, fracCount);
    }
    return out;
}

std::string GeneralFormat(double value, int precision, const TFormatSettings& fs)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    return GeneralDecimal(ToDecimal(value), precision, fs);
}

// Exact decimal form of a Currency (raw / 10 000).
Decimal CurrencyDecimal(Currency c)
{
    Decimal d;
    const int64_t raw = c.Raw();
    d.negative = raw < 0;
    // Adding 1 before the negation avoids overflow for the smallest int64_t, whose magnitude does
    // not fit in the signed type.
    const uint64_t a = raw < 0 ? uint64_t(-(raw + 1)) + 1 : uint64_t(raw);
    std::string s = std::to_string(a);
    // At least five characters guarantee one integer digit before the four decimals. Raw 5 becomes
    // "00005"; dropping the 4 leading zeros lowers the exponent from 1 to -3, which is 0.0005.
    if (s.size() < 5)
        s.insert(0, 5 - s.size(), '0');
    // s = integer digits + 4 decimals; value = 0.s × 10^(len - 4)
    d.exponent = int(s.size()) - 4;
    const size_t lead = s.find_first_not_of('0');
    if (lead == std::string::npos)
        return Decimal{};
    d.digits = s.substr(lead);
    d.exponent -= int(lead);
    StripTrailingZeros(d);
    return d;
}

// ---------------------------------------------------------------------------
// FormatFloat
// ---------------------------------------------------------------------------

std::vector<std::string_view> SplitSections(std::string_view mask)
{
    // The sections are views into the mask, so they are valid only as long as its text. A ';'
    // inside quotes does not split.
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(mask.substr(start, i - start));
            start = i + 1;
            // Two separators are enough: the rest becomes the third section, which the loop below
            // cuts at its own next ';'. Anything after that is ignored.
            if (sections.size() == 2)
                break;
        }
    }
    sections.push_back(mask.substr(start));
    if (sections.size() == 3) {
        // A third section ends at the next unquoted ';' too.
        std::string_view third = sections[2];
        quote = 0;
        for (size_t i = 0; i < third.size(); ++i) {
            const char c = third[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == ';') {
                sections[2] = third.substr(0, i);
                break;
            }
        }
    }
    return sections;
}

// Layout facts of one mask section, gathered by ScanSection before any output because rounding and
// padding depend on the whole section. For "#,##0.00" they are intPlaces 4, decPlaces 2, forcedInt
// 1, forcedDec 2 and thousands true.
struct MaskInfo {
    int intPlaces = 0;      // "0"/"#" before the decimal point
    int decPlaces = 0;      // "0"/"#" after it
    int forcedInt = 0;      // integer positions always shown (from the first "0" on)
    int forcedDec = 0;      // decimal positions always shown (up to the last "0")
    bool thousands = false;
    bool scientific = false;
};

// An E counts as an exponent only with a sign right after it; otherwise it is an ordinary letter.
// The index must lie inside s.
bool IsExponentAt(std::string_view s, size_t i)
{
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

MaskInfo ScanSection(std::string_view s)
{
    MaskInfo m;
    int firstZero = -1;
    bool point = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            // Quoted text is jumped over so that digits and commas in it do not count as
            // placeholders. A quote without its partner runs to the end of the section.
            const size_t end = s.find(c, i + 1);
            i = end == std::string_view::npos ? s.size() : end;
        } else if (c == '0' || c == '#') {
            if (!point) {
                if (c == '0' && firstZero < 0)
                    firstZero = m.intPlaces;
                ++m.intPlaces;
            } else {
                ++m.decPlaces;
                // Holds the position of the last "0", so a "#" before it is forced too: ".#0"
                // always shows two decimals.
                if (c == '0')
                    m.forcedDec = m.decPlaces;
            }
        } else if (c == '.') {
            point = true;
        } else if (c == ',') {
            m.thousands = true;
        } else if (!m.scientific && IsExponentAt(s, i)) {
            m.scientific = true;
            i += 1;
            // The zeros after the exponent sign set its width and must not be counted as digit
            // placeholders.
            while (i + 1 < s.size() && s[i + 1] == '0')
                ++i;
        }
    }
    // Each placeholder from the first "0" up to the point is forced, even a "#" that follows it.
    m.forcedInt = firstZero < 0 ? 0 : m.intPlaces - firstZero;
    return m;
}

// Writes the value into one section in two stages: it first rounds and prepares the integer and
// decimal digits, then walks the mask and replaces placeholders with them. d is a copy because the
// rounding changes it. showSign is false where the section itself has to express the sign.
std::string ApplySection(std::string_view s, const MaskInfo& m, Decimal d, bool showSign,
                         const TFormatSettings& fs)
{
    std::string intStr;
    std::string decStr;
    int exponent = 0;
    if (m.scientific) {
        // Integer and decimal placeholders together set the significant digits, held between 1 and
        // the 15 a double is read with.
        int precision = m.intPlaces + m.decPlaces;
        if (precision < 1)
            precision = 1;
        if (precision > 15)
            precision = 15;
        RoundKeep(d, precision);
        if (!d.IsZero()) {
            // The mantissa takes intPlaces digits and the exponent pays for them. 12345 with
            // "0.00E+00" keeps "123", has exponent 5 - 1 = 4 and prints as 1.23E+04, with the
            // separator of fs.
            exponent = d.exponent - m.intPlaces;
            intStr = d.digits.substr(0, size_t(m.intPlaces));
            intStr.resize(size_t(m.intPlaces), '0');
            const size_t lead = intStr.find_first_not_of('0');
            intStr = lead == std::string::npos ? std::string() : intStr.substr(lead);
            for (int k = 0; k < m.decPlaces; ++k) {
                const size_t idx = size_t(m.intPlaces + k);
                decStr += idx < d.digits.size() ? d.digits[idx] : '0';
            }
        } else {
            decStr.assign(size_t(m.decPlaces), '0');
        }
    } else {
        RoundDecimals(d, m.decPlaces);
        intStr = IntegerDigits(d);
        decStr = FractionDigits(d, m.decPlaces);
    }
    // Decided after rounding, so a value that the mask shows as zero gets no minus.
    const bool negative = showSign && d.negative && !d.IsZero();
    // Forced zeros fill the integer part: 0.5 has no integer digits, so "0.00" adds a "0" while
    // "#.00" starts with the separator.
    if (int(intStr.size()) < m.forcedInt)
        intStr.insert(0, size_t(m.forcedInt) - intStr.size(), '0');
    // Drops zeros that only a "#" asked for: 2.5 with "0.0##" has "500" and is cut to "5", since
    // one decimal is forced.
    while (int(decStr.size()) > m.forcedDec && decStr.back() == '0')
        decStr.pop_back();

    const int n = int(intStr.size());
    std::string out;
    bool signDone = false;
    bool intDone = false;
    bool sepDone = false;
    bool point = false;
    int k = 0;   // integer placeholder index
    int j = 0;   // decimal placeholder index

    // Puts the minus just before the first digit or separator rather than at the start, so
    // literals in front of the number stay in front: -5 with "R$ 0" gives "R$ -5".
    auto sign = [&] {
        if (!signDone) {
            if (negative)
                out += '-';
            signDone = true;
        }
    };
    auto putIntDigit = [&](int q) {   // q: power of ten of the digit
        sign();
        out += intStr[size_t(n - 1 - q)];
        // The separator follows a digit whose power of ten is a multiple of 3, so 1234567 gets one
        // after the 1 (q = 6) and one after the 4 (q = 3).
        if (m.thousands && q > 0 && q % 3 == 0 && fs.ThousandSeparator)
            out += fs.ThousandSeparator;
    };
    auto putAllInt = [&] {
        if (!intDone) {
            for (int q = n - 1; q >= 0; --q)
                putIntDigit(q);
            intDone = true;
        }
    };

    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            const size_t end = s.find(c, i + 1);
            const size_t stop = end == std::string_view::npos ? s.size() : end;
            out.append(s.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '0' || c == '#') {
            if (!point) {
                // Power of ten this placeholder stands for, counted from the right end of the
                // integer placeholders.
                const int p = m.intPlaces - 1 - k;
                if (k == 0) {
                    // The first placeholder also takes the digits that have no place of their own,
                    // so a large number is never cut: 12345 with "00-00" gives "123-45".
                    for (int q = n - 1; q >= p; --q)
                        putIntDigit(q);
                } else if (p < n) {
                    // Positions beyond the available digits print nothing; required zeros were
                    // already inserted into intStr.
                    putIntDigit(p);
                }
                ++k;
                if (k == m.intPlaces)
                    intDone = true;
            } else {
                // The separator waits for the first decimal digit that is really shown, so 5 with
                // "0.##" prints "5" without a dangling separator.
                if (j < int(decStr.size())) {
                    if (!sepDone) {
                        sign();
                        out += fs.DecimalSeparator;
                        sepDone = true;
                    }
                    out += decStr[size_t(j)];
                }
                ++j;
            }
        } else if (c == '.') {
            if (!point) {
                point = true;
                // With no integer placeholder the point is the only place left for the integer
                // part: 12.5 with ".00" still shows the 12. Later points in the section are
                // ignored.
                if (m.intPlaces == 0)
                    putAllInt();
            }
        } else if (c == ',') {
            // grouping switch, no output of its own
        } else if (IsExponentAt(s, i) && m.scientific) {
            out += c;
            const char mode = s[i + 1];
            i += 1;
            int zeros = 0;
            while (i + 1 < s.size() && s[i + 1] == '0') {
                ++zeros;
                ++i;
            }
            // The exponent is padded to at most four digits, however many zeros the mask has.
            if (zeros > 4)
                zeros = 4;
            // A negative exponent shows its minus in either mode; the plus appears only for "E+",
            // not for "E-".
            if (exponent < 0)
                out += '-';
            else if (mode == '+')
                out += '+';
            std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
            if (int(e.size()) < zeros)
                e.insert(0, size_t(zeros) - e.size(), '0');
            out += e;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string FormatFloat(std::string_view mask, double value)
{
    return FormatFloat(mask, value, FormatSettings());
}

namespace {

// Shared by doubles and Currency: picks the section for the sign of the value, then hands over to
// ApplySection. An empty mask, or a number too large for a fixed layout, takes the general form.
std::string FormatDecimal(std::string_view mask, const Decimal& d, int generalPrecision, const TFormatSettings& fs)
{
    if (mask.empty())
        return GeneralDecimal(d, generalPrecision, fs);
    const auto sections = SplitSections(mask);

    // Section 0 is for positive values, 1 for negative and 2 for zero. An absent or empty section
    // falls back to the first.
    size_t idx = 0;
    if (d.IsZero() && sections.size() > 2 && !sections[2].empty())
        idx = 2;
    else if (d.negative && sections.size() > 1 && !sections[1].empty())
        idx = 1;
    std::string_view section = sections[idx];
    MaskInfo info = ScanSection(section);

    // A value that rounds to zero in its own section takes the zero section.
    if (idx != 2 && sections.size() > 2 && !sections[2].empty() && !info.scientific) {
        // Rounds a copy, since the real value is still needed if it does not vanish. -0.001 with
        // "0.00;(0.00);-" starts in section 1, rounds to zero and prints "-".
        Decimal r = d;
        RoundDecimals(r, info.decPlaces);
        if (r.IsZero()) {
            idx = 2;
            section = sections[idx];
            info = ScanSection(section);
        }
    }
    // Too large for a fixed layout: Delphi falls back to the general form.
    if (!info.scientific && d.exponent > 18)
        return GeneralDecimal(d, generalPrecision, fs);
    // Only the first section adds a minus by itself. -5 with "0.00;(0.00)" is shown by its
    // parentheses alone.
    return ApplySection(section, info, d, idx == 0, fs);
}

} // namespace

std::string FormatFloat(std::string_view mask, double value, const TFormatSettings& fs)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    return FormatDecimal(mask, ToDecimal(value), 15, fs);
}

std::string FormatCurr(std::string_view mask, Currency value, const TFormatSettings& fs)
{
    // A Currency never passes through a double, so all of its up to 19 digits survive; that is why
    // the precision is 19 instead of 15.
    return FormatDecimal(mask, CurrencyDecimal(value), 19, fs);
}

std::string CurrToStr(Currency value, const TFormatSettings& fs)
{
    return GeneralDecimal(CurrencyDecimal(value), 19, fs);
}

namespace {

// Delphi's fixed layouts: at most `precision` significant digits, `digits` decimals.
std::string FixedDecimal(Decimal d, int precision, int digits, bool thousands, const TFormatSettings& fs)
{
    // The significant digits are limited before the decimals, so the precision can leave zeros at
    // the end: 12.345 at precision 3 with two decimals becomes 12.3 and prints as 12.30.
    RoundKeep(d, precision);
    RoundDecimals(d, digits);
    std::string ip = IntegerDigits(d);
    if (ip.empty())
        ip = "0";
    std::string out = d.negative ? "-" : "";
    for (size_t i = 0; i < ip.size(); ++i) {
        out += ip[i];
        const size_t rest = ip.size() - 1 - i;
        if (thousands && rest > 0 && rest % 3 == 0 && fs.ThousandSeparator)
            out += fs.ThousandSeparator;
    }
    if (digits > 0) {
        out += fs.DecimalSeparator;
        out += FractionDigits(d, digits);
    }
    return out;
}

// The mantissa is padded with zeros to the full precision and the exponent always carries a sign:
// 1234.5 at precision 7 with 2 exponent digits gives 1.234500E+03.
std::string ExponentDecimal(Decimal d, int precision, int digits, const TFormatSettings& fs)
{
    RoundKeep(d, precision);
    std::string out = d.negative ? "-" : "";
    std::string m = d.digits;
    m.resize(size_t(precision), '0');
    out += m[0];
    if (precision > 1) {
        out += fs.DecimalSeparator;
        out += m.substr(1);
    }
    // Zero has no digits, and its stored exponent 0 would otherwise come out as -1.
    const int e = d.IsZero() ? 0 : d.exponent - 1;
    out += e < 0 ? "E-" : "E+";
    std::string es = std::to_string(e < 0 ? -e : e);
    if (int(es.size()) < digits)
        es.insert(0, size_t(digits) - es.size(), '0');
    out += es;
    return out;
}

// Places the currency text around a number that must arrive without a sign, since the negative
// patterns add their own. The codes are Delphi's; values without a case take the default, among
// them 2 for positive and 9 for negative amounts.
std::string CurrencyLayout(std::string number, bool negative, const TFormatSettings& fs)
{
    const std::string& cs = fs.CurrencyString;
    if (!negative) {
        switch (fs.CurrencyFormat) {
        case 0: return cs + number;
        case 1: return number + cs;
        case 3: return number + " " + cs;
        default: return cs + " " + number;
        }
    }
    switch (fs.NegCurrFormat) {
    case 0: return "(" + cs + number + ")";
    case 1: return "-" + cs + number;
    case 2: return cs + "-" + number;
    case 3: return cs + number + "-";
    case 4: return "(" + number + cs + ")";
    case 5: return "-" + number + cs;
    case 6: return number + "-" + cs;
    case 7: return number + cs + "-";
    case 8: return "-" + number + " " + cs;
    case 10: return number + " " + cs + "-";
    case 11: return cs + " " + number + "-";
    case 12: return cs + " -" + number;
    case 13: return number + "- " + cs;
    case 14: return "(" + cs + " " + number + ")";
    case 15: return "(" + number + " " + cs + ")";
    default: return "-" + cs + " " + number;
    }
}

} // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    // Out-of-range arguments are clamped rather than refused. In the exponent form digits is the
    // minimum width of the exponent, elsewhere it is the number of decimals.
    if (precision < 1)
        precision = 1;
    if (precision > 15)
        precision = 15;
    if (digits < 0)
        digits = 0;
    const Decimal d = ToDecimal(value);
    switch (format) {
    case TFloatFormat::ffGeneral:
        return GeneralDecimal(d, precision, fs);
    case TFloatFormat::ffExponent:
        return ExponentDecimal(d, precision, digits > 4 ? 4 : digits, fs);
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
        if (digits > 18)
            digits = 18;
        // Delphi switches to the exponent form when the integer part has more digits than the precision.
        if (d.exponent > precision && format != TFloatFormat::ffCurrency)
            return GeneralDecimal(d, precision, fs);
        if (format == TFloatFormat::ffFixed)
            return FixedDecimal(d, precision, digits, false, fs);
        if (format == TFloatFormat::ffNumber)
            return FixedDecimal(d, precision, digits, true, fs);
        // The layout writes the sign, so the digits are formatted from an unsigned copy.
        Decimal a = d;
        a.negative = false;
        Decimal r = d;
        // Repeats the rounding of FixedDecimal to learn whether the shown amount is zero; -0.001
        // at two decimals then uses the positive pattern. Currency ignores the precision argument
        // and works with 18 digits.
        RoundKeep(r, 18);
        RoundDecimals(r, digits);
        return CurrencyLayout(FixedDecimal(a, 18, digits, true, fs), !r.IsZero() && d.negative, fs);
    }
    }
    return GeneralDecimal(d, precision, fs);
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

std::string FloatToStr(double value)
{
    return FloatToStr(value, FormatSettings());
}

std::string FloatToStr(double value, const TFormatSettings& fs)
{
    return GeneralFormat(value, 15, fs);
}

bool TryStrToFloat(std::string_view s, double& out, const TFormatSettings& fs)
{
    size_t b = 0, e = s.size();
    // Removes control characters as well as blanks. The cast matters, because UTF-8 bytes would
    // compare as negative where char is signed.
    while (b < e && uint8_t(s[b]) <= ' ')
        ++b;
    while (e > b && uint8_t(s[e - 1]) <= ' ')
        --e;
    // Rebuilds the number in the form std::from_chars reads: a '.' as separator and no leading
    // '+', which it does not accept.
    std::string norm;
    size_t i = b;
    if (i < e && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            norm += '-';
        ++i;
    }
    int mantDigits = 0;
    while (i < e && s[i] >= '0' && s[i] <= '9') {
        norm += s[i++];
        ++mantDigits;
    }
    // Only the separator of fs is taken. Any other mark, a thousands separator included, stops the
    // scan and fails the end check below.
    if (i < e && s[i] == fs.DecimalSeparator) {
        norm += '.';
        ++i;
        while (i < e && s[i] >= '0' && s[i] <= '9') {
            norm += s[i++];
            ++mantDigits;
        }
    }
    // At least one digit is needed on either side of the separator, so ",5" and "5," pass when the
    // separator is a comma, but a lone sign or separator does not.
    if (mantDigits == 0)
        return false;
    if (i < e && (s[i] == 'e' || s[i] == 'E')) {
        norm += 'e';
        ++i;
        if (i < e && (s[i] == '+' || s[i] == '-'))
            norm += s[i++];
        int expDigits = 0;
        while (i < e && s[i] >= '0' && s[i] <= '9') {
            norm += s[i++];
            ++expDigits;
        }
        // An E without digits, as in "1E", is refused instead of being read as 1.
        if (expDigits == 0)
            return false;
    }
    if (i != e)
        return false;
    double v = 0;
    const auto res = std::from_chars(norm.data(), norm.data() + norm.size(), v);
    // A number beyond the range of a double, such as 1E400, fails here.
    if (res.ec != std::errc() || res.ptr != norm.data() + norm.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

double StrToFloat(std::string_view s)
{
    return StrToFloat(s, FormatSettings());
}

double StrToFloat(std::string_view s, const TFormatSettings& fs)
{
    double v = 0;
    if (!TryStrToFloat(s, v, fs))
        throw EConvertError("'" + Excerpt(s) + "' não é um valor de ponto flutuante válido");
    return v;
}

std::string IntToStr(int64_t v)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

bool TryStrToInt(std::string_view s, int64_t& out)
{
    size_t i = 0;
    // Only leading blanks are skipped; a trailing one reaches the digit loop and makes the text
    // invalid.
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    int base = 10;
    // The hexadecimal prefix comes after the sign, so "-$FF" is -255.
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;
    uint64_t acc = 0;
    // The negative side reaches one further, to 2^63, so the smallest int64_t can be read.
    const uint64_t limit = neg ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int dgt;
        if (c >= '0' && c <= '9')
            dgt = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            dgt = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            dgt = c - 'A' + 10;
        else
            return false;
        // Tested before the multiplication so acc never wraps. Hexadecimal obeys the same limit:
        // "$FFFFFFFFFFFFFFFF" is refused and not read as -1.
        if (acc > (limit - uint64_t(dgt)) / uint64_t(base))
            return false;
        acc = acc * uint64_t(base) + uint64_t(dgt);
    }
    // The negation is done in unsigned arithmetic, where a magnitude of 2^63 does not overflow.
    out = neg ? int64_t(0 - acc) : int64_t(acc);
    return true;
}

int64_t StrToInt(std::string_view s)
{
    int64_t v = 0;
    if (!TryStrToInt(s, v))
        throw EConvertError("'" + Excerpt(s) + "' não é um valor inteiro válido");
    return v;
}

int64_t StrToIntDef(std::string_view s, int64_t def)
{
    int64_t v = 0;
    return TryStrToInt(s, v) ? v : def;
}

// ---------------------------------------------------------------------------
// Dates
// ---------------------------------------------------------------------------
namespace {

// Pads but never cuts: month 12 with one digit is still "12", and year 5 with four is "0005".
void AppendNumber(std::string& out, int value, int digits)
{
    std::string s = std::to_string(value);
    if (int(s.size()) < digits)
        s.insert(0, size_t(digits) - s.size(), '0');
    out += s;
}

bool StartsWithNoCase(std::string_view s, size_t i, std::string_view what)
{
    if (i + what.size() > s.size())
        return false;
    for (size_t k = 0; k < what.size(); ++k) {
        char a = s[i + k], b = what[k];
        if (a >= 'a' && a <= 'z')
            a = char(a - 32);
        if (b >= 'a' && b <= 'z')
            b = char(b - 32);
        if (a != b)
            return false;
    }
    return true;
}

// Walks the mask, where the run length of a letter selects the form of its field. Fields that
// stand for a whole format from fs call this method again on that format.
void AppendDateTime(std::string& out, std::string_view f, TDateTime dt, const TFormatSettings& fs, int depth)
{
    // Formats in fs can refer to themselves, for example a short date format containing "ddddd".
    // Stopping below two nested levels ends such a loop.
    if (depth > 2)
        return;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, sec = 0, msec = 0;
    // Both decoders check the range, so an invalid day count throws EConvertError.
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, minute, sec, msec);
    char lastToken = ' ';
    size_t i = 0;
    while (i < f.size()) {
        const char starter = f[i];
        char token = starter;
        if (token >= 'a' && token <= 'z')
            token = char(token - 32);
        if (token >= 'A' && token <= 'Z') {
            // An M whose previous letter was H means minutes, so "hh:mm" and "dd/mm" read
            // differently. Separators and quoted text do not reset lastToken.
            if (token == 'M' && lastToken == 'H')
                token = 'N';
            lastToken = token;
        }
        size_t count = 1;
        // Counts equal characters in the same case and moves i past them; the branches that do not
        // call it have to advance i themselves.
        auto getCount = [&] {
            size_t k = i + 1;
            while (k < f.size() && f[k] == starter)
                ++k;
            count = k - i;
            i = k;
        };
        switch (token) {
        case 'Y':
            getCount();
            // One or two letters give the last two digits of the year, three or more give all
            // four.
            if (count <= 2)
                AppendNumber(out, year % 100, 2);
            else
                AppendNumber(out, year, 4);
            break;
        case 'M':
            getCount();
            if (count <= 2)
                AppendNumber(out, month, int(count));
            else if (count == 3)
                out += fs.ShortMonthNames[size_t(month - 1)];
            else
                out += fs.LongMonthNames[size_t(month - 1)];
            break;
        case 'D':
            getCount();
            if (count <= 2)
                AppendNumber(out, day, int(count));
            else if (count == 3)
                out += fs.ShortDayNames[size_t(DayOfWeek(dt) - 1)];
            else if (count == 4)
                out += fs.LongDayNames[size_t(DayOfWeek(dt) - 1)];
            else if (count == 5)
                AppendDateTime(out, fs.ShortDateFormat, dt, fs, depth + 1);
            else
                AppendDateTime(out, fs.LongDateFormat, dt, fs, depth + 1);
            break;
        case 'H': {
            getCount();
            // A 12-hour clock when an am/pm marker follows before the next hour field.
            bool twelve = false;
            char quote = 0;
            // Looks ahead from the end of the hour field without moving i. Quoted text is skipped
            // so that an A in a literal is not taken for a marker.
            for (size_t p = i; p < f.size(); ++p) {
                const char c = f[p];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                    continue;
                }
                if (c == '\'' || c == '"') {
                    quote = c;
                } else if (c == 'a' || c == 'A') {
                    twelve = StartsWithNoCase(f, p, "AM/PM") || StartsWithNoCase(f, p, "A/P") ||
                             StartsWithNoCase(f, p, "AMPM");
                    break;
                } else if (c == 'h' || c == 'H') {
                    break;
                }
            }
            int h = hour;
            if (twelve) {
                // Midnight shows as 12 and 13:00 as 1; noon stays 12.
                if (h == 0)
                    h = 12;
                else if (h > 12)
                    h -= 12;
            }
            AppendNumber(out, h, count > 2 ? 2 : int(count));
            break;
        }
        case 'N':
            getCount();
            AppendNumber(out, minute, count > 2 ? 2 : int(count));
            break;
        case 'S':
            getCount();
            AppendNumber(out, sec, count > 2 ? 2 : int(count));
            break;
        case 'Z':
            getCount();
            // A single z is unpadded, two or more always give three digits: 7 ms is "7" or "007".
            AppendNumber(out, msec, count > 1 ? 3 : 1);
            break;
        case 'T':
            getCount();
            AppendDateTime(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, fs, depth + 1);
            break;
        case 'C':
            getCount();
            AppendDateTime(out, fs.ShortDateFormat, dt, fs, depth + 1);
            // Midnight shows the date alone. Milliseconds are not considered, so 00:00:00.500
            // counts as midnight here.
            if (hour != 0 || minute != 0 || sec != 0) {
                out += ' ';
                AppendDateTime(out, fs.LongTimeFormat, dt, fs, depth + 1);
            }
            break;
        case 'A': {
            const bool pm = hour >= 12;
            if (StartsWithNoCase(f, i, "AM/PM")) {
                // The marker keeps the case the mask gives it.
                const std::string_view src = f.substr(pm ? i + 3 : i, 2);
                // Copies two characters from the mask itself: the ones after the slash in the
                // afternoon, the ones before it in the morning.
                out.append(src);
                i += 5;
            } else if (StartsWithNoCase(f, i, "A/P")) {
                out += f[pm ? i + 2 : i];
                i += 3;
            } else if (StartsWithNoCase(f, i, "AMPM")) {
                out += pm ? fs.TimePMString : fs.TimeAMString;
                i += 4;
            } else {
                // An A that starts no marker is plain text.
                out += starter;
                ++i;
            }
            break;
        }
        case '/':
            out += fs.DateSeparator;
            ++i;
            break;
        case ':':
            out += fs.TimeSeparator;
            ++i;
            break;
        case '\'':
        case '"': {
            const size_t end = f.find(starter, i + 1);
            // An unclosed quote takes the rest of the mask as literal text.
            const size_t stop = end == std::string_view::npos ? f.size() : end;
            out.append(f.substr(i + 1, stop - i - 1));
            i = stop + 1;
            break;
        }
        default:
            out += starter;
            ++i;
            break;
        }
    }
}

// Reads an unsigned number of 1..4 digits at s[i].
bool ScanNumber(std::string_view s, size_t& i, int& value, int& digits)
{
    value = 0;
    digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 4) {
        value = value * 10 + (s[i] - '0');
        ++digits;
        ++i;
    }
    // A fifth digit directly after the fourth makes the field invalid, so "20245" is refused
    // rather than split.
    return digits > 0 && !(i < s.size() && s[i] >= '0' && s[i] <= '9');
}

void SkipBlanks(std::string_view s, size_t& i)
{
    while (i < s.size() && s[i] == ' ')
        ++i;
}

// Delphi's date scanning: the order of day, month and year comes from the short date format.
bool ScanDate(std::string_view s, size_t& i, TDateTime& out, const TFormatSettings& fs)
{
    // The first d, m or y in the format decides the order; a format with none of them leaves day,
    // month, year.
    enum { DMY, MDY, YMD } order = DMY;
    for (char c : fs.ShortDateFormat) {
        if (c == 'd' || c == 'D') { order = DMY; break; }
        if (c == 'm' || c == 'M') { order = MDY; break; }
        if (c == 'y' || c == 'Y') { order = YMD; break; }
    }
    SkipBlanks(s, i);
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!ScanNumber(s, i, n1, l1))
        return false;
    if (i >= s.size() || s[i] != fs.DateSeparator)
        return false;
    ++i;
    if (!ScanNumber(s, i, n2, l2))
        return false;
    int year = 0, month = 0, day = 0, yearDigits = 0;
    if (i < s.size() && s[i] == fs.DateSeparator) {
        ++i;
        if (!ScanNumber(s, i, n3, l3))
            return false;
        switch (order) {
        case DMY: day = n1; month = n2; year = n3; yearDigits = l3; break;
        case MDY: month = n1; day = n2; year = n3; yearDigits = l3; break;
        case YMD: year = n1; month = n2; day = n3; yearDigits = l1; break;
        }
    } else {
        // Without a third number the current year is used. The year-first order then reads the two
        // numbers as month and day.
        int cy = 0, cm = 0, cd = 0;
        DecodeDate(qk::Date(), cy, cm, cd);
        year = cy;
        yearDigits = 4;
        if (order == MDY) { month = n1; day = n2; }
        else if (order == DMY) { day = n1; month = n2; }
        else { month = n1; day = n2; }
    }
    // Moves a short year into the 100 years starting at the current year minus the window. In 2024
    // with a window of 50 that is 1974: 80 becomes 1980, while 30 becomes 1930, lies before 1974
    // and moves to 2030. Years typed with three or four digits are taken as they are.
    if (yearDigits <= 2) {
        int cy = 0, cm = 0, cd = 0;
        DecodeDate(qk::Date(), cy, cm, cd);
        cy -= fs.TwoDigitYearCenturyWindow;
        year += cy / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && year < cy)
            year += 100;
    }
    // Impossible dates such as 31/02 are refused here, since the scan checks only the shape.
    return TryEncodeDate(year, month, day, out);
}

// Hour and minute are required, seconds and milliseconds optional. There is no am/pm handling, so
// a marker is left over for the caller's end check.
bool ScanTime(std::string_view s, size_t& i, TDateTime& out, const TFormatSettings& fs)
{
    SkipBlanks(s, i);
    int h = 0, m = 0, sec = 0, ms = 0, l = 0;
    if (!ScanNumber(s, i, h, l))
        return false;
    if (i >= s.size() || s[i] != fs.TimeSeparator)
        return false;
    ++i;
    if (!ScanNumber(s, i, m, l))
        return false;
    if (i < s.size() && s[i] == fs.TimeSeparator) {
        ++i;
        if (!ScanNumber(s, i, sec, l))
            return false;
        // The digits after the point are a count of milliseconds and not a fraction: "10:00:00.5"
        // means 5 ms.
        if (i < s.size() && (s[i] == fs.DecimalSeparator || s[i] == '.')) {
            ++i;
            if (!ScanNumber(s, i, ms, l))
                return false;
        }
    }
    // Checked here because EncodeTime would throw, and the Try functions have to return false.
    if (h > 23 || m > 59 || sec > 59 || ms > 999)
        return false;
    out = EncodeTime(h, m, sec, ms);
    return true;
}

} // namespace

std::string FormatDateTime(std::string_view mask, TDateTime value)
{
    return FormatDateTime(mask, value, FormatSettings());
}

std::string FormatDateTime(std::string_view mask, TDateTime value, const TFormatSettings& fs)
{
    std::string out;
    AppendDateTime(out, mask.empty() ? std::string_view("c") : mask, value, fs, 0);
    return out;
}

std::string DateToStr(TDateTime d, const TFormatSettings& fs)
{
    return FormatDateTime(fs.ShortDateFormat, d, fs);
}

std::string DateTimeToStr(TDateTime d, const TFormatSettings& fs)
{
    return FormatDateTime("c", d, fs);
}

std::string TimeToStr(TDateTime d, const TFormatSettings& fs)
{
    return FormatDateTime(fs.LongTimeFormat, d, fs);
}

bool TryStrToDate(std::string_view s, TDateTime& out, const TFormatSettings& fs)
{
    size_t i = 0;
    TDateTime d = 0;
    if (!ScanDate(s, i, d, fs))
        return false;
    SkipBlanks(s, i);
    // The whole text must be a date; one followed by a time is refused, which is what
    // TryStrToDateTime is for.
    if (i != s.size())
        return false;
    out = d;
    return true;
}

TDateTime StrToDate(std::string_view s, const TFormatSettings& fs)
{
    TDateTime d = 0;
    if (!TryStrToDate(s, d, fs))
        throw EConvertError("'" + Excerpt(s) + "' não é uma data válida");
    return d;
}

bool TryStrToDateTime(std::string_view s, TDateTime& out, const TFormatSettings& fs)
{
    size_t i = 0;
    TDateTime d = 0, t = 0;
    const size_t save = i;
    // A failed ScanDate may have moved i already, so the position is restored before the text is
    // tried as a time.
    if (!ScanDate(s, i, d, fs)) {
        // A time alone is a time of day 1899-12-30.
        i = save;
        d = 0;
        if (!ScanTime(s, i, t, fs))
            return false;
    } else {
        SkipBlanks(s, i);
        // The time is optional after a date, but anything that follows must be a valid time.
        if (i < s.size() && !ScanTime(s, i, t, fs))
            return false;
    }
    SkipBlanks(s, i);
    if (i != s.size())
        return false;
    out = d + t;
    return true;
}

TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs)
{
    TDateTime d = 0;
    if (!TryStrToDateTime(s, d, fs))
        throw EConvertError("'" + Excerpt(s) + "' não é uma data e hora válida");
    return d;
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

std::string Trim(std::string_view s)
{
    // Bytes up to the space character count as blank, so tabs and line ends go too. Text made only
    // of them gives an empty string.
    size_t b = 0, e = s.size();
    while (b < e && uint8_t(s[b]) <= ' ')
        ++b;
    while (e > b && uint8_t(s[e - 1]) <= ' ')
        --e;
    return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s)
{
    size_t b = 0;
    while (b < s.size() && uint8_t(s[b]) <= ' ')
        ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s)
{
    size_t e = s.size();
    while (e > 0 && uint8_t(s[e - 1]) <= ' ')
        --e;
    return std::string(s.substr(0, e));
}

std::string UpperCase(std::string_view s)
{
    std::string r(s);
    // Changes ASCII letters alone; accented letters need AnsiUpperCase.
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return r;
}

std::string LowerCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return r;
}

bool SameText(std::string_view a, std::string_view b)
{
    // Comparing sizes first is valid because ASCII folding keeps the length.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

namespace {

char32_t ToUpperCp(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c < 0x80)
        return c;
    // Latin-1 pairs lie 32 apart; 0xF7 is the division sign inside that range and has no capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x131)
        return 'I';
    // In this block capitals are even and small letters odd, as 0x100 and 0x101. The parity turns
    // around in the 0x139 to 0x148 and 0x179 to 0x17E ranges.
    if (c >= 0x100 && c <= 0x137 && (c & 1) && c != 0x131)
        return c - 1;
    if (c >= 0x139 && c <= 0x148 && !(c & 1))
        return c - 1;
    if (c >= 0x14A && c <= 0x177 && (c & 1))
        return c - 1;
    if (c >= 0x17A && c <= 0x17E && !(c & 1))
        return c - 1;
    // The final sigma shares its capital with the ordinary one, so it does not come back through
    // ToLowerCp.
    if (c == 0x3C2)
        return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3C9)
        return c - 32;
    if (c >= 0x430 && c <= 0x44F)
        return c - 32;
    if (c >= 0x450 && c <= 0x45F)
        return c - 80;
    return c;
}

char32_t ToLowerCp(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c < 0x80)
        return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c == 0x178)
        return 0xFF;
    // Has to precede the range test below, which would turn 0x130 into the dotless 0x131.
    if (c == 0x130)
        return 'i';
    if (c >= 0x100 && c <= 0x137 && !(c & 1))
        return c + 1;
    if (c >= 0x139 && c <= 0x148 && (c & 1))
        return c + 1;
    if (c >= 0x14A && c <= 0x177 && !(c & 1))
        return c + 1;
    if (c >= 0x179 && c <= 0x17D && (c & 1))
        return c + 1;
    // 0x3A2 is an unassigned gap between the Greek capitals.
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

template <typename F>
std::string MapCodePoints(std::string_view s, F f)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        // Next moves i, so the start is kept for copying a byte that does not decode.
        const size_t start = i;
        char32_t cp = 0;
        if (utf8::Next(s, i, cp))
            utf8::Append(out, f(cp));
        else
            out += s[start];   // a stray byte passes unchanged
    }
    return out;
}

} // namespace

std::string AnsiUpperCase(std::string_view s)
{
    return MapCodePoints(s, ToUpperCp);
}

std::string AnsiLowerCase(std::string_view s)
{
    return MapCodePoints(s, ToLowerCp);
}

bool AnsiSameText(std::string_view a, std::string_view b)
{
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

size_t Utf8Length(std::string_view s)
{
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx; counting the others counts characters without
    // decoding.
    for (char c : s)
        if ((uint8_t(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string Utf8Copy(std::string_view s, size_t index1, size_t count)
{
    return std::string(Utf8Slice(s, index1, count));
}

// Takes count characters from the 1-based index1 as a view into s, which must outlive the result.
// Slice 2, 2 of "ação" is "çã". A start past the end gives an empty view, and a count too large
// stops at the end.
std::string_view Utf8Slice(std::string_view s, size_t index1, size_t count)
{
    if (index1 < 1)
        index1 = 1;
    // Byte offset of the character index1.
    size_t ch = 1, i = 0;
    while (i < s.size() && ch < index1) {
        ++i;
        while (i < s.size() && (uint8_t(s[i]) & 0xC0) == 0x80)
            ++i;
        ++ch;
    }
    const size_t begin = i;
    size_t taken = 0;
    while (i < s.size() && taken < count) {
        // Steps over the lead byte and then its continuation bytes, so a character is never cut in
        // two.
        ++i;
        while (i < s.size() && (uint8_t(s[i]) & 0xC0) == 0x80)
            ++i;
        ++taken;
    }
    return s.substr(begin, i - begin);
}

std::string StringOfChar(char c, int count)
{
    // Zero and negative counts give an empty string; without the test a negative one would become
    // a huge size_t.
    return count > 0 ? std::string(size_t(count), c) : std::string();
}

} // namespace qk
