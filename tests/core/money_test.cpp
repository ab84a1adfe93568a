#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/errors.h"
#include "platform/core/money.h"

namespace qk {
namespace {

struct FromDoubleCase {
    double value;
    int64_t raw;
};

TEST(Currency, FromDoubleRoundsHalfAwayFromZeroAtFourPlaces)
{
    const FromDoubleCase cases[] = {
        {1.2345, 12345},
        {1.23455, 12346},     // binary 1.234549999… but read as 1.23455 → 5 rounds up
        {-1.23455, -12346},   // away from zero
        {1.23454, 12345},
        {0.00005, 1},         // half of the last place
        {-0.00005, -1},
        {0.00004, 0},
        {2.675, 26750},
        {0, 0},
        {123456789.12345, 1234567891235},   // 15 digits kept: …1234|5 → …1235
        {99.99995, 1000000},  // carry through every digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::FromDouble(c.value).Raw(), c.raw) << c.value;
}

TEST(Currency, FromDoubleRejectsValuesOutsideTheRange)
{
    EXPECT_THROW(Currency::FromDouble(1e16), EConvertError);
    EXPECT_THROW(Currency::FromDouble(std::nan("")), EConvertError);
    EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::infinity()), EConvertError);
}

struct CentsCase {
    int64_t raw;
    int64_t cents;
};

TEST(Currency, RoundedCentsHalfUp)
{
    const CentsCase cases[] = {
        {12345, 123},    // 1.2345 → 1.23
        {12350, 124},    // 1.2350 → 1.24
        {12349, 123},
        {-12350, -124},  // -1.235 → -1.24 (away from zero)
        {-12349, -123},
        {99, 1},         // 0.0099 → 0.01
        {49, 0},
        {-50, -1},
        {0, 0},
        {1000000, 10000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::FromRaw(c.raw).RoundedCents(), c.cents) << c.raw;
}

TEST(Currency, ArithmeticAndComparison)
{
    const Currency a = Currency::FromCents(123);   // 1.23
    EXPECT_EQ(a.Raw(), 12300);
    EXPECT_DOUBLE_EQ(a.ToDouble(), 1.23);
    const Currency b = Currency::FromRaw(5000);    // 0.50
    EXPECT_EQ((a + b).Raw(), 17300);
    EXPECT_EQ((a - b).Raw(), 7300);
    Currency c = a;
    c += b;
    EXPECT_EQ(c, Currency::FromCents(173));
    c -= a;
    EXPECT_EQ(c, b);
    EXPECT_LT(b, a);
    EXPECT_GT(a, b);
    EXPECT_EQ(Currency().Raw(), 0);
}

} // namespace
} // namespace qk
