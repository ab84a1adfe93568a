/*
 * Checks Currency, a money amount held as a 64-bit count of ten-thousandths, so 1.23 has the raw
 * value 12300. Conversions from double and to cents round half away from zero. Arithmetic that
 * leaves the int64 range raises ECurrencyOverflow, while FromDouble reports a value it cannot hold
 * as EConvertError. The tables compare raw integers, which keeps rounding out of the check itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
    // 1e16 would need a raw value of 1e20, above the int64 limit of about 9.22e18; NaN and
    // infinity have no raw value at all.
    EXPECT_THROW(Currency::FromDouble(1e16), EConvertError);
    EXPECT_THROW(Currency::FromDouble(std::nan("")), EConvertError);
    EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::infinity()), EConvertError);
}

struct CentsCase {
    int64_t raw;
    int64_t cents;
};

// One cent is 100 raw units, so the half lies at 50: 49 gives 0, -50 gives -1, and 12350 gives
// 124.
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
    // 1.23 + 0.50 = 1.73, and taking a away again must give exactly b, as raw integers lose
    // nothing.
    EXPECT_EQ(c, Currency::FromCents(173));
    c -= a;
    EXPECT_EQ(c, b);
    EXPECT_LT(b, a);
    EXPECT_GT(a, b);
    EXPECT_EQ(Currency().Raw(), 0);
}

// The raw range is that of int64: -9 223 372 036 854 775 808 .. 9 223 372 036 854 775 807.
constexpr int64_t kMaxRaw = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinRaw = std::numeric_limits<int64_t>::min();

// compute is a function so that the arithmetic runs inside the try block of the test and not while
// the table is built. raw is read only when overflows is false.
struct OverflowCase {
    const char* what;
    std::function<Currency()> compute;
    bool overflows;
    int64_t raw;   // the result when it fits
};

TEST(Currency, ArithmeticRaisesOnOverflowInsteadOfWrapping)
{
    const Currency max = Currency::FromRaw(kMaxRaw), min = Currency::FromRaw(kMinRaw);
    const Currency one = Currency::FromRaw(1);
    // The int64 range is lopsided: -min would be one above max, so -min and min * -1 raise while
    // -max fits. max is odd, so max / 2 drops the half and doubling it gives max - 1. FromCents
    // multiplies by 100, so max / 100 is the largest cent count that fits.
    const OverflowCase cases[] = {
        {"max + 1", [&] { return max + one; }, true, 0},
        {"max + 0", [&] { return max + Currency(); }, false, kMaxRaw},
        {"min - 1", [&] { return min - one; }, true, 0},
        {"min + 1 - 1", [&] { return min + one - one; }, false, kMinRaw},
        {"-min", [&] { return -min; }, true, 0},
        {"-max", [&] { return -max; }, false, -kMaxRaw},
        {"max * 2", [&] { return max * 2; }, true, 0},
        {"(max / 2) * 2", [&] { return Currency::FromRaw(kMaxRaw / 2) * 2; }, false, kMaxRaw - 1},
        {"3 * 1.00", [&] { return 3 * Currency::FromCents(100); }, false, 30000},
        {"min * -1", [&] { return min * -1; }, true, 0},
        // 9,22337203E16 cents (the text a corrupt return file once carried) as an amount, added
        // to itself: 922 337 203 000 000 * 10 000 raw = 9.22337203e18 fits once, not twice.
        {"9.22e14 + 9.22e14", [] { const Currency v = Currency::FromRaw(9223372030000000000); return v + v; }, true, 0},
        {"FromCents(max / 100 + 1)", [] { return Currency::FromCents(kMaxRaw / 100 + 1); }, true, 0},
        {"FromCents(max / 100)", [] { return Currency::FromCents(kMaxRaw / 100); }, false, kMaxRaw / 100 * 100},
    };
    for (const auto& c : cases) {
        if (c.overflows) {
            try {
                c.compute();
                ADD_FAILURE() << c.what << ": no error";
            } catch (const ECurrencyOverflow& e) {
                EXPECT_STREQ(e.what(), "Estouro no cálculo de valor monetário: o resultado está fora da faixa da moeda");
            }
        } else {
            EXPECT_EQ(c.compute().Raw(), c.raw) << c.what;
        }
    }
    Currency acumulado = max;
    EXPECT_THROW(acumulado += one, ECurrencyOverflow);
    EXPECT_EQ(acumulado, max);   // a failed += leaves the amount as it was
    // The amount is still max after the failed +=, so doubling it overflows as well.
    EXPECT_THROW(acumulado *= 2, ECurrencyOverflow);
    acumulado = min;
    EXPECT_THROW(acumulado -= one, ECurrencyOverflow);
}

} // namespace
} // namespace qk
