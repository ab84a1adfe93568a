#include <gtest/gtest.h>

#include "platform/core/cp1252.h"

namespace qk {
namespace {

struct CodecCase {
    const char* utf8;
    const char* cp1252;
};

// UTF-8 bytes of each character written out by hand.
TEST(Cp1252, KnownCharacters)
{
    const CodecCase cases[] = {
        {"\xE2\x82\xAC", "\x80"},   // € U+20AC
        {"\xC3\xA7", "\xE7"},       // ç U+00E7
        {"\xC3\x87", "\xC7"},       // Ç
        {"\xC3\xA3", "\xE3"},       // ã
        {"\xC3\xA9", "\xE9"},       // é
        {"\xC2\xA0", "\xA0"},       // no-break space
        {"\xC3\xBF", "\xFF"},       // ÿ
        {"\xE2\x80\x9C", "\x93"},   // “ U+201C
        {"\xE2\x80\x9D", "\x94"},   // ” U+201D
        {"\xE2\x80\x93", "\x96"},   // – U+2013
        {"\xE2\x80\xA6", "\x85"},   // … U+2026
        {"\xC5\x92", "\x8C"},       // Œ U+0152
        {"\xC5\xB8", "\x9F"},       // Ÿ U+0178
        {"\xE2\x84\xA2", "\x99"},   // ™ U+2122
        {"A\xC3\xA7\xC3\xA3o", "A\xE7\xE3o"},   // Ação
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, EveryDefinedByteRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        const std::string one(1, char(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
    }
}

TEST(Cp1252, UndefinedBytesBecomeReplacementCharacter)
{
    for (const char* b : {"\x81", "\x8D", "\x8F", "\x90", "\x9D"})
        EXPECT_EQ(Cp1252ToUtf8(b), "\xEF\xBF\xBD");
}

TEST(Cp1252, UnmappableAndMalformedInputBecomesQuestionMark)
{
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");          // 中 has no code
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80x"), "?x");    // emoji
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");                // truncated sequence
    EXPECT_EQ(Utf8ToCp1252("\xC3(b"), "?(b");              // bad continuation
    EXPECT_EQ(Utf8ToCp1252("\xC0\xA7"), "??");             // overlong form
    EXPECT_EQ(Utf8ToCp1252(""), "");
}

TEST(DecodeTextFile, ByteOrderMarkMeansUtf8)
{
    EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF" "A\xC3\xA7\xC3\xA3o"), "A\xC3\xA7\xC3\xA3o");
    EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF"), "");
}

TEST(DecodeTextFile, NoMarkMeansWindows1252)
{
    EXPECT_EQ(DecodeTextFile("A\xE7\xE3o \x80"), "A\xC3\xA7\xC3\xA3o \xE2\x82\xAC");
    // UTF-8 text without the mark is read byte by byte: C3 → Ã (C3 83), A7 → § (C2 A7).
    EXPECT_EQ(DecodeTextFile("\xC3\xA7"), "\xC3\x83\xC2\xA7");
}

} // namespace
} // namespace qk
