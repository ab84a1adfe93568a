#include <gtest/gtest.h>

#include "platform/core/format.h"

namespace qk {
namespace {

TEST(Trim, RemovesControlCharactersAndBlanks)
{
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    EXPECT_EQ(Trim("\x01x\x1F"), "x");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim("a\xC2\xA0"), "a\xC2\xA0");       // bytes above 0x7F are not blanks
    EXPECT_EQ(Trim("\xC3\xA7\xC3\xA3o "), "\xC3\xA7\xC3\xA3o");   // "ção "
    EXPECT_EQ(TrimLeft("  a  "), "a  ");
    EXPECT_EQ(TrimRight("  a  "), "  a");
    EXPECT_EQ(TrimRight("a\r\n"), "a");
}

TEST(CaseConversion, DelphiUpperLowerOnlyChangeAsciiLetters)
{
    EXPECT_EQ(UpperCase("a\xC3\xA7\xC3\xA3o xyz"), "A\xC3\xA7\xC3\xA3O XYZ");   // "ação xyz" → "AçãO XYZ"
    EXPECT_EQ(LowerCase("\xC3\x87\xC3\x83O Abc"), "\xC3\x87\xC3\x83o abc");     // "ÇÃO Abc" → "ÇÃo abc"
    EXPECT_TRUE(SameText("Abc", "aBC"));
    EXPECT_FALSE(SameText("Abc", "Abd"));
    EXPECT_FALSE(SameText("Abc", "Ab"));
    EXPECT_FALSE(SameText("\xC3\xA7", "\xC3\x87"));   // ç vs Ç
}

struct CaseMap {
    const char* lower;
    const char* upper;
};

TEST(CaseConversion, AnsiCaseHandlesAccentedLetters)
{
    const CaseMap cases[] = {
        {"a\xC3\xA7\xC3\xA3o", "A\xC3\x87\xC3\x83O"},          // ação / AÇÃO
        {"\xC3\xA9\xC3\xAA\xC3\xA8\xC3\xAB", "\xC3\x89\xC3\x8A\xC3\x88\xC3\x8B"},   // éêèë
        {"\xC3\xB5\xC3\xB4\xC3\xBA\xC3\xBC", "\xC3\x95\xC3\x94\xC3\x9A\xC3\x9C"},   // õôúü
        {"\xC3\xB1", "\xC3\x91"},                               // ñ / Ñ
        {"\xC3\xBF", "\xC5\xB8"},                               // ÿ U+00FF / Ÿ U+0178
        {"\xC5\x82", "\xC5\x81"},                               // ł U+0142 / Ł U+0141
        {"\xC5\x9F\xC4\x9F", "\xC5\x9E\xC4\x9E"},               // şğ / ŞĞ
        {"\xC5\xBE", "\xC5\xBD"},                               // ž U+017E / Ž U+017D
        {"x 1-2", "X 1-2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiUpperCase(c.lower), c.upper) << c.lower;
        EXPECT_EQ(AnsiLowerCase(c.upper), c.lower) << c.upper;
    }
    // Without a case partner: ß, ×, ÷ stay.
    EXPECT_EQ(AnsiUpperCase("\xC3\x9F\xC3\xB7"), "\xC3\x9F\xC3\xB7");
    EXPECT_EQ(AnsiLowerCase("\xC3\x97"), "\xC3\x97");
    // A stray byte passes unchanged.
    EXPECT_EQ(AnsiUpperCase("a\xE7z"), "A\xE7Z");
    EXPECT_TRUE(AnsiSameText("A\xC3\xA7\xC3\xA3o", "a\xC3\x87\xC3\x83O"));
}

TEST(Utf8, LengthAndCopyCountCharacters)
{
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("a\xC3\xA7\xC3\xA3o"), 4u);                 // ação
    EXPECT_EQ(Utf8Length("\xE2\x82\xAC" "1"), 2u);                   // €1
    EXPECT_EQ(Utf8Copy("a\xC3\xA7\xC3\xA3o", 2, 2), "\xC3\xA7\xC3\xA3");   // "çã"
    EXPECT_EQ(Utf8Copy("abc", 1, 2), "ab");
    EXPECT_EQ(Utf8Copy("abc", 0, 2), "ab");      // index below 1 acts as 1
    EXPECT_EQ(Utf8Copy("abc", 2, 100), "bc");
    EXPECT_EQ(Utf8Copy("abc", 5, 2), "");
    EXPECT_EQ(Utf8Copy("abc", 2, 0), "");
}

TEST(StringOfChar, RepeatsOrEmpty)
{
    EXPECT_EQ(StringOfChar('x', 3), "xxx");
    EXPECT_EQ(StringOfChar(' ', 0), "");
    EXPECT_EQ(StringOfChar('x', -1), "");
}

} // namespace
} // namespace qk
