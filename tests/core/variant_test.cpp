/*
 * Pins down the conversion rules of Variant: which kind each constructor yields, and what the As…
 * methods return for each kind they are tried on. Text is read and written in Delphi's Brazilian
 * forms, with a decimal comma and day/month/year dates. Null converts quietly to an empty value,
 * while text that cannot be read raises EConvertError. Equality follows its own rules, comparing
 * across numeric kinds and never raising in the cases here. The tests share no state, so they can
 * run in any order.
 */
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/variant.h"

namespace qk {
namespace {

TEST(Variant, NullConvertsToEmptyValues)
{
    const Variant v;
    EXPECT_TRUE(v.IsNull());
    EXPECT_EQ(v.type(), Variant::Type::Null);
    EXPECT_EQ(v.AsInteger(), 0);
    EXPECT_EQ(v.AsFloat(), 0.0);
    EXPECT_EQ(v.AsString(), "");
    EXPECT_FALSE(v.AsBoolean());
    EXPECT_EQ(v.AsDateTime(), 0.0);
    EXPECT_TRUE(Variant(nullptr).IsNull());
}

TEST(Variant, TypesOfTheConstructors)
{
    EXPECT_EQ(Variant(1).type(), Variant::Type::Integer);
    EXPECT_EQ(Variant(int64_t(1)).type(), Variant::Type::Integer);
    EXPECT_EQ(Variant(1.5).type(), Variant::Type::Float);
    EXPECT_EQ(Variant(true).type(), Variant::Type::Boolean);
    EXPECT_EQ(Variant("x").type(), Variant::Type::Text);
    EXPECT_EQ(Variant(std::string("x")).type(), Variant::Type::Text);
    EXPECT_EQ(Variant(Blob{"\x01\x02"}).type(), Variant::Type::Blob);
    EXPECT_EQ(Variant::FromDateTime(45710).type(), Variant::Type::DateTime);
    // The wide and unsigned integer types need a constructor choice of their own, or the call
    // would be ambiguous. They end up in the same Integer kind as int.
    EXPECT_EQ(Variant(7LL).type(), Variant::Type::Integer);
    EXPECT_EQ(Variant(size_t(7)).AsInteger(), 7);
    EXPECT_EQ(Variant(7u).AsInteger(), 7);
}

TEST(Variant, AsStringUsesDelphiForms)
{
    EXPECT_EQ(Variant(42).AsString(), "42");
    EXPECT_EQ(Variant(int64_t(-7)).AsString(), "-7");
    EXPECT_EQ(Variant(2.5).AsString(), "2,5");               // FloatToStr, pt-BR
    // A third is cut to fifteen significant digits, so the noise at the end of the binary double
    // does not show.
    EXPECT_EQ(Variant(1.0 / 3).AsString(), "0,333333333333333");
    EXPECT_EQ(Variant(true).AsString(), "True");
    EXPECT_EQ(Variant(false).AsString(), "False");
    EXPECT_EQ(Variant::FromDateTime(45710).AsString(), "22/02/2025");
    // The time of day is the fraction of the day number. A zero fraction prints the date alone,
    // any other adds the time.
    EXPECT_EQ(Variant::FromDateTime(45710 + EncodeTime(13, 5, 9)).AsString(), "22/02/2025 13:05:09");
    EXPECT_EQ(Variant(Blob{"ab"}).AsString(), "ab");
}

TEST(Variant, NumericConversions)
{
    EXPECT_EQ(Variant("12").AsInteger(), 12);
    EXPECT_EQ(Variant(" 12").AsInteger(), 12);
    EXPECT_EQ(Variant("2,6").AsInteger(), 3);     // text read as a number, then rounded
    EXPECT_DOUBLE_EQ(Variant("1,5").AsFloat(), 1.5);
    EXPECT_DOUBLE_EQ(Variant(3).AsFloat(), 3.0);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);       // Delphi's Round: half to even
    // 3.5 is also a tie, but its even neighbour lies above it. -2.7 is no tie and goes to the
    // nearest integer.
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    EXPECT_EQ(Variant(-2.7).AsInteger(), -3);
    EXPECT_EQ(Variant(true).AsInteger(), -1);     // Delphi's True is -1
    EXPECT_EQ(Variant(false).AsInteger(), 0);
    EXPECT_EQ(Variant::FromDateTime(45710.25).AsInteger(), 45710);
    EXPECT_THROW(Variant("abc").AsInteger(), EConvertError);
    EXPECT_THROW(Variant("abc").AsFloat(), EConvertError);
    EXPECT_THROW(Variant("1.5").AsFloat(), EConvertError);   // "." is not the decimal separator
    EXPECT_THROW(Variant(Blob{"x"}).AsInteger(), EConvertError);
}

TEST(Variant, BooleanConversions)
{
    EXPECT_TRUE(Variant(1).AsBoolean());
    EXPECT_TRUE(Variant(-1).AsBoolean());
    EXPECT_FALSE(Variant(0).AsBoolean());
    // The value is compared with zero before any rounding: half-to-even would turn 0.5 into 0 and
    // the answer into false.
    EXPECT_TRUE(Variant(0.5).AsBoolean());
    EXPECT_TRUE(Variant("true").AsBoolean());
    EXPECT_FALSE(Variant("FALSE").AsBoolean());
    EXPECT_TRUE(Variant("1").AsBoolean());
    EXPECT_FALSE(Variant("0").AsBoolean());
    EXPECT_THROW(Variant("talvez").AsBoolean(), EConvertError);
}

TEST(Variant, DateTimeConversions)
{
    EXPECT_EQ(Variant::FromDateTime(45710.5).AsDateTime(), 45710.5);
    EXPECT_EQ(Variant(45710).AsDateTime(), 45710);
    EXPECT_EQ(Variant("22/02/2025").AsDateTime(), 45710);
    EXPECT_DOUBLE_EQ(Variant("22/02/2025 12:00").AsDateTime(), 45710.5);
    // An impossible day raises instead of rolling over into March.
    EXPECT_THROW(Variant("31/02/2025").AsDateTime(), EConvertError);
}

TEST(Variant, BlobAccess)
{
    // The explicit length matters: without it the string would end at the leading zero byte and be
    // empty.
    const Variant b(Blob{std::string("\0\xFF", 2)});
    ASSERT_NE(b.AsBlob(), nullptr);
    EXPECT_EQ(b.AsBlob()->bytes, std::string("\0\xFF", 2));
    // Text is not converted to a blob, so callers must check the pointer for null.
    EXPECT_EQ(Variant("x").AsBlob(), nullptr);
}

TEST(Variant, Equality)
{
    EXPECT_EQ(Variant(), Variant());
    // Null reads as 0 and as "" but equals neither of them.
    EXPECT_NE(Variant(), Variant(0));
    EXPECT_NE(Variant(""), Variant());
    EXPECT_EQ(Variant(1), Variant(int64_t(1)));
    EXPECT_EQ(Variant(1), Variant(1.0));
    EXPECT_NE(Variant(1), Variant(1.5));
    EXPECT_EQ(Variant("a"), Variant(std::string("a")));
    EXPECT_NE(Variant("a"), Variant("A"));
    EXPECT_EQ(Variant("10"), Variant(10));
    // Text is compared with a number by its numeric reading. Unreadable text makes the two
    // unequal, where AsInteger would raise.
    EXPECT_NE(Variant("abc"), Variant(10));
    EXPECT_EQ(Variant::FromDateTime(45710), Variant(45710));
    EXPECT_EQ(Variant(Blob{"x"}), Variant(Blob{"x"}));
}

} // namespace
} // namespace qk
