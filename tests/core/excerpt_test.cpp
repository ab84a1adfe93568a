// Values quoted in error messages are cut short, never in the middle of a character.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace {

TEST(Excerpt, CutsLongValuesAtWholeCharacters)
{
    const std::string e = "\xC3\xA9";   // é, two bytes
    std::string cem;
    for (int i = 0; i < 100; ++i) cem += e;
    std::string sessenta;
    for (int i = 0; i < 60; ++i) sessenta += e;
    struct Case {
        const char* why;
        std::string value, expected;
    };
    const Case cases[] = {
        {"short: as it is", "12345", "12345"},
        {"empty", "", ""},
        {"exactly 60 characters: as it is", std::string(60, '9'), std::string(60, '9')},
        {"61 characters: 60 and the ellipsis", std::string(61, '9'), std::string(60, '9') + "\xE2\x80\xA6"},
        {"100,000 digits", std::string(100000, '9'), std::string(60, '9') + "\xE2\x80\xA6"},
        {"accented letters count as one character each", cem, sessenta + "\xE2\x80\xA6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(qk::Excerpt(c.value), c.expected);
    }
    EXPECT_EQ(qk::Excerpt("abcdef", 3), "abc\xE2\x80\xA6");
}

// The conversion errors quote what they could not read, cut short.
TEST(Excerpt, ConversionErrorsQuoteTheValueCutShort)
{
    try {
        qk::StrToInt(std::string(100000, 'x'));
        FAIL();
    } catch (const qk::EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + std::string(60, 'x') + "\xE2\x80\xA6' não é um valor inteiro válido");
    }
}

} // namespace
