#pragma once
// Money as Delphi's Currency: a 64-bit integer scaled by 10 000.
//
// Arithmetic is checked: a sum, difference or product that leaves the 64-bit range raises
// ECurrencyOverflow instead of wrapping round to a wrong amount.
#include <cstdint>
#include <string>

#include "platform/core/errors.h"

namespace qk {

class ECurrencyOverflow : public Exception {
public:
    ECurrencyOverflow() : Exception("Estouro no cálculo de valor monetário: o resultado está fora da faixa da moeda") {}
};

class Currency {
public:
    static constexpr int64_t Scale = 10000;
    constexpr Currency() = default;
    static constexpr Currency FromRaw(int64_t raw) { Currency c; c.raw_ = raw; return c; }
    static Currency FromDouble(double v);                 // rounds half away from zero to 4 places
    static constexpr Currency FromCents(int64_t cents) { return FromRaw(Mul(cents, 100)); }
    constexpr int64_t Raw() const { return raw_; }
    double ToDouble() const { return double(raw_) / Scale; }
    int64_t RoundedCents() const;                         // rounds half up (away from zero) to cents

    friend constexpr bool operator==(Currency a, Currency b) { return a.raw_ == b.raw_; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.raw_ <=> b.raw_; }
    friend constexpr Currency operator+(Currency a, Currency b) { return FromRaw(Add(a.raw_, b.raw_)); }
    friend constexpr Currency operator-(Currency a, Currency b) { return FromRaw(Sub(a.raw_, b.raw_)); }
    friend constexpr Currency operator-(Currency a) { return FromRaw(Sub(0, a.raw_)); }
    // An amount times a whole number (quantities, instalments).
    friend constexpr Currency operator*(Currency a, int64_t n) { return FromRaw(Mul(a.raw_, n)); }
    friend constexpr Currency operator*(int64_t n, Currency a) { return FromRaw(Mul(a.raw_, n)); }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency& operator*=(int64_t n) { return *this = *this * n; }

private:
    static constexpr int64_t Add(int64_t a, int64_t b) {
        int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r)) throw ECurrencyOverflow();
        return r;
    }
    static constexpr int64_t Sub(int64_t a, int64_t b) {
        int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r)) throw ECurrencyOverflow();
        return r;
    }
    static constexpr int64_t Mul(int64_t a, int64_t b) {
        int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r)) throw ECurrencyOverflow();
        return r;
    }

    int64_t raw_ = 0;
};

} // namespace qk
