// Lexical forms of the simple values: what reads back unchanged and what is refused.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/soap/values.h"

namespace qk::soap {
namespace {

TEST(SoapValues, DecimalKeepsItsTextExactly) {
    for (const char* text : {"0", "-0", "+1", "12.50", "-0012.50", ".5", "5.", "1234567890123456789012345.000000001"}) {
        auto d = Decimal::Parse(text);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(d->Text(), text);
    }
}

TEST(SoapValues, DecimalRefusesWhatIsNotADecimal) {
    for (const char* text : {"", "-", ".", "1e5", "1,5", " 1", "1 ", "1.2.3", "+-1", "NaN", "INF", "0x10"})
        EXPECT_FALSE(Decimal::Parse(text)) << text;
}

TEST(SoapValues, DecimalSameValueIgnoresZerosAndSignOfZero) {
    struct Case { const char* a; const char* b; bool same; };
    for (const Case& c : {Case{"1.50", "01.5", true}, Case{"-0", "0.000", true}, Case{"1.5", "-1.5", false},
                          Case{"10", "1", false}, Case{".5", "0.50", true}}) {
        EXPECT_EQ(Decimal::Parse(c.a)->SameValue(*Decimal::Parse(c.b)), c.same) << c.a << " " << c.b;
    }
}

TEST(SoapValues, DateTimeRoundTripsFractionAndZone) {
    for (const char* text : {"2024-02-29T23:59:59", "0001-01-01T00:00:00", "9999-12-31T23:59:59Z",
                             "2021-06-01T08:30:00.5-03:00", "2021-06-01T08:30:00.1234567+14:00",
                             "2021-06-01T08:30:00.000000000000001Z", "2021-06-01T08:30:00-00:00", "2021-06-01T08:30:00+00:00"}) {
        auto t = DateTime::Parse(text);
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(t->Text(), text);
    }
    auto t = DateTime::Parse("2021-06-01T08:30:07.120-03:30");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->year, 2021); EXPECT_EQ(t->month, 6); EXPECT_EQ(t->day, 1);
    EXPECT_EQ(t->hour, 8); EXPECT_EQ(t->minute, 30); EXPECT_EQ(t->second, 7);
    EXPECT_EQ(t->fraction, "120");
    EXPECT_EQ(t->zone, DateTime::Zone::Offset);
    EXPECT_EQ(t->offsetMinutes, -210);
}

TEST(SoapValues, DateTimeRefusesMalformedOrImpossible) {
    for (const char* text : {"", "2023-02-29T00:00:00", "1900-02-29T00:00:00", "0000-01-01T00:00:00",
                             "2021-13-01T00:00:00", "2021-04-31T00:00:00", "2021-06-01T24:00:00",
                             "2021-06-01T08:60:00", "2021-06-01T08:30:60", "2021-06-01 08:30:00",
                             "2021-06-01", "2021-06-01T08:30:00.", "2021-06-01T08:30:00.5Zx",
                             "2021-06-01T08:30:00+3:00", "2021-06-01T08:30:00+15:00", "2021-06-01T08:30:00+03:60",
                             "21-06-01T08:30:00", "2021-6-01T08:30:00"})
        EXPECT_FALSE(DateTime::Parse(text)) << text;
}

TEST(SoapValues, IntAndLongBounds) {
    EXPECT_EQ(ParseInt("2147483647"), 2147483647);
    EXPECT_EQ(ParseInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseInt("+007"), 7);
    EXPECT_EQ(ParseLong("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(ParseLong("-9223372036854775808"), INT64_MIN);
    for (const char* text : {"2147483648", "-2147483649", "", "+", "-", "1.0", " 1", "1e3", "0x1", "++1"})
        EXPECT_FALSE(ParseInt(text)) << text;
    for (const char* text : {"9223372036854775808", "-9223372036854775809", "1 "})
        EXPECT_FALSE(ParseLong(text)) << text;
    EXPECT_EQ(FormatInt(INT64_MIN), "-9223372036854775808");
}

TEST(SoapValues, BooleanReadsFourFormsAndWritesTwo) {
    struct Case { const char* text; std::optional<bool> value; };
    for (const Case& c : {Case{"true", true}, Case{"false", false}, Case{"1", true}, Case{"0", false},
                          Case{"True", std::nullopt}, Case{"", std::nullopt}, Case{"yes", std::nullopt},
                          Case{" 1", std::nullopt}})
        EXPECT_EQ(ParseBoolean(c.text), c.value) << c.text;
    EXPECT_EQ(FormatBoolean(true), "true");
    EXPECT_EQ(FormatBoolean(false), "false");
}

TEST(SoapValues, DoubleRoundTripsAndRefuses) {
    for (double v : {0.1, -2.5e-300, 1e308, 123456789.0, 0.0})
        EXPECT_EQ(ParseDouble(FormatDouble(v)), v);
    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(FormatDouble(-INFINITY), "-INF");
    EXPECT_TRUE(std::isnan(*ParseDouble("NaN")));
    EXPECT_EQ(ParseDouble("1E3"), 1000.0);
    for (const char* text : {"", "inf", "nan", "0x1p3", "1,5", "++1", "1e"})
        EXPECT_FALSE(ParseDouble(text)) << text;
}

} // namespace
} // namespace qk::soap
