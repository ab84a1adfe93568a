/*
 * Pins how day counts with a time fraction become pt-BR text and how such text is read back. The
 * mask tests share the instant built by Sample(), so a table row needs only a mask and its text.
 * The parsing tests run in a fixture with a fixed clock, because two-digit and missing years
 * depend on the current date. The last tests cover both ends of the range: values beyond it raise
 * an error naming them, and the edge days still format.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace qk {
namespace {

struct DtCase {
    const char* mask;
    const char* expected;
};

// 2025-02-22 (a Saturday) 13:05:09.007; day count 45710 (see datetime_test).
TDateTime Sample() { return EncodeDate(2025, 2, 22) + EncodeTime(13, 5, 9, 7); }

TEST(FormatDateTime, DelphiMasks)
{
    // The run length of a letter picks the form: d gives 22, ddd the short name, dddd the full
    // name, ddddd the short date and dddddd the long date. A run of yyy gives four digits, like
    // yyyy.
    const DtCase cases[] = {
        {"dd/mm/yyyy", "22/02/2025"},
        {"d/m/yy", "22/2/25"},
        {"yyyymmdd", "20250222"},
        {"ddmmyy", "220225"},
        {"yyyy-mm-dd", "2025-02-22"},
        {"hh:nn:ss", "13:05:09"},
        {"hh:mm", "13:05"},                    // "m" after "h" is minutes
        {"hh:mm:ss", "13:05:09"},
        {"h:n:s", "13:5:9"},
        {"mm/dd hh:nn", "02/22 13:05"},        // "mm" before any hour is the month
        {"zzz", "007"},
        {"z", "7"},
        {"ss.zzz", "09.007"},
        {"ddd", "sáb"},
        {"dddd", "sábado"},
        {"mmm", "fev"},
        {"mmmm", "fevereiro"},
        {"MMMM", "fevereiro"},                 // letters are case-insensitive
        {"hh:nn am/pm", "01:05 pm"},
        {"hh:nn AM/PM", "01:05 PM"},
        {"h a/p", "1 p"},
        {"h ampm", "1 PM"},
        {"dd 'de' mmmm 'de' yyyy", "22 de fevereiro de 2025"},
        {"\"dia\" d", "dia 22"},
        {"'hh' hh", "hh 13"},
        {"ddddd", "22/02/2025"},               // short date format
        {"dddddd", "sábado, 22 de fevereiro de 2025"},   // long date format
        {"c", "22/02/2025 13:05:09"},
        {"", "22/02/2025 13:05:09"},           // empty mask is "c"
        {"t", "13:05"},
        {"tt", "13:05:09"},
        {"yy", "25"},
        {"yyy", "2025"},
        {"d-m", "22-2"},                       // "-" is plain text
    };
    const TFormatSettings fs = TFormatSettings::PtBR();
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.mask, Sample(), fs), c.expected) << c.mask;
}

TEST(FormatDateTime, NamesOfEveryMonthAndDay)
{
    const char* months[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                            "agosto", "setembro", "outubro", "novembro", "dezembro"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(FormatDateTime("mmmm", EncodeDate(2025, m, 1)), months[m - 1]);
    // 2025-02-23 is a Sunday; the following days run through Saturday.
    const char* days[] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                          "sexta-feira", "sábado"};
    const char* shortDays[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    // Adding i to the day count moves whole days, so the run crosses the month end: i = 6 is
    // 2025-03-01, a Saturday, and expects the last entry.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(FormatDateTime("dddd", (EncodeDate(2025, 2, 23) + i)), days[i]);
        EXPECT_EQ(FormatDateTime("ddd", (EncodeDate(2025, 2, 23) + i)), shortDays[i]);
    }
    EXPECT_EQ(FormatDateTime("mmm", EncodeDate(2025, 3, 1)), "mar");
}

// The 12-hour clock shows no hour 0: fraction 0.0 is hour 0 and prints as 12 am, 0.5 is hour 12
// and prints as 12 pm, and 0.25 is hour 6, padded to 06 by hh.
TEST(FormatDateTime, TwelveHourClockAtMidnightAndNoon)
{
    EXPECT_EQ(FormatDateTime("h am/pm", 45710.0), "12 am");
    EXPECT_EQ(FormatDateTime("h am/pm", 45710.5), "12 pm");
    EXPECT_EQ(FormatDateTime("hh am/pm", 45710.25), "06 am");
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings)
{
    // The / and : in a mask stand for the configured separators and are not copied as written, so
    // here they come out as a hyphen and a dot.
    TFormatSettings fs;
    fs.DateSeparator = '-';
    fs.TimeSeparator = '.';
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", Sample(), fs), "22-02-2025 13.05");
}

TEST(DateToStr, ShortDateAndOptionalTime)
{
    EXPECT_EQ(DateToStr(45710), "22/02/2025");
    EXPECT_EQ(DateToStr(45710.5), "22/02/2025");
    EXPECT_EQ(DateTimeToStr(45710), "22/02/2025");             // no time part at midnight
    EXPECT_EQ(DateTimeToStr(45710.5), "22/02/2025 12:00:00");
    EXPECT_EQ(TimeToStr(0.75), "18:00:00");
}

// Installs the fixed clock before each test and removes it afterwards. SetClock gets the address
// of a member, so TearDown has to clear it before the fixture is destroyed, or later tests could
// reach a dead clock.
class StrToDateTest : public ::testing::Test {
protected:
    // "Today" is 2026-12-17 for the year window and the dates without a year.
    void SetUp() override { SetClock(&clock_); }
    void TearDown() override { SetClock(nullptr); }
    FixedClock clock_{EncodeDate(2026, 12, 17) + 0.5};
};

TEST_F(StrToDateTest, ReadsDayMonthYear)
{
    EXPECT_EQ(StrToDate("22/02/2025"), 45710);
    EXPECT_EQ(StrToDate("1/3/2025"), 45717);    // 2025-02-22 + 7 days (February has 28)
    EXPECT_EQ(StrToDate(" 22/02/2025 "), 45710);
    EXPECT_EQ(StrToDate("22/02"), EncodeDate(2026, 2, 22));   // current year
}

TEST_F(StrToDateTest, TwoDigitYearsUseTheCenturyWindow)
{
    // Window 50 in 2026: two-digit years fall in 1976..2075.
    EXPECT_EQ(StrToDate("22/02/25"), 45710);
    // 76 and 75 are the two sides of the window: 2026 - 50 = 1976 is its first year, so 76 stays
    // in the 1900s and 75 moves on to 2075.
    EXPECT_EQ(StrToDate("1/1/76"), EncodeDate(1976, 1, 1));
    EXPECT_EQ(StrToDate("1/1/75"), EncodeDate(2075, 1, 1));
    EXPECT_EQ(StrToDate("1/1/99"), EncodeDate(1999, 1, 1));
    EXPECT_EQ(StrToDate("1/1/0025"), EncodeDate(25, 1, 1));   // four digits are taken as written
}

TEST_F(StrToDateTest, RejectsBadDates)
{
    for (const char* bad : {"", "abc", "31/02/2025", "22-02-2025", "22/02/2025x", "22/13/2025", "22//2025", "22/02/20255"})
        EXPECT_THROW(StrToDate(bad), EConvertError) << bad;
    try {
        StrToDate("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' não é uma data válida");
    }
}

TEST_F(StrToDateTest, DateTimeText)
{
    EXPECT_DOUBLE_EQ(StrToDateTime("22/02/2025 13:05:09"), 45710 + EncodeTime(13, 5, 9));
    EXPECT_DOUBLE_EQ(StrToDateTime("22/02/2025 13:05"), 45710 + EncodeTime(13, 5, 0));
    EXPECT_DOUBLE_EQ(StrToDateTime("22/02/2025"), 45710);
    // A time alone leaves the day part at 0, and 18 / 24 = 0.75.
    EXPECT_DOUBLE_EQ(StrToDateTime("18:00"), 0.75);
    EXPECT_THROW(StrToDateTime("22/02/2025 25:00"), EConvertError);
    // Round trip through DateTimeToStr.
    const TDateTime t = 45710 + EncodeTime(13, 5, 9);
    // DateTimeToStr writes the time down to the second, so the round trip holds because t has
    // whole seconds.
    EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(t)), t);
}

} // namespace
} // namespace qk

namespace qk {
namespace {

// Day counts outside 01/01/0001–31/12/9999 (day -693593 to day 2958465, see
// datetime_test for the day numbers) cannot be shown as a date: a garbage or
// corrupt value raises an error that names it instead of printing nonsense.
TEST(FormatDateTime, OutOfRangeValuesRaiseNamingTheValue)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {-1e15, "-1E15"},
        {1e20, "1E20"},
        {-693594, "-693594"},                  // 31/12/0000
        {2958466, "2958466"},                  // 01/01/10000
        {2958465.9999999999, "2958466"},       // rounds to the first millisecond of 10000
        {3e6 + 0.5, "3000000,5"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The last mask is only quoted text and prints no part of the date, yet it must raise too:
        // the range check does not depend on the mask.
        for (const char* mask : {"dd/mm/yyyy", "hh:nn", "'texto'"}) {
            try {
                FormatDateTime(mask, c.value);
                ADD_FAILURE() << mask << ": no error";
            } catch (const EConvertError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "'" + std::string(c.text) + "' não é uma data e hora válida (de 01/01/0001 a 31/12/9999)");
            }
        }
        EXPECT_THROW(DateTimeToStr(c.value), EConvertError);
        // These stay unset: DecodeDate must throw, so nothing reads them afterwards.
        int y, m, d;
        EXPECT_THROW(DecodeDate(c.value, y, m, d), EConvertError);
        EXPECT_FALSE(IsValidDateTime(c.value));
    }
}

TEST(FormatDateTime, TheEdgesOfTheRangeFormat)
{
    // For -693593.5 the whole part is the day and the size of the fraction is the time: day
    // -693593 at 0.5, which is noon of that day and not twelve hours before it.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {-693593, "01/01/0001 00:00:00"},
        {-693593.5, "01/01/0001 12:00:00"},    // negative counts keep the time as a positive fraction
        {2958465, "31/12/9999 00:00:00"},
        {2958465.75, "31/12/9999 18:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss", c.value), c.expected) << c.value;
}

} // namespace
} // namespace qk
