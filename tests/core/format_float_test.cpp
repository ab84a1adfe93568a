#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace qk {
namespace {

struct FloatCase {
    const char* mask;
    double value;
    const char* expected;
};

// pt-BR settings: "," decimal, "." thousands. Each value is first read as its
// 15-significant-digit decimal form, then rounded half away from zero.
const FloatCase kFormatFloatCases[] = {
    // ",0.00": grouping on, two decimals.
    {",0.00", 1234567.891, "1.234.567,89"},   // .891 → .89; 1|234|567
    {",0.00", -1234567.891, "-1.234.567,89"},
    {",0.00", 0, "0,00"},
    {",0.00", 0.005, "0,01"},                 // half → up
    {",0.00", -0.005, "-0,01"},               // half → away from zero
    {",0.00", 2.675, "2,68"},                 // binary 2.67499999… reads as 2.67500000000000
    {",0.00", 1.005, "1,01"},                 // binary 1.00499999… reads as 1.00500000000000
    {",0.00", 999.995, "1.000,00"},           // carry opens a new group
    {",0.00", 12.5, "12,50"},
    // ",0.00000"
    {",0.00000", 1234.5, "1.234,50000"},
    {",0.00000", 0.123456, "0,12346"},        // sixth decimal 6 → up
    {",0.00000", -9876543.21, "-9.876.543,21000"},
    // "##,###,##0.00": more digits than placeholders go out at the first one.
    {"##,###,##0.00", 1234567.891, "1.234.567,89"},
    {"##,###,##0.00", 123456789.5, "123.456.789,50"},
    {"##,###,##0.00", 0.5, "0,50"},
    {"##,###,##0.00", -45.678, "-45,68"},
    // "##0.00 %": literal blank and percent, no scaling.
    {"##0.00 %", 12.345, "12,35 %"},          // reads as 12.3450000000000 → ,35
    {"##0.00 %", 0, "0,00 %"},
    {"##0.00 %", -3.1, "-3,10 %"},
    {"##0.00 %", 1234.5, "1234,50 %"},        // no "," in the mask: no grouping
    // "#0.000"
    {"#0.000", 0.1235, "0,124"},              // reads as 0.123500000000000 → ,124
    {"#0.000", 12345.6789, "12345,679"},
    {"#0.000", -0.0004, "0,000"},             // rounds to zero: no sign on a zero
    // "###,##0.00"
    {"###,##0.00", 1234567.891, "1.234.567,89"},
    {"###,##0.00", 100, "100,00"},
    // "Total:,0": literal text, grouping, no decimals.
    {"Total:,0", 12345, "Total:12.345"},
    {"Total:,0", -1234567, "Total:-1.234.567"},   // the sign goes before the first digit
    {"Total:,0", 0.5, "Total:1"},
    {"Total:,0", -0.5, "Total:-1"},
    {"Total:,0", 0.4, "Total:0"},
    // "00#.###": the first "0" forces every integer position after it; "#" decimals drop trailing zeros.
    {"00#.###", 1.5, "001,5"},
    {"00#.###", 1234.5678, "1234,568"},
    {"00#.###", 0, "000"},
    {"00#.###", 12.0625, "012,063"},          // 4th decimal 5 → up
    // "09": only "0" and "#" are digit placeholders; "9" is literal text.
    {"09", 5, "59"},
    {"09", 12, "129"},
    // "#,##0.00"
    {"#,##0.00", 1000, "1.000,00"},
    {"#,##0.00", 999.999, "1.000,00"},
    {"#,##0.00", 1234567890.12, "1.234.567.890,12"},
    {"#,##0.00", -0.01, "-0,01"},
    // "R$ #,##0.00": the sign follows the literal prefix.
    {"R$ #,##0.00", 1234.5, "R$ 1.234,50"},
    {"R$ #,##0.00", -1234.5, "R$ -1.234,50"},
    {"R$ #,##0.00", 0, "R$ 0,00"},
    // "000"
    {"000", 7, "007"},
    {"000", 1234, "1234"},
    {"000", 2.5, "003"},
    {"000", -2.5, "-003"},
    // "#" placeholders only.
    {"#.##", 0.5, ",5"},
    {"#.##", 1, "1"},                         // no decimals left: no separator
    {"#.##", 0, ""},
    {"0.##", 1.1, "1,1"},
    {"0.0#", 1, "1,0"},
    {"0.0#", 1.125, "1,13"},
    {"#,##0", 1234567, "1.234.567"},
    // Quoted text is copied, placeholders inside it are not.
    {"'0'0", 5, "05"},
    {"\"#\"0", 5, "#5"},
    {"0 'kg'", 12, "12 kg"},
    // Sections: positive;negative;zero.
    {"0.00;(0.00)", -5, "(5,00)"},
    {"0.00;(0.00)", 5, "5,00"},
    {"0.00;(0.00);'zero'", 0, "zero"},
    {"0.00;(0.00);'zero'", -0.001, "zero"},   // rounds to zero in its section
    {"0.00;;'zero'", -5, "-5,00"},            // empty negative section: first section with sign
    {"0.00;(0.00);", 0, "0,00"},              // empty zero section: first section
    // Scientific.
    {"0.00E+00", 12345, "1,23E+04"},
    {"0.00E+00", 0.000123, "1,23E-04"},
    {"0.00E-00", 12345, "1,23E04"},
    {"0.00E+00", -12355, "-1,24E+04"},        // 1,2355 → 1,24 half away from zero
    {"0.0E+0", 0, "0,0E+0"},
    // Other masks the printed layouts use.
    {"###,###,##0.00", 1234567.891, "1.234.567,89"},
    {"###,###,##0.00", 0, "0,00"},
    {"#0.0", 12.25, "12,3"},                  // half → up
    {"#0.0", 0.04, "0,0"},
    {"000000", 4521, "004521"},
    {"######", 4521, "4521"},
    {"######", 0, ""},
    {"##0.000#", 1.2345, "1,2345"},           // fourth decimal shown when not zero
    {"##0.000#", 1.23, "1,230"},
    {"##0.000#", 1.23456, "1,2346"},
    {"#,##0.000", 1234.5678, "1.234,568"},
    {"0%", 12.6, "13%"},                      // rounded, not scaled
    {"###%", 0, "%"},                         // zero prints the forced digits alone: none
    {"###%", 45, "45%"},
    {",0.000000", 0.1234564, "0,123456"},
    {"#,0.000000", 1234.5, "1.234,500000"},
    {",##0.0000", 98765.43215, "98.765,4322"}, // 15 digits: 98765.4321500000 → 5 rounds up
    // Empty mask: general form.
    {"", 1.5, "1,5"},
    {"", -1234567.891, "-1234567,891"},
    // Beyond 18 integer digits Delphi falls back to the general form.
    {"0.00", 1e20, "1E20"},
};

TEST(FormatFloat, DelphiMasks)
{
    const TFormatSettings fs = TFormatSettings::PtBR();
    for (const auto& c : kFormatFloatCases)
        EXPECT_EQ(FormatFloat(c.mask, c.value, fs), c.expected) << "mask \"" << c.mask << "\" value " << c.value;
}

TEST(FormatFloat, UsesTheGivenSeparatorsNotTheLocale)
{
    TFormatSettings us;
    us.DecimalSeparator = '.';
    us.ThousandSeparator = ',';
    EXPECT_EQ(FormatFloat(",0.00", 1234567.891, us), "1,234,567.89");
    EXPECT_EQ(FormatFloat("0.00", 2.5, us), "2.50");
    EXPECT_EQ(FloatToStr(2.5, us), "2.5");
    // The global settings start as pt-BR.
    EXPECT_EQ(FormatFloat(",0.00", 1234.5), "1.234,50");
}

TEST(FormatCurr, ExactDecimalOfTheMoneyValue)
{
    const TFormatSettings fs = TFormatSettings::PtBR();
    EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(12345678900), fs), "1.234.567,89");   // 1 234 567,8900
    EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(12345), fs), "1,23");     // 1,2345 → ,23
    EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(12350), fs), "1,24");     // 1,2350 → ,24
    EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(-12350), fs), "-1,24");
    EXPECT_EQ(FormatCurr("0.0000", Currency::FromRaw(1), fs), "0,0001");
    EXPECT_EQ(FormatCurr("0.00", Currency(), fs), "0,00");
    // The largest Currency: 922 337 203 685 477,5807 — all 19 digits exact.
    EXPECT_EQ(FormatCurr("#,##0.0000", Currency::FromRaw(INT64_MAX), fs), "922.337.203.685.477,5807");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(15000), fs), "1,5");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(-1), fs), "-0,0001");
    EXPECT_EQ(CurrToStr(Currency(), fs), "0");
}

TEST(FloatToStrF, DelphiLayouts)
{
    const TFormatSettings fs = TFormatSettings::PtBR();
    EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffFixed, 15, 2, fs), "1234,57");
    EXPECT_EQ(FloatToStrF(-0.5, TFloatFormat::ffFixed, 15, 0, fs), "-1");        // half away from zero
    EXPECT_EQ(FloatToStrF(2.675, TFloatFormat::ffFixed, 15, 2, fs), "2,68");
    EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffFixed, 4, 2, fs), "1235,00"); // 4 significant digits
    EXPECT_EQ(FloatToStrF(1234567.891, TFloatFormat::ffNumber, 15, 2, fs), "1.234.567,89");
    EXPECT_EQ(FloatToStrF(0, TFloatFormat::ffNumber, 15, 3, fs), "0,000");
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffCurrency, 15, 2, fs), "R$ 1.234,50");
    EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 15, 2, fs), "-R$ 1.234,50");
    EXPECT_EQ(FloatToStrF(12345, TFloatFormat::ffExponent, 4, 3, fs), "1,235E+004");
    EXPECT_EQ(FloatToStrF(0.00012, TFloatFormat::ffExponent, 2, 0, fs), "1,2E-4");
    EXPECT_EQ(FloatToStrF(1.0 / 3, TFloatFormat::ffGeneral, 4, 0, fs), "0,3333");
}

TEST(FormatFloat, NonFiniteValues)
{
    EXPECT_EQ(FormatFloat("0.00", std::nan("")), "NAN");
    EXPECT_EQ(FormatFloat("0.00", INFINITY), "INF");
    EXPECT_EQ(FormatFloat("0.00", -INFINITY), "-INF");
}

struct ToStrCase {
    double value;
    const char* expected;
};

TEST(FloatToStr, GeneralFormFifteenDigits)
{
    const ToStrCase cases[] = {
        {0, "0"},
        {1.5, "1,5"},
        {-2.5, "-2,5"},
        {12345.678, "12345,678"},
        {1e14, "100000000000000"},         // 0.1 × 10^15: exponent 15, still fixed
        {1e15, "1E15"},                    // exponent 16 > 15
        {1.5e20, "1,5E20"},
        {0.0001, "0,0001"},                // 0.1 × 10^-3: fixed
        {0.00001, "1E-5"},                 // 0.1 × 10^-4: exponent form
        {-0.00001234, "-1,234E-5"},
        {1.0 / 3, "0,333333333333333"},    // 15 significant digits
        {2.0 / 3, "0,666666666666667"},
        {0.1 + 0.2, "0,3"},                // 0.30000000000000004 → 15 digits → 0.3
        {123456789012345678.0, "1,23456789012346E17"},   // …345|678 rounds up
        {100, "100"},
    };
    const TFormatSettings fs = TFormatSettings::PtBR();
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value, fs), c.expected) << c.value;
}

TEST(StrToFloat, ReadsTheSettingsDecimalSeparator)
{
    const TFormatSettings fs = TFormatSettings::PtBR();
    EXPECT_DOUBLE_EQ(StrToFloat("1,5", fs), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloat(" -2,25 ", fs), -2.25);
    EXPECT_DOUBLE_EQ(StrToFloat("+3", fs), 3);
    EXPECT_DOUBLE_EQ(StrToFloat("1e3", fs), 1000);
    EXPECT_DOUBLE_EQ(StrToFloat("1,5E-2", fs), 0.015);
    EXPECT_DOUBLE_EQ(StrToFloat(",5", fs), 0.5);
    EXPECT_DOUBLE_EQ(StrToFloat("5,", fs), 5);
    EXPECT_DOUBLE_EQ(StrToFloat("2,5"), 2.5);
}

TEST(StrToFloat, RejectsWhatDelphiRejects)
{
    const TFormatSettings fs = TFormatSettings::PtBR();
    for (const char* bad : {"", " ", "abc", "1.5", "1.234,5", "1,5x", "e5", "1e", "--1", ",", "1 5"}) {
        double out = 42;
        EXPECT_FALSE(TryStrToFloat(bad, out, fs)) << bad;
        EXPECT_EQ(out, 42);
        EXPECT_THROW(StrToFloat(bad, fs), EConvertError) << bad;
    }
    try {
        StrToFloat("abc", fs);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' não é um valor de ponto flutuante válido");
    }
}

TEST(IntConversions, StrToIntAndIntToStr)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(StrToInt("123"), 123);
    EXPECT_EQ(StrToInt("-45"), -45);
    EXPECT_EQ(StrToInt(" 7"), 7);
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("0x10"), 16);
    EXPECT_EQ(StrToInt("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt("-9223372036854775808"), INT64_MIN);
    for (const char* bad : {"", "12a", "1.0", "9223372036854775808", "-", "7 ", "$"})
        EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
    try {
        StrToInt("x1");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'x1' não é um valor inteiro válido");
    }
    EXPECT_EQ(StrToIntDef("x", 9), 9);
    EXPECT_EQ(StrToIntDef("10", 9), 10);
    int64_t v = 0;
    EXPECT_TRUE(TryStrToInt("-3", v));
    EXPECT_EQ(v, -3);
}

} // namespace
} // namespace qk
