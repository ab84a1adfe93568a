// Oracle built-in functions for SQLite. Text results that come out empty are
// NULL, as on the server; date results carry the subtype 'D'.
#include "platform/db/sqlite/oracle_functions.h"

#include <sqlite3.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/utf8.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace qk::db::sqlite {

namespace {

// ---------------------------------------------------------------------------
// Day counts

double MakeDate(int y, int m, int d) { return double(qk::DayNumber(y, m, d)); }

struct DT {
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
};
struct OraError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

DT Split(double v) {
    // Years 1 to 9999 only, as the server's dates.
    if (!std::isfinite(v) || v < -693593 || v >= 2958466) throw OraError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    DT t;
    double day = std::floor(v);
    int64_t ms = std::llround((v - day) * 86400000.0);
    if (ms >= 86400000) { day += 1; ms = 0; }
    qk::DecodeDayNumber(int64_t(day), t.y, t.mo, t.d);
    int64_t secs = ms / 1000;
    t.h = int(secs / 3600);
    t.mi = int(secs / 60 % 60);
    t.s = int(secs % 60);
    return t;
}
double Join(const DT& t) { return MakeDate(t.y, t.mo, t.d) + (t.h * 3600 + t.mi * 60 + t.s) / 86400.0; }

const char* kMonthsEn[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
                           "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* kMonthsPt[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO",
                           "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const char* kMonAbbrEn[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* kMonAbbrPt[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
const char* kDaysEn[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const char* kDaysPt[] = {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA",
                         "SÁBADO"};
const char* kDyEn[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* kDyPt[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

int WeekDay(double v) {   // 0 = Sunday
    int64_t day = int64_t(std::floor(v));
    // 1899-12-30 was a Saturday.
    return int(((day + 6) % 7 + 7) % 7);
}

// ---------------------------------------------------------------------------
// UTF-8

std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        char32_t cp;
        int n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
        else if ((c >> 3) == 30) { cp = c & 0x07; n = 4; }
        else { out.push_back(c); ++i; continue; }
        if (i + size_t(n) > s.size()) { out.push_back(c); ++i; continue; }
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            unsigned char cc = s[i + size_t(k)];
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) { out.push_back(c); ++i; continue; }
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}
using qk::utf8::Append;
std::string Encode(const std::vector<char32_t>& v, size_t from = 0, size_t count = std::string::npos) {
    std::string out;
    size_t end = count == std::string::npos ? v.size() : std::min(v.size(), from + count);
    for (size_t i = from; i < end; ++i) Append(out, v[i]);
    return out;
}

char32_t ToUpperCp(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (evenUpper && (c % 2 == 1)) return c - 1;
        if (oddUpper && (c % 2 == 0)) return c - 1;
    }
    return c;
}
char32_t ToLowerCp(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (evenUpper && (c % 2 == 0)) return c + 1;
        if (oddUpper && (c % 2 == 1)) return c + 1;
    }
    return c;
}
bool IsLetterCp(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7);
}

std::string AsciiUpper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// ---------------------------------------------------------------------------
// Values

bool IsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }
bool IsNum(sqlite3_value* v) {
    int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}
bool IsDate(sqlite3_value* v) { return IsNum(v) && sqlite3_value_subtype(v) == QkDateSubtype; }

SessionState* SessionOf(sqlite3_context* ctx) {
    SqliteConnection* c = SqliteConnection::FromHandle(sqlite3_context_db_handle(ctx));
    return c ? &c->Session() : nullptr;
}
std::string SessionVar(sqlite3_context* ctx, const char* name, const char* def) {
    SessionState* s = SessionOf(ctx);
    if (s) {
        auto it = s->vars.find(name);
        if (it != s->vars.end() && !it->second.empty()) return it->second;
    }
    return def;
}
bool Portuguese(sqlite3_context* ctx) {
    std::string lang = AsciiUpper(SessionVar(ctx, "NLS_DATE_LANGUAGE", "AMERICAN"));
    return lang.find("PORTUGUESE") != std::string::npos;
}

std::string Text(sqlite3_value* v, sqlite3_context* ctx = nullptr);

void ResultText(sqlite3_context* ctx, const std::string& s) {
    if (s.empty()) sqlite3_result_null(ctx);
    else sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}
void ResultDate(sqlite3_context* ctx, double d) {
    sqlite3_result_double(ctx, d);
    sqlite3_result_subtype(ctx, QkDateSubtype);
}
void ResultNumber(sqlite3_context* ctx, double d) {
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) sqlite3_result_int64(ctx, int64_t(d));
    else sqlite3_result_double(ctx, d);
}
void Error(sqlite3_context* ctx, const std::string& msg) { sqlite3_result_error(ctx, msg.c_str(), int(msg.size())); }

// Number from text as the server reads it ('.' decimal; ',' too when the
// session says so); raises ORA-01722.
double ParseNumber(const std::string& in, char decimal = '.') {
    std::string s;
    for (char c : in) s += (c == decimal) ? '.' : c;
    size_t b = s.find_first_not_of(" \t");
    size_t e = s.find_last_not_of(" \t");
    if (b == std::string::npos) throw OraError("ORA-01722: invalid number");
    s = s.substr(b, e - b + 1);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (!end || *end != 0 || s == "." || s.find_first_of("xXnN") != std::string::npos) throw OraError("ORA-01722: invalid number");
    return d;
}
double Num(sqlite3_value* v) {
    if (IsNum(v)) return sqlite3_value_double(v);
    return ParseNumber(Text(v));
}
// A whole-number argument (positions, lengths, counts), truncated and kept in range.
int64_t Int(sqlite3_value* v) {
    double d = std::trunc(Num(v));
    if (std::isnan(d)) return 0;
    return int64_t(std::clamp(d, -1.0e15, 1.0e15));
}

} // namespace

std::string OracleNumberText(double value) {
    if (!std::isfinite(value)) return value > 0 ? "~" : "-~";
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    if (s.find('e') != std::string::npos) {
        // Oracle writes 1.5E+20 style for very large or small numbers.
        std::string mant = s.substr(0, s.find('e'));
        int ex = std::atoi(s.c_str() + s.find('e') + 1);
        std::snprintf(buf, sizeof buf, "%sE%c%02d", mant.c_str(), ex < 0 ? '-' : '+', std::abs(ex));
        return buf;
    }
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return s;
}

std::string OracleUpper(const std::string& utf8) {
    auto cps = Decode(utf8);
    for (auto& c : cps) c = ToUpperCp(c);
    return Encode(cps);
}
std::string OracleLower(const std::string& utf8) {
    auto cps = Decode(utf8);
    for (auto& c : cps) c = ToLowerCp(c);
    return Encode(cps);
}

namespace {

std::string Text(sqlite3_value* v, sqlite3_context* ctx) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        if (ctx && IsDate(v))
            return OracleFormatDate(sqlite3_value_double(v), SessionVar(ctx, "NLS_DATE_FORMAT", "DD/MM/YYYY"), Portuguese(ctx));
        return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT: {
        if (ctx && IsDate(v))
            return OracleFormatDate(sqlite3_value_double(v), SessionVar(ctx, "NLS_DATE_FORMAT", "DD/MM/YYYY"), Portuguese(ctx));
        std::string t = OracleNumberText(sqlite3_value_double(v));
        if (ctx) {
            // The session's decimal character, as the server's implicit conversion.
            std::string nls = SessionVar(ctx, "NLS_NUMERIC_CHARACTERS", ".,");
            if (!nls.empty() && nls[0] != '.')
                for (auto& c : t)
                    if (c == '.') c = nls[0];
        }
        return t;
    }
    default: {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return t ? std::string(t, size_t(sqlite3_value_bytes(v))) : std::string();
    }
    }
}

// ---------------------------------------------------------------------------
// Date formats

struct FmtTok {
    std::string el;     // upper-case element, or empty for literal
    std::string lit;
    std::string raw;    // as written (case of names)
};

std::vector<FmtTok> ParseDateFormat(const std::string& f) {
    static const char* els[] = {"SSSSS", "MONTH", "HH24", "HH12", "YYYY", "RRRR", "A.M.", "P.M.", "YYY", "MON",
                                "DDD",   "DAY",   "YY",   "RR",   "MM",   "DD",   "DY",   "HH",   "MI",  "SS",
                                "AM",    "PM",    "FM",   "WW",   "IW",   "Y",    "D",    "Q",    "J"};
    std::vector<FmtTok> out;
    std::string up = AsciiUpper(f);
    size_t i = 0;
    while (i < f.size()) {
        if (f[i] == '"') {
            size_t e = f.find('"', i + 1);
            if (e == std::string::npos) e = f.size();
            out.push_back({"", f.substr(i + 1, e - i - 1), ""});
            i = e + 1;
            continue;
        }
        bool hit = false;
        for (auto* el : els) {
            size_t n = std::strlen(el);
            if (up.compare(i, n, el) == 0) {
                out.push_back({el, "", f.substr(i, n)});
                i += n;
                hit = true;
                break;
            }
        }
        if (hit) continue;
        if (std::isalpha(static_cast<unsigned char>(f[i]))) throw OraError("ORA-01821: date format not recognized");
        out.push_back({"", std::string(1, f[i]), ""});
        ++i;
    }
    return out;
}

// Name in the case the element was written: "MON" → JAN, "Mon" → Jan, "mon" → jan.
std::string CaseLike(const std::string& raw, const std::string& upperName) {
    if (raw.size() >= 2 && std::islower(static_cast<unsigned char>(raw[0]))) return OracleLower(upperName);
    if (raw.size() >= 2 && std::isupper(static_cast<unsigned char>(raw[0])) &&
        std::islower(static_cast<unsigned char>(raw[1]))) {
        auto cps = Decode(upperName);
        for (size_t k = 1; k < cps.size(); ++k) cps[k] = ToLowerCp(cps[k]);
        return Encode(cps);
    }
    return upperName;
}

std::string Pad2(int v, bool fm) {
    char b[16];
    std::snprintf(b, sizeof b, fm ? "%d" : "%02d", v);
    return b;
}

std::string PadName(const std::string& s, size_t width, bool fm) {
    if (fm) return s;
    size_t n = Decode(s).size();
    return n < width ? s + std::string(width - n, ' ') : s;
}

} // namespace

std::string OracleFormatDate(double v, const std::string& format, bool pt) {
    DT t = Split(v);
    bool fm = false;
    std::string out;
    for (const auto& tk : ParseDateFormat(format)) {
        const std::string& e = tk.el;
        char b[32];
        if (e.empty()) out += tk.lit;
        else if (e == "FM") fm = !fm;
        else if (e == "YYYY" || e == "RRRR") { std::snprintf(b, sizeof b, fm ? "%d" : "%04d", t.y); out += b; }
        else if (e == "YYY") { std::snprintf(b, sizeof b, "%03d", t.y % 1000); out += b; }
        else if (e == "YY" || e == "RR") out += Pad2(t.y % 100, false);
        else if (e == "Y") out += std::to_string(t.y % 10);
        else if (e == "MM") out += Pad2(t.mo, fm);
        else if (e == "MON") out += CaseLike(tk.raw, (pt ? kMonAbbrPt : kMonAbbrEn)[t.mo - 1]);
        else if (e == "MONTH") out += PadName(CaseLike(tk.raw, (pt ? kMonthsPt : kMonthsEn)[t.mo - 1]), 9, fm);
        else if (e == "DD") out += Pad2(t.d, fm);
        else if (e == "DDD") {
            int doy = int(MakeDate(t.y, t.mo, t.d) - MakeDate(t.y, 1, 1)) + 1;
            std::snprintf(b, sizeof b, fm ? "%d" : "%03d", doy);
            out += b;
        } else if (e == "D") out += std::to_string(WeekDay(v) + 1);
        else if (e == "DAY") out += PadName(CaseLike(tk.raw, (pt ? kDaysPt : kDaysEn)[WeekDay(v)]), pt ? 13 : 9, fm);
        else if (e == "DY") out += CaseLike(tk.raw, (pt ? kDyPt : kDyEn)[WeekDay(v)]);
        else if (e == "HH24") out += Pad2(t.h, fm);
        else if (e == "HH" || e == "HH12") out += Pad2(t.h % 12 == 0 ? 12 : t.h % 12, fm);
        else if (e == "MI") out += Pad2(t.mi, fm);
        else if (e == "SS") out += Pad2(t.s, fm);
        else if (e == "SSSSS") { std::snprintf(b, sizeof b, "%05d", t.h * 3600 + t.mi * 60 + t.s); out += b; }
        else if (e == "AM" || e == "PM") out += t.h < 12 ? "AM" : "PM";
        else if (e == "A.M." || e == "P.M.") out += t.h < 12 ? "A.M." : "P.M.";
        else if (e == "Q") out += std::to_string((t.mo - 1) / 3 + 1);
        else if (e == "WW") out += Pad2(int(MakeDate(t.y, t.mo, t.d) - MakeDate(t.y, 1, 1)) / 7 + 1, fm);
        else if (e == "J") out += std::to_string(int64_t(std::floor(v)) + 2415019);
        else if (e == "IW") {
            double day = std::floor(v);
            int wd = (WeekDay(day) + 6) % 7;   // Monday = 0
            double thursday = day - wd + 3;
            DT th = Split(thursday);
            int week = int(thursday - MakeDate(th.y, 1, 1)) / 7 + 1;
            out += Pad2(week, fm);
        }
    }
    return out;
}

namespace {

int MonthFromName(const std::string& upperName) {
    for (int m = 0; m < 12; ++m) {
        if (upperName == kMonAbbrEn[m] || upperName == kMonAbbrPt[m] || upperName == kMonthsEn[m] ||
            upperName == kMonthsPt[m])
            return m + 1;
    }
    return 0;
}

// TO_DATE(text, fmt). Missing year/month take the current ones, a missing day 1.
double ParseDate(const std::string& text, const std::string& format, double now) {
    DT cur = Split(now);
    DT t;
    t.y = cur.y;
    t.mo = cur.mo;
    t.d = 1;
    bool pm = false, hasAmPm = false;
    size_t i = 0;
    auto skipSpaces = [&] { while (i < text.size() && text[i] == ' ') ++i; };
    auto digits = [&](size_t maxLen) -> int {
        skipSpaces();
        size_t st = i;
        while (i < text.size() && i - st < maxLen && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == st) throw OraError("ORA-01858: a non-numeric character was found where a numeric was expected");
        return std::stoi(text.substr(st, i - st));
    };
    for (const auto& tk : ParseDateFormat(format)) {
        const std::string& e = tk.el;
        if (e.empty()) {
            // Punctuation matches any punctuation or nothing.
            for (char c : tk.lit) {
                (void)c;
                if (i < text.size() && !std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
            }
            continue;
        }
        if (e == "FM") continue;
        if (e == "YYYY" || e == "RRRR") {
            size_t st = i;
            t.y = digits(4);
            if (e == "RRRR" && i - st <= 2) t.y += t.y < 50 ? 2000 : 1900;
        } else if (e == "YY") t.y = cur.y / 100 * 100 + digits(2);
        else if (e == "RR") {
            int yy = digits(2);
            int c = cur.y / 100 * 100, last2 = cur.y % 100;
            if (last2 < 50) t.y = yy < 50 ? c + yy : c - 100 + yy;
            else t.y = yy < 50 ? c + 100 + yy : c + yy;
        } else if (e == "MM") t.mo = digits(2);
        else if (e == "MON" || e == "MONTH") {
            skipSpaces();
            size_t st = i;
            while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i])) && text[i] != ' ' &&
                   text[i] != '/' && text[i] != '-' && text[i] != '.' && text[i] != ',')
                ++i;
            t.mo = MonthFromName(OracleUpper(text.substr(st, i - st)));
            if (t.mo == 0) throw OraError("ORA-01843: not a valid month");
        } else if (e == "DD") t.d = digits(2);
        else if (e == "HH24") t.h = digits(2);
        else if (e == "HH" || e == "HH12") { t.h = digits(2); hasAmPm = true; }
        else if (e == "MI") t.mi = digits(2);
        else if (e == "SS") t.s = digits(2);
        else if (e == "AM" || e == "PM" || e == "A.M." || e == "P.M.") {
            skipSpaces();
            std::string w = AsciiUpper(text.substr(i, e.size()));
            pm = w[0] == 'P';
            i += e.size();
            hasAmPm = true;
        } else {
            throw OraError("ORA-01821: date format not recognized");
        }
    }
    skipSpaces();
    if (i < text.size()) throw OraError("ORA-01830: date format picture ends before converting entire input string");
    if (hasAmPm) {
        if (t.h < 1 || t.h > 12) throw OraError("ORA-01849: hour must be between 1 and 12");
        if (pm && t.h < 12) t.h += 12;
        if (!pm && t.h == 12) t.h = 0;
    }
    if (t.mo < 1 || t.mo > 12) throw OraError("ORA-01843: not a valid month");
    if (t.d < 1 || t.d > qk::DaysInMonth(t.y, t.mo))
        throw OraError("ORA-01847: day of month must be between 1 and last day of month");
    if (t.h > 23) throw OraError("ORA-01850: hour must be between 0 and 23");
    if (t.mi > 59) throw OraError("ORA-01851: minutes must be between 0 and 59");
    if (t.s > 59) throw OraError("ORA-01852: seconds must be between 0 and 59");
    return Join(t);
}

bool FormatHasTime(const std::string& format) {
    for (const auto& tk : ParseDateFormat(format))
        if (tk.el.rfind("HH", 0) == 0 || tk.el == "MI" || tk.el == "SS" || tk.el == "SSSSS") return true;
    return false;
}

double TruncDate(double v, const std::string& fmtIn) {
    std::string f = AsciiUpper(fmtIn);
    DT t = Split(v);
    if (f == "DD" || f == "DDD" || f == "J") return std::floor(v);
    if (f == "MM" || f == "MON" || f == "MONTH" || f == "RM") return MakeDate(t.y, t.mo, 1);
    if (f == "YYYY" || f == "YYY" || f == "YY" || f == "Y" || f == "YEAR" || f == "SYYYY" || f == "RRRR" || f == "RR")
        return MakeDate(t.y, 1, 1);
    if (f == "Q") return MakeDate(t.y, (t.mo - 1) / 3 * 3 + 1, 1);
    if (f == "HH" || f == "HH12" || f == "HH24") return std::floor(v) + t.h / 24.0;
    if (f == "MI") return std::floor(v) + (t.h * 60 + t.mi) / 1440.0;
    if (f == "D" || f == "DY" || f == "DAY") return std::floor(v) - WeekDay(v);
    if (f == "IW") return std::floor(v) - (WeekDay(v) + 6) % 7;
    throw OraError("ORA-01898: too many precision specifiers");
}

// Decimal rounding of a double as the server rounds its decimal numbers.
double RoundDecimal(double x, int digits, bool truncate) {
    if (!std::isfinite(x)) return x;
    if (digits > 15) return x;
    if (digits < -300) return 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15e", x);   // 16 significant digits, decimal
    double scaled = std::strtod(buf, nullptr) * std::pow(10.0, digits);
    // Correct for binary noise: use 15 significant digits of the scaled value.
    std::snprintf(buf, sizeof buf, "%.14e", scaled);
    scaled = std::strtod(buf, nullptr);
    double r = truncate ? std::trunc(scaled) : std::round(scaled);
    return r / std::pow(10.0, digits);
}

double AddMonths(double v, int n) {
    DT t = Split(v);
    bool lastDay = t.d == qk::DaysInMonth(t.y, t.mo);
    int total = t.y * 12 + (t.mo - 1) + n;
    if (total < 12 || total >= 10000 * 12) throw OraError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    int y = total / 12, m = total % 12 + 1;
    int d = lastDay ? qk::DaysInMonth(y, m) : std::min(t.d, qk::DaysInMonth(y, m));
    return MakeDate(y, m, d) + (v - std::floor(v));
}

// ---------------------------------------------------------------------------
// Number formats for TO_CHAR(n, fmt)

std::string FormatNumber(double v, const std::string& fmtIn, char decSep, char grpSep) {
    std::string f = AsciiUpper(fmtIn);
    bool fm = false;
    if (f.rfind("FM", 0) == 0) { fm = true; f.erase(0, 2); }
    bool sTrail = false, sLead = false, miTrail = false;
    if (!f.empty() && f[0] == 'S') { sLead = true; f.erase(0, 1); }
    if (f.size() >= 2 && f.compare(f.size() - 2, 2, "MI") == 0) { miTrail = true; f.erase(f.size() - 2); }
    if (!f.empty() && f.back() == 'S') { sTrail = true; f.pop_back(); }
    size_t dp = f.find_first_of(".D");
    std::string ip = dp == std::string::npos ? f : f.substr(0, dp);
    std::string fp = dp == std::string::npos ? "" : f.substr(dp + 1);
    int decimals = 0;
    for (char c : fp)
        if (c == '9' || c == '0') ++decimals;
        else throw OraError("ORA-01481: invalid number format model");
    for (char c : ip)
        if (c != '9' && c != '0' && c != ',' && c != 'G' && c != '$' && c != 'L')
            throw OraError("ORA-01481: invalid number format model");
    bool neg = v < 0;
    double a = RoundDecimal(std::fabs(v), decimals, false);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, a);
    std::string num = buf;
    std::string intDigits = num.substr(0, num.find('.'));
    std::string decDigits = decimals ? num.substr(num.find('.') + 1) : "";
    if (a == 0) neg = false;
    int positions = 0;
    for (char c : ip) positions += (c == '9' || c == '0');
    bool intZero = intDigits == "0";
    size_t firstZero = ip.find('0');
    size_t width = f.size() + 1;
    if (!intZero && int(intDigits.size()) > positions) return std::string(width, '#');
    // Integer part, right to left.
    std::string out;
    int di = int(intDigits.size()) - 1;
    if (intZero && decimals > 0) di = -1;   // ".50", not "0.50", unless a 0 asks for it
    int posFromLeft = int(ip.size()) - 1;
    bool printedAll = false;
    for (int k = int(ip.size()) - 1; k >= 0; --k, --posFromLeft) {
        char c = ip[k];
        bool zeroFill = firstZero != std::string::npos && size_t(k) >= firstZero;
        if (c == '9' || c == '0') {
            if (di >= 0) out.insert(out.begin(), intDigits[size_t(di--)]);
            else if (zeroFill) out.insert(out.begin(), '0');
            else { out.insert(out.begin(), ' '); printedAll = true; }
        } else if (c == ',' || c == 'G') {
            bool more = di >= 0 || (firstZero != std::string::npos && size_t(k) > firstZero);
            out.insert(out.begin(), more ? grpSep : ' ');
        } else if (c == '$') {
            // placed after sign below
        }
    }
    (void)printedAll;
    // Move leading blanks out, put the sign next to the first digit.
    size_t firstNon = out.find_first_not_of(' ');
    std::string lead = firstNon == std::string::npos ? out : out.substr(0, firstNon);
    std::string body = firstNon == std::string::npos ? "" : out.substr(firstNon);
    if (ip.find('$') != std::string::npos) body = "$" + body;
    if (dp != std::string::npos) {
        std::string dec = decDigits;
        if (fm) {
            // Trailing zeros of 9 positions go.
            int k = int(fp.size()) - 1;
            while (!dec.empty() && k >= 0 && fp[size_t(k)] == '9' && dec.back() == '0') { dec.pop_back(); --k; }
        }
        body += (f[dp] == 'D' ? decSep : '.');
        body += dec;
    }
    std::string sign;
    if (sLead) sign = neg ? "-" : "+";
    else if (!sTrail && !miTrail) sign = neg ? "-" : (fm ? "" : " ");
    std::string result = lead + sign + body;
    if (sTrail) result += neg ? "-" : "+";
    if (miTrail) result += neg ? "-" : (fm ? "" : " ");
    if (fm) {
        size_t b = result.find_first_not_of(' ');
        result = b == std::string::npos ? "" : result.substr(b);
        while (!result.empty() && result.back() == ' ') result.pop_back();
        if (result.empty() || result == "-") result = "0";
    }
    return result;
}

void NumericSeparators(sqlite3_context* ctx, char& dec, char& grp) {
    std::string s = SessionVar(ctx, "NLS_NUMERIC_CHARACTERS", ".,");
    dec = s.size() > 0 ? s[0] : '.';
    grp = s.size() > 1 ? s[1] : ',';
}

// Oracle comparison used by DECODE, GREATEST and LEAST: numbers numerically
// (text converted to number), text by bytes.
int Compare(sqlite3_value* a, sqlite3_value* b) {
    if (IsNum(a) || IsNum(b)) {
        double x = Num(a), y = Num(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    std::string x = Text(a), y = Text(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// ---------------------------------------------------------------------------
// SQL functions

#define QK_FN(name) void name(sqlite3_context* ctx, int argc, sqlite3_value** argv)
#define QK_GUARD_BEGIN try {
#define QK_GUARD_END                                                  \
    }                                                                 \
    catch (const std::exception& e) {                                 \
        Error(ctx, e.what());                                         \
    }

QK_FN(FnSysdate) {
    (void)argc; (void)argv;
    SqliteConnection* c = SqliteConnection::FromHandle(sqlite3_context_db_handle(ctx));
    ResultDate(ctx, c ? c->ServerNow() : 0.0);
}
QK_FN(FnUser) {
    (void)argc; (void)argv;
    SessionState* s = SessionOf(ctx);
    ResultText(ctx, s ? s->user : std::string());
}
QK_FN(FnNextval) {
    QK_GUARD_BEGIN
    (void)argc;
    SqliteConnection* c = SqliteConnection::FromHandle(sqlite3_context_db_handle(ctx));
    if (!c) return Error(ctx, "ORA-02289: sequence does not exist");
    sqlite3_result_int64(ctx, c->NextVal(Text(argv[0])));
    QK_GUARD_END
}
QK_FN(FnCurrval) {
    QK_GUARD_BEGIN
    (void)argc;
    SqliteConnection* c = SqliteConnection::FromHandle(sqlite3_context_db_handle(ctx));
    if (!c) return Error(ctx, "ORA-02289: sequence does not exist");
    sqlite3_result_int64(ctx, c->CurrVal(Text(argv[0])));
    QK_GUARD_END
}
QK_FN(FnConcat) {
    QK_GUARD_BEGIN
    bool any = false;
    std::string out;
    for (int i = 0; i < argc; ++i) {
        if (IsNull(argv[i])) continue;
        any = true;
        out += Text(argv[i], ctx);
    }
    if (!any) sqlite3_result_null(ctx);
    else ResultText(ctx, out);
    QK_GUARD_END
}
QK_FN(FnExtract) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[1])) return sqlite3_result_null(ctx);
    std::string part = AsciiUpper(Text(argv[0]));
    DT t = Split(Num(argv[1]));
    int v;
    if (part == "YEAR") v = t.y;
    else if (part == "MONTH") v = t.mo;
    else if (part == "DAY") v = t.d;
    else if (part == "HOUR") v = t.h;
    else if (part == "MINUTE") v = t.mi;
    else if (part == "SECOND") v = t.s;
    else return Error(ctx, "ORA-30076: invalid extract field for extract source");
    sqlite3_result_int64(ctx, v);
    QK_GUARD_END
}
// SYS_CONTEXT('USERENV', name): the session's user; NULL for what this database does not keep.
QK_FN(FnSysContext) {
    QK_GUARD_BEGIN
    (void)argc;
    std::string ns = AsciiUpper(Text(argv[0])), name = AsciiUpper(Text(argv[1]));
    SessionState* s = SessionOf(ctx);
    if (ns == "USERENV" && s && (name == "SESSION_USER" || name == "CURRENT_USER" || name == "CURRENT_SCHEMA"))
        return ResultText(ctx, name == "CURRENT_SCHEMA" ? std::string("TALVO") : s->user);
    sqlite3_result_null(ctx);
    QK_GUARD_END
}
// QK_DIV(a, b, c, ...) = a / b / c ...: the translator writes a chain of
// divisions as one call.
QK_FN(FnDiv) {
    QK_GUARD_BEGIN
    if (argc < 2) return Error(ctx, "ORA-00938: not enough arguments for function");
    // Step by step, as the nested divisions would go: a NULL quotient stays
    // NULL, a zero divisor before that raises.
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    double q = Num(argv[0]);
    for (int i = 1; i < argc; ++i) {
        if (IsNull(argv[i])) return sqlite3_result_null(ctx);
        double b = Num(argv[i]);
        if (b == 0) return Error(ctx, "ORA-01476: divisor is equal to zero");
        q /= b;
    }
    ResultNumber(ctx, q);
    QK_GUARD_END
}
QK_FN(FnNvl) {
    (void)argc;
    sqlite3_result_value(ctx, IsNull(argv[0]) ? argv[1] : argv[0]);
}
QK_FN(FnNvl2) {
    (void)argc;
    sqlite3_result_value(ctx, IsNull(argv[0]) ? argv[2] : argv[1]);
}
QK_FN(FnDecode) {
    QK_GUARD_BEGIN
    if (argc < 3) return Error(ctx, "ORA-00938: not enough arguments for function");
    sqlite3_value* e = argv[0];
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        sqlite3_value* s = argv[i];
        bool match = IsNull(e) ? IsNull(s) : (!IsNull(s) && Compare(e, s) == 0);
        if (match) return sqlite3_result_value(ctx, argv[i + 1]);
    }
    if (i < argc) sqlite3_result_value(ctx, argv[i]);
    else sqlite3_result_null(ctx);
    QK_GUARD_END
}
QK_FN(FnGreatestLeast) {
    QK_GUARD_BEGIN
    bool greatest = sqlite3_user_data(ctx) != nullptr;
    if (argc < 1) return Error(ctx, "ORA-00938: not enough arguments for function");
    for (int i = 0; i < argc; ++i)
        if (IsNull(argv[i])) return sqlite3_result_null(ctx);
    int best = 0;
    for (int i = 1; i < argc; ++i) {
        int c = Compare(argv[i], argv[best]);
        if (greatest ? c > 0 : c < 0) best = i;
    }
    sqlite3_result_value(ctx, argv[best]);
    QK_GUARD_END
}
QK_FN(FnSubstr) {
    QK_GUARD_BEGIN
    if (IsNull(argv[0]) || IsNull(argv[1]) || (argc > 2 && IsNull(argv[2]))) return sqlite3_result_null(ctx);
    auto cps = Decode(Text(argv[0], ctx));
    int64_t n = int64_t(cps.size());
    int64_t pos = Int(argv[1]);
    int64_t start;
    if (pos == 0) start = 0;
    else if (pos > 0) start = pos - 1;
    else start = n + pos;
    if (start < 0 || start >= n) return sqlite3_result_null(ctx);
    int64_t len = n - start;
    if (argc > 2) {
        int64_t l = Int(argv[2]);
        if (l < 1) return sqlite3_result_null(ctx);
        len = std::min<int64_t>(len, l);
    }
    ResultText(ctx, Encode(cps, size_t(start), size_t(len)));
    QK_GUARD_END
}
QK_FN(FnInstr) {
    QK_GUARD_BEGIN
    for (int i = 0; i < argc; ++i)
        if (IsNull(argv[i])) return sqlite3_result_null(ctx);
    auto s = Decode(Text(argv[0], ctx));
    auto sub = Decode(Text(argv[1], ctx));
    int64_t pos = argc > 2 ? Int(argv[2]) : 1;
    int64_t occ = argc > 3 ? Int(argv[3]) : 1;
    if (pos == 0 || occ < 1) {
        if (occ < 1) return Error(ctx, "ORA-01428: argument is out of range");
        return sqlite3_result_int64(ctx, 0);
    }
    int64_t n = int64_t(s.size()), m = int64_t(sub.size());
    auto matchAt = [&](int64_t i) {
        if (i < 0 || i + m > n) return false;
        for (int64_t k = 0; k < m; ++k)
            if (s[size_t(i + k)] != sub[size_t(k)]) return false;
        return true;
    };
    int64_t found = 0;
    if (pos > 0) {
        for (int64_t i = pos - 1; i + m <= n; ++i)
            if (matchAt(i) && ++found == occ) return sqlite3_result_int64(ctx, i + 1);
    } else {
        for (int64_t i = n + pos; i >= 0; --i)
            if (matchAt(i) && ++found == occ) return sqlite3_result_int64(ctx, i + 1);
    }
    sqlite3_result_int64(ctx, 0);
    QK_GUARD_END
}
QK_FN(FnLength) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) return sqlite3_result_int64(ctx, sqlite3_value_bytes(argv[0]));
    auto n = Decode(Text(argv[0], ctx)).size();
    if (n == 0) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, int64_t(n));
    QK_GUARD_END
}
QK_FN(FnUpper) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, OracleUpper(Text(argv[0], ctx)));
    QK_GUARD_END
}
QK_FN(FnLower) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, OracleLower(Text(argv[0], ctx)));
    QK_GUARD_END
}
QK_FN(FnInitcap) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    auto cps = Decode(Text(argv[0], ctx));
    bool start = true;
    for (auto& c : cps) {
        bool letter = IsLetterCp(c) || (c >= '0' && c <= '9');
        c = letter ? (start ? ToUpperCp(c) : ToLowerCp(c)) : c;
        start = !letter;
    }
    ResultText(ctx, Encode(cps));
    QK_GUARD_END
}
// TRIM/LTRIM/RTRIM with an optional set of characters; user data: 1 left, 2 right, 3 both.
QK_FN(FnTrim) {
    QK_GUARD_BEGIN
    intptr_t mode = reinterpret_cast<intptr_t>(sqlite3_user_data(ctx));
    if (IsNull(argv[0]) || (argc > 1 && IsNull(argv[1]))) return sqlite3_result_null(ctx);
    auto s = Decode(Text(argv[0], ctx));
    std::vector<char32_t> set = argc > 1 ? Decode(Text(argv[1], ctx)) : std::vector<char32_t>{' '};
    auto in = [&](char32_t c) { return std::find(set.begin(), set.end(), c) != set.end(); };
    size_t b = 0, e = s.size();
    if (mode & 1)
        while (b < e && in(s[b])) ++b;
    if (mode & 2)
        while (e > b && in(s[e - 1])) --e;
    ResultText(ctx, Encode(s, b, e - b));
    QK_GUARD_END
}
QK_FN(FnReplace) {
    QK_GUARD_BEGIN
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    std::string s = Text(argv[0], ctx);
    std::string from = Text(argv[1], ctx);
    std::string to = argc > 2 ? Text(argv[2], ctx) : std::string();
    if (from.empty()) return ResultText(ctx, s);
    std::string out;
    size_t i = 0;
    for (;;) {
        size_t f = s.find(from, i);
        if (f == std::string::npos) { out += s.substr(i); break; }
        out += s.substr(i, f - i);
        out += to;
        i = f + from.size();
    }
    ResultText(ctx, out);
    QK_GUARD_END
}
QK_FN(FnTranslate) {
    QK_GUARD_BEGIN
    (void)argc;
    for (int i = 0; i < 3; ++i)
        if (IsNull(argv[i])) return sqlite3_result_null(ctx);
    auto s = Decode(Text(argv[0], ctx));
    auto from = Decode(Text(argv[1], ctx));
    auto to = Decode(Text(argv[2], ctx));
    std::vector<char32_t> out;
    for (char32_t c : s) {
        auto it = std::find(from.begin(), from.end(), c);
        if (it == from.end()) out.push_back(c);
        else {
            size_t k = size_t(it - from.begin());
            if (k < to.size()) out.push_back(to[k]);
        }
    }
    ResultText(ctx, Encode(out));
    QK_GUARD_END
}
// LPAD (user data 1) / RPAD (2)
QK_FN(FnPad) {
    QK_GUARD_BEGIN
    bool left = reinterpret_cast<intptr_t>(sqlite3_user_data(ctx)) == 1;
    for (int i = 0; i < argc; ++i)
        if (IsNull(argv[i])) return sqlite3_result_null(ctx);
    auto s = Decode(Text(argv[0], ctx));
    int64_t nd = Int(argv[1]);
    if (nd < 1) return sqlite3_result_null(ctx);
    size_t n = size_t(std::min<int64_t>(nd, 32767));   // the server's longest text
    auto pad = argc > 2 ? Decode(Text(argv[2], ctx)) : std::vector<char32_t>{' '};
    if (s.size() >= n) return ResultText(ctx, Encode(s, 0, n));
    if (pad.empty()) return sqlite3_result_null(ctx);
    std::vector<char32_t> fill;
    while (fill.size() < n - s.size()) fill.push_back(pad[fill.size() % pad.size()]);
    std::vector<char32_t> out = left ? fill : s;
    const auto& tail = left ? s : fill;
    out.insert(out.end(), tail.begin(), tail.end());
    ResultText(ctx, Encode(out));
    QK_GUARD_END
}
QK_FN(FnChr) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    int64_t n = Int(argv[0]);
    if (n < 0 || n > 0x10FFFF) return Error(ctx, "ORA-01428: argument is out of range");
    std::string out;
    if (n < 256) {
        // The database character set is Windows-1252.
        static const char32_t c1252[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                           0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                           0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
        char32_t cp = n >= 0x80 && n < 0xA0 ? c1252[n - 0x80] : char32_t(n);
        if (n == 0) out.push_back('\0');
        else Append(out, cp);
    } else {
        Append(out, char32_t(n));
    }
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
    QK_GUARD_END
}
QK_FN(FnAscii) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    auto cps = Decode(Text(argv[0], ctx));
    if (cps.empty()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, int64_t(cps[0]));
    QK_GUARD_END
}
QK_FN(FnToChar) {
    QK_GUARD_BEGIN
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    if (argc == 1 || IsNull(argv[1])) {
        if (argc > 1) return sqlite3_result_null(ctx);
        return ResultText(ctx, Text(argv[0], ctx));
    }
    std::string fmt = Text(argv[1]);
    std::string up = AsciiUpper(fmt);
    // A number format has only digits, separators and sign elements.
    bool numberFormat = up.find_first_not_of("FM90.,DGSMI$L ") == std::string::npos && up.find_first_of("90") != std::string::npos;
    if (!IsNum(argv[0])) {
        std::string t = Text(argv[0]);
        if (!numberFormat) return Error(ctx, "ORA-01722: invalid number");
        double d = ParseNumber(t);
        char dec, grp;
        NumericSeparators(ctx, dec, grp);
        return ResultText(ctx, FormatNumber(d, fmt, dec, grp));
    }
    double v = sqlite3_value_double(argv[0]);
    if (numberFormat && !IsDate(argv[0])) {
        char dec, grp;
        NumericSeparators(ctx, dec, grp);
        return ResultText(ctx, FormatNumber(v, fmt, dec, grp));
    }
    bool pt = Portuguese(ctx);
    if (argc > 2 && !IsNull(argv[2])) pt = AsciiUpper(Text(argv[2])).find("PORTUGUESE") != std::string::npos;
    ResultText(ctx, OracleFormatDate(v, fmt, pt));
    QK_GUARD_END
}
QK_FN(FnToDate) {
    QK_GUARD_BEGIN
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    std::string fmt = argc > 1 && !IsNull(argv[1]) ? Text(argv[1]) : SessionVar(ctx, "NLS_DATE_FORMAT", "DD/MM/YYYY");
    if (IsNum(argv[0])) {
        // A date given where text was expected: the server turns it into text
        // with the format and back, which keeps what the format shows.
        double v = sqlite3_value_double(argv[0]);
        return ResultDate(ctx, FormatHasTime(fmt) ? std::floor(v * 86400.0 + 0.5) / 86400.0 : std::floor(v));
    }
    SqliteConnection* c = SqliteConnection::FromHandle(sqlite3_context_db_handle(ctx));
    ResultDate(ctx, ParseDate(Text(argv[0]), fmt, c ? c->ServerNow() : 0.0));
    QK_GUARD_END
}
QK_FN(FnToNumber) {
    QK_GUARD_BEGIN
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    if (IsNum(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    std::string t = Text(argv[0]);
    char dec, grp;
    NumericSeparators(ctx, dec, grp);
    if (argc > 1 && !IsNull(argv[1])) {
        // Group separators of the format are dropped from the text.
        std::string f = AsciiUpper(Text(argv[1]));
        std::string clean;
        for (char ch : t)
            if (!(ch == grp && (f.find('G') != std::string::npos || f.find(',') != std::string::npos))) clean += ch;
        t = clean;
        if (f.find('D') == std::string::npos) dec = '.';
    }
    ResultNumber(ctx, ParseNumber(t, dec));
    QK_GUARD_END
}
QK_FN(FnTrunc) {
    QK_GUARD_BEGIN
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    double v = Num(argv[0]);
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_TEXT) return ResultDate(ctx, TruncDate(v, Text(argv[1])));
    if (IsDate(argv[0])) return ResultDate(ctx, std::floor(v));
    if (argc > 1 && IsNull(argv[1])) return sqlite3_result_null(ctx);
    int digits = argc > 1 ? int(std::clamp<int64_t>(Int(argv[1]), -400, 400)) : 0;
    ResultNumber(ctx, RoundDecimal(v, digits, true));
    QK_GUARD_END
}
QK_FN(FnRound) {
    QK_GUARD_BEGIN
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    double v = Num(argv[0]);
    if (IsDate(argv[0]) && (argc == 1 || sqlite3_value_type(argv[1]) == SQLITE_TEXT)) {
        std::string f = argc > 1 ? AsciiUpper(Text(argv[1])) : "DD";
        if (f == "DD" || f == "DDD" || f == "J") return ResultDate(ctx, std::floor(v + 0.5));
        return ResultDate(ctx, TruncDate(v, f));
    }
    if (argc > 1 && IsNull(argv[1])) return sqlite3_result_null(ctx);
    int digits = argc > 1 ? int(std::clamp<int64_t>(Int(argv[1]), -400, 400)) : 0;
    double r = RoundDecimal(v, digits, false);
    if (digits > 0 && r != std::floor(r)) sqlite3_result_double(ctx, r);
    else ResultNumber(ctx, r);
    QK_GUARD_END
}
QK_FN(FnMod) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    double a = Num(argv[0]), b = Num(argv[1]);
    if (b == 0) return ResultNumber(ctx, a);
    ResultNumber(ctx, a - b * std::trunc(a / b));
    QK_GUARD_END
}
QK_FN(FnAddMonths) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    ResultDate(ctx, AddMonths(Num(argv[0]), int(std::clamp<int64_t>(Int(argv[1]), -120000, 120000))));
    QK_GUARD_END
}
QK_FN(FnLastDay) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    double v = Num(argv[0]);
    DT t = Split(v);
    ResultDate(ctx, MakeDate(t.y, t.mo, qk::DaysInMonth(t.y, t.mo)) + (v - std::floor(v)));
    QK_GUARD_END
}
QK_FN(FnMonthsBetween) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    double a = Num(argv[0]), b = Num(argv[1]);
    DT x = Split(a), y = Split(b);
    double months = (x.y - y.y) * 12.0 + (x.mo - y.mo);
    bool bothLast = x.d == qk::DaysInMonth(x.y, x.mo) && y.d == qk::DaysInMonth(y.y, y.mo);
    if (x.d == y.d || bothLast) return ResultNumber(ctx, months);
    double fa = a - std::floor(a), fb = b - std::floor(b);
    sqlite3_result_double(ctx, months + ((x.d - y.d) + (fa - fb)) / 31.0);
    QK_GUARD_END
}
QK_FN(FnCeil) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultNumber(ctx, std::ceil(Num(argv[0])));
    QK_GUARD_END
}
QK_FN(FnFloor) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultNumber(ctx, std::floor(Num(argv[0])));
    QK_GUARD_END
}
QK_FN(FnPower) {
    QK_GUARD_BEGIN
    (void)argc;
    if (IsNull(argv[0]) || IsNull(argv[1])) return sqlite3_result_null(ctx);
    double r = std::pow(Num(argv[0]), Num(argv[1]));
    if (r == std::floor(r)) ResultNumber(ctx, r);
    else sqlite3_result_double(ctx, r);
    QK_GUARD_END
}

void Reg(sqlite3* db, const char* name, int nArg, void (*fn)(sqlite3_context*, int, sqlite3_value**),
         bool deterministic = true, void* user = nullptr) {
    int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    int rc = sqlite3_create_function_v2(db, name, nArg, flags, user, fn, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw EDatabaseError(sqlite3_errmsg(db), rc);
}

} // namespace

void RegisterOracleFunctions(sqlite3* db) {
    void* one = reinterpret_cast<void*>(intptr_t(1));
    void* two = reinterpret_cast<void*>(intptr_t(2));
    void* three = reinterpret_cast<void*>(intptr_t(3));
    Reg(db, "QK_SYSDATE", 0, FnSysdate, false);
    Reg(db, "QK_USER", 0, FnUser, false);
    Reg(db, "QK_NEXTVAL", 1, FnNextval, false);
    Reg(db, "QK_CURRVAL", 1, FnCurrval, false);
    Reg(db, "QK_CONCAT", -1, FnConcat, false);   // formats dates with the session format
    Reg(db, "CONCAT", 2, FnConcat, false);
    Reg(db, "QK_DIV", -1, FnDiv);
    Reg(db, "QK_EXTRACT", 2, FnExtract);
    Reg(db, "SYS_CONTEXT", 2, FnSysContext, false);
    Reg(db, "TRIM", 2, FnTrim, false, three);
    Reg(db, "NVL", 2, FnNvl);
    Reg(db, "NVL2", 3, FnNvl2);
    Reg(db, "DECODE", -1, FnDecode);
    Reg(db, "GREATEST", -1, FnGreatestLeast, true, one);
    Reg(db, "LEAST", -1, FnGreatestLeast, true, nullptr);
    Reg(db, "SUBSTR", 2, FnSubstr, false);
    Reg(db, "SUBSTR", 3, FnSubstr, false);
    for (int n = 2; n <= 4; ++n) Reg(db, "INSTR", n, FnInstr, false);
    Reg(db, "LENGTH", 1, FnLength, false);
    Reg(db, "UPPER", 1, FnUpper, false);
    Reg(db, "LOWER", 1, FnLower, false);
    Reg(db, "INITCAP", 1, FnInitcap, false);
    for (int n = 1; n <= 2; ++n) {
        Reg(db, "LTRIM", n, FnTrim, false, one);
        Reg(db, "RTRIM", n, FnTrim, false, two);
    }
    Reg(db, "TRIM", 1, FnTrim, false, three);
    Reg(db, "REPLACE", 2, FnReplace, false);
    Reg(db, "REPLACE", 3, FnReplace, false);
    Reg(db, "TRANSLATE", 3, FnTranslate, false);
    for (int n = 2; n <= 3; ++n) {
        Reg(db, "LPAD", n, FnPad, false, one);
        Reg(db, "RPAD", n, FnPad, false, two);
    }
    Reg(db, "CHR", 1, FnChr);
    Reg(db, "ASCII", 1, FnAscii);
    for (int n = 1; n <= 3; ++n) Reg(db, "TO_CHAR", n, FnToChar, false);
    // A CLOB is text here: TO_CLOB is the one-argument TO_CHAR.
    Reg(db, "TO_CLOB", 1, FnToChar, false);
    for (int n = 1; n <= 2; ++n) {
        Reg(db, "TO_DATE", n, FnToDate, false);
        Reg(db, "TO_NUMBER", n, FnToNumber, false);
        Reg(db, "TRUNC", n, FnTrunc);
        Reg(db, "ROUND", n, FnRound);
    }
    Reg(db, "MOD", 2, FnMod);
    Reg(db, "ADD_MONTHS", 2, FnAddMonths);
    Reg(db, "LAST_DAY", 1, FnLastDay);
    Reg(db, "MONTHS_BETWEEN", 2, FnMonthsBetween);
    Reg(db, "CEIL", 1, FnCeil);
    Reg(db, "FLOOR", 1, FnFloor);
    Reg(db, "POWER", 2, FnPower);
}

} // namespace qk::db::sqlite
