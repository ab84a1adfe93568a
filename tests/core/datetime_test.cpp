/*
 * Checks dates held as a double, with whole days counted from 1899-12-30 and the time of day as
 * the fraction. Encoding and decoding are tested against counts worked out by hand, including
 * dates before day zero and values that round up into the next day. The clock tests then replace
 * the global clock that Now, Date and Time read, and must put the system clock back afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"

namespace qk {
namespace {

struct DateCase {
    int y, m, d;
    double expected;
};

// Day counts from 1899-12-30:
//   1899-12-31 = 1, 1900-01-01 = 2.
//   1900-03-01: 2 + 31 (January) + 28 (1900 is not a leap year) = 61.
//   2000-01-01: 1900..1999 = 100 years with 24 leap years (1904..1996) = 36524 days → 2 + 36524 = 36526.
//   2025-01-01: 1900..2024 = 125 years, leap years 1904..2024 = 31 → 45625 + 31 = 45656 → 45658;
//   2025-02-22 = 45658 + 31 (January) + 21 = 45710.
//   2024-02-29: 2024-01-01 = 45658 - 366 = 45292; + 31 + 28 = 45351.
//   1899-12-29 = -1.
TEST(EncodeDate, DayCountsFrom18991230)
{
    const DateCase cases[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},     {1900, 1, 1, 2},      {1900, 3, 1, 61},
        {2000, 1, 1, 36526},   {2025, 1, 1, 45658},   {2025, 2, 22, 45710}, {2024, 2, 29, 45351},
        {1899, 12, 29, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
        int y = 0, m = 0, d = 0;
        // The same table is read backwards, so each pair is checked in both directions.
        DecodeDate(c.expected, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

TEST(EncodeDate, BadDatesRaiseConvertError)
{
    // Month, day and year are each tried outside their range, along with days the month lacks.
    // Years 0 and 10000 are both refused. The fourth value is not used here.
    const DateCase bad[] = {{2025, 13, 1, 0}, {2025, 0, 1, 0},  {2025, 4, 31, 0}, {2023, 2, 29, 0},
                            {1900, 2, 29, 0}, {0, 1, 1, 0},     {2025, 1, 0, 0},  {10000, 1, 1, 0}};
    for (const auto& c : bad) {
        EXPECT_THROW(EncodeDate(c.y, c.m, c.d), EConvertError) << c.y << "-" << c.m << "-" << c.d;
        // 123 is a marker: a failed TryEncodeDate must leave the caller's variable untouched.
        TDateTime out = 123;
        EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, out));
        EXPECT_EQ(out, 123);
    }
}

TEST(LeapYears, GregorianRules)
{
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));   // divisible by 400
    EXPECT_FALSE(IsLeapYear(1900));  // divisible by 100 only
    EXPECT_FALSE(IsLeapYear(2025));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2025, 2), 28);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2025, 4), 30);
    EXPECT_EQ(DaysInMonth(2025, 12), 31);
    // A month that does not exist gives 0 days instead of an exception.
    EXPECT_EQ(DaysInMonth(2025, 13), 0);
}

TEST(EncodeTime, FractionOfDay)
{
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0), 0.25);
    EXPECT_DOUBLE_EQ(EncodeTime(0, 0, 1), 1.0 / 86400);
    // 13:05:09.007 = (13*3600 + 5*60 + 9) * 1000 + 7 = 47109007 ms
    EXPECT_DOUBLE_EQ(EncodeTime(13, 5, 9, 7), 47109007.0 / 86400000.0);
    EXPECT_THROW(EncodeTime(24, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 60), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(DecodeTime, SplitsTheFraction)
{
    int h, m, s, ms;
    // Adding a large day count costs the fraction some precision, so the 7 ms come back exactly
    // only because the value is rounded to milliseconds.
    DecodeTime(45710 + EncodeTime(13, 5, 9, 7), h, m, s, ms);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(ms, 7);
    DecodeTime(0.75, h, m, s, ms);
    EXPECT_EQ(h, 18);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(ms, 0);
}

TEST(DecodeDate, RoundsToMillisecondsFirst)
{
    // 0.9999999999 day = 86399999.99 ms → rounds to 86400000 ms: the next day at 00:00.
    int y, m, d, h, n, s, ms;
    DecodeDate(45710.9999999999, y, m, d);
    // Day 45710 is 22 February, and rounding carries the date to the 23rd. Date and time must
    // round alike, or the result would be the 22nd at 00:00.
    EXPECT_EQ(d, 23);
    DecodeTime(45710.9999999999, h, n, s, ms);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(ms, 0);
}

TEST(DecodeDate, NegativeDayCountsKeepPositiveTime)
{
    // -1.25: one day before 1899-12-30 at 06:00.
    int y, m, d, h, n, s, ms;
    DecodeDate(-1.25, y, m, d);
    EXPECT_EQ(y, 1899);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 29);
    DecodeTime(-1.25, h, n, s, ms);
    // The fraction counts forward even when the day is negative: 0.25 of a day is 06:00, not 18:00
    // as rounding down to -2 would give.
    EXPECT_EQ(h, 6);
}

TEST(DayOfWeek, SundayIsOne)
{
    EXPECT_EQ(DayOfWeek(0), 7);                          // 1899-12-30 was a Saturday
    EXPECT_EQ(DayOfWeek(1), 1);                          // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(2025, 2, 22)), 7);    // Saturday
    // The time of day does not change the weekday.
    EXPECT_EQ(DayOfWeek(EncodeDate(2025, 2, 23) + 0.9), 1);
    EXPECT_EQ(DayOfWeek(EncodeDate(2025, 3, 5)), 4);     // Wednesday
    EXPECT_EQ(DayOfWeek(EncodeDate(2000, 1, 1)), 7);     // Saturday
}

// SetClock keeps a pointer to a FixedClock local to the test, so TearDown resets it, even after a
// failed assertion, before another test can read the clock.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { SetClock(nullptr); }
};

TEST_F(ClockTest, FixedClockDrivesNowDateTime)
{
    FixedClock fixed(45710.75);
    SetClock(&fixed);
    EXPECT_EQ(&CurrentClock(), &fixed);
    EXPECT_EQ(Now(), 45710.75);
    EXPECT_EQ(Date(), 45710);
    EXPECT_DOUBLE_EQ(Time(), 0.75);
    // The new value shows at once, since Date asks the installed clock on each call.
    fixed.Set(45711.5);
    EXPECT_EQ(Date(), 45711);
}

TEST_F(ClockTest, SystemClockIsRestored)
{
    FixedClock fixed(1);
    SetClock(&fixed);
    SetClock(nullptr);
    EXPECT_NE(&CurrentClock(), &fixed);
    // Any machine running this is past 2020-01-01 and before 2200.
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
    EXPECT_LT(Now(), EncodeDate(2200, 1, 1));
    EXPECT_GE(Time(), 0.0);
    EXPECT_LT(Time(), 1.0);
}

} // namespace
} // namespace qk
