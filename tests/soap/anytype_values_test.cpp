// The values added for the outside services: base64, short, unsignedByte,
// anyType variants, and the check of text that XML can carry.
#include <gtest/gtest.h>

#include "platform/soap/values.h"

namespace qk::soap {
namespace {

TEST(SoapValues, Base64EncodesAndDecodesTheStandardAlphabet) {
    // RFC 4648 section 10 test vectors.
    struct Case { std::string plain, encoded; };
    Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                    {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="}};
    for (const Case& c : cases) {
        Bytes bytes(c.plain.begin(), c.plain.end());
        EXPECT_EQ(EncodeBase64(bytes), c.encoded) << c.plain;
        auto back = DecodeBase64(c.encoded);
        ASSERT_TRUE(back) << c.encoded;
        EXPECT_EQ(*back, bytes) << c.encoded;
    }
    // Line breaks between groups, as long bodies come.
    EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy\n"), (Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
}

TEST(SoapValues, Base64RefusesWhatIsNotBase64) {
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zg==Zg==", "Zm9v!", "Zm=v", "=Zm9"})
        EXPECT_FALSE(DecodeBase64(bad)) << bad;
}

TEST(SoapValues, ShortAndUnsignedByteBounds) {
    EXPECT_EQ(ParseShort("-32768"), int16_t{-32768});
    EXPECT_EQ(ParseShort("+32767"), int16_t{32767});
    EXPECT_FALSE(ParseShort("32768"));
    EXPECT_FALSE(ParseShort("-32769"));
    EXPECT_EQ(ParseUnsignedByte("255"), uint8_t{255});
    EXPECT_EQ(ParseUnsignedByte("-0"), uint8_t{0});
    EXPECT_FALSE(ParseUnsignedByte("256"));
    EXPECT_FALSE(ParseUnsignedByte("-1"));
    EXPECT_FALSE(ParseUnsignedByte(""));
}

TEST(SoapValues, VariantLexicalFormsReadBackAsTheSameValue) {
    struct Case { Variant value; std::string xsd, lexical; };
    Case cases[] = {
        {Variant::Of(std::string("x y")), "string", "x y"},
        {Variant::Of(int32_t{-2147483647 - 1}), "int", "-2147483648"},
        {Variant::Of(int64_t{1} << 62), "long", "4611686018427387904"},
        {Variant::Of(int16_t{-1}), "short", "-1"},
        {Variant::Of(uint8_t{200}), "unsignedByte", "200"},
        {Variant::Of(true), "boolean", "true"},
        {Variant::Of(-0.25), "double", "-0.25"},
        {Variant::Of(*Decimal::Parse("0.10")), "decimal", "0.10"},
        {Variant::Of(*DateTime::Parse("2024-01-01T00:00:00Z")), "dateTime", "2024-01-01T00:00:00Z"},
        {Variant::Of(Bytes{1, 2, 3}), "base64Binary", "AQID"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.XsdName(), c.xsd);
        EXPECT_EQ(c.value.Lexical(), c.lexical) << c.xsd;
        auto back = Variant::FromLexical(c.xsd, c.lexical);
        ASSERT_TRUE(back) << c.xsd;
        EXPECT_TRUE(*back == c.value) << c.xsd;
    }
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_FALSE(Variant::FromLexical("int", "1e3"));
    EXPECT_FALSE(Variant::FromLexical("QName", "a:b"));
    EXPECT_FALSE(Variant::Of(int32_t{1}) == Variant::Of(int64_t{1}));   // the type is part of the value
}

TEST(SoapValues, TextThatXmlAllows) {
    struct Case { std::string text; size_t firstBad; };
    const size_t ok = std::string::npos;
    Case cases[] = {
        {"Ação\t\r\n", ok},
        {"\xF0\x9F\x98\x80", ok},              // U+1F600, outside the BMP
        {"\xEF\xBF\xBD", ok},                  // U+FFFD
        {std::string("a\0b", 3), 1},
        {"ab\x1F", 2},
        {"\xED\xA0\x80", 0},                   // a surrogate written as UTF-8
        {"\xEF\xBF\xBE", 0},                   // U+FFFE
        {"\xC0\xAF", 0},                       // overlong "/"
        {"a\xE3\x81", 1},                      // cut short
        {"\xFF", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstCharNotAllowedInXml(c.text), c.firstBad) << c.text;
}

} // namespace
} // namespace qk::soap
