/*
 * Converts between day counts and calendar dates or times of day. Dates go through a count from
 * 1970-01-01, shifted by kEpochShift to the 1899-12-30 base, and both decoders share Split, which
 * validates, rounds to milliseconds and separates day from time. Encoding checks its fields and
 * throws EConvertError, while DayNumber and DecodeDayNumber do the bare arithmetic.
 */
#include "platform/core/datetime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/errors.h"

namespace qk {

namespace {

constexpr int64_t kMSecsPerDay = 86400000;

// Days from 1970-01-01 to the given proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // January and February count as the end of the previous year, which puts the leap day last;
    // 1970-01-01 is computed as month 10 of 1969, giving 719468 before the final subtraction.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

// Inverts DaysFromCivil: the 400-year era comes first, then the year within it with the leap days
// taken out, then the month counted from March and turned back to 1 to 12.
void CivilFromDays(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(y + (month <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr int64_t kEpochShift = DaysFromCivil(1899, 12, 30);

// Splits a day count as Delphi does: the value is rounded to whole milliseconds
// first, so 23:59:59.9996 belongs to the next day. Negative values keep the
// time of day as the positive fraction (-1.25 is 1899-12-29 06:00).
void Split(TDateTime d, int64_t& days, int64_t& msecOfDay)
{
    // The check comes first because it bounds d, so the cast to int64_t below cannot overflow; it
    // also rejects NaN.
    CheckDateTime(d);
    const double total = std::round(std::fabs(d) * double(kMSecsPerDay));
    const int64_t t = int64_t(total);
    days = t / kMSecsPerDay;
    if (d < 0)
        days = -days;
    msecOfDay = t % kMSecsPerDay;
}

// 01/01/0001 and the day after 31/12/9999.
constexpr int64_t kFirstDay = DaysFromCivil(1, 1, 1) - kEpochShift;
// Exclusive limit, 2958466: the last valid day is 2958465, and a time less than half a millisecond
// before its end already rounds to the next day.
constexpr int64_t kEndDay = DaysFromCivil(10000, 1, 1) - kEpochShift;

// The value as FloatToStr writes it ("1E20", "-1,5E15", "3000000,5").
std::string ValueText(double d)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", d);
    std::string s, out;
    s = buf;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '.') out += ',';
        else if (c == 'E' && i + 1 < s.size() && s[i + 1] == '+') { out += 'E'; ++i; }
        else out += c;
    }
    return out;
}

} // namespace

// NaN fails the first range test and then the negated one, which returns false. Only values within
// about a day of the limits need the exact rounding.
bool IsValidDateTime(TDateTime d)
{
    if (d > double(kFirstDay) + 1 && d < double(kEndDay) - 1)
        return true;   // a whole day inside the range either way
    // Whole milliseconds decide the day, as Split reads it.
    if (!(std::fabs(d) < double(kEndDay) + 1))
        return false;
    const double ms = std::round(std::fabs(d) * double(kMSecsPerDay));
    int64_t days = int64_t(ms) / kMSecsPerDay;
    if (d < 0)
        days = -days;
    return days >= kFirstDay && days < kEndDay;
}

void CheckDateTime(TDateTime d)
{
    if (!IsValidDateTime(d))
        throw EConvertError("'" + ValueText(d) + "' não é uma data e hora válida (de 01/01/0001 a 31/12/9999)");
}

int64_t DayNumber(int year, int month, int day)
{
    return DaysFromCivil(year, unsigned(month), unsigned(day)) - kEpochShift;
}

void DecodeDayNumber(int64_t dayNumber, int& year, int& month, int& day)
{
    CivilFromDays(dayNumber + kEpochShift, year, month, day);
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    // The month is tested before DaysInMonth, which gives 0 for a month outside 1 to 12. On
    // failure out is left alone.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    out = TDateTime(DayNumber(year, month, day));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r = 0;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError("Argumento inválido para codificação de data");
    return r;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        throw EConvertError("Argumento inválido para codificação de hora");
    // Whole milliseconds are summed as integers and divided once: 12:00 is 43200000 / 86400000 =
    // 0.5.
    return double(((int64_t(hour) * 60 + min) * 60 + sec) * 1000 + msec) / double(kMSecsPerDay);
}

void DecodeDate(TDateTime d, int& year, int& month, int& day)
{
    int64_t days = 0, ms = 0;
    Split(d, days, ms);
    DecodeDayNumber(days, year, month, day);
}

void DecodeTime(TDateTime d, int& hour, int& min, int& sec, int& msec)
{
    int64_t days = 0, ms = 0;
    Split(d, days, ms);
    msec = int(ms % 1000);
    ms /= 1000;
    sec = int(ms % 60);
    ms /= 60;
    min = int(ms % 60);
    hour = int(ms / 60);
}

// The double remainder keeps negative days in range: day -1 gives (-2 + 7) % 7 + 1 = 6, a Friday.
int DayOfWeek(TDateTime d)
{
    int64_t days = 0, ms = 0;
    Split(d, days, ms);
    // Day 0 (1899-12-30) was a Saturday, day 1 a Sunday.
    return int(((days - 1) % 7 + 7) % 7) + 1;
}

} // namespace qk
