#pragma once
// Money as Delphi's Currency: a 64-bit integer scaled by 10 000.
#include <cstdint>
#include <string>

namespace qk {

class Currency {
public:
    static constexpr int64_t Scale = 10000;
    constexpr Currency() = default;
    static constexpr Currency FromRaw(int64_t raw) { Currency c; c.raw_ = raw; return c; }
    static Currency FromDouble(double v);                 // rounds half away from zero to 4 places
    static constexpr Currency FromCents(int64_t cents) { return FromRaw(cents * 100); }
    constexpr int64_t Raw() const { return raw_; }
    double ToDouble() const { return double(raw_) / Scale; }
    int64_t RoundedCents() const;                         // rounds half up (away from zero) to cents

    friend constexpr bool operator==(Currency a, Currency b) { return a.raw_ == b.raw_; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.raw_ <=> b.raw_; }
    friend constexpr Currency operator+(Currency a, Currency b) { return FromRaw(a.raw_ + b.raw_); }
    friend constexpr Currency operator-(Currency a, Currency b) { return FromRaw(a.raw_ - b.raw_); }
    Currency& operator+=(Currency o) { raw_ += o.raw_; return *this; }
    Currency& operator-=(Currency o) { raw_ -= o.raw_; return *this; }

private:
    int64_t raw_ = 0;
};

} // namespace qk
