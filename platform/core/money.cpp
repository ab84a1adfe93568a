#include "platform/core/money.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/errors.h"

namespace qk {

// The double is read through its 15-significant-digit decimal form (as Delphi
// shows it), so 1.2345 is taken as 1.2345 and not as 1.23449999…; the decimal
// digits are then rounded half away from zero at the fourth place.
Currency Currency::FromDouble(double v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 922337203685477.0)
        throw EConvertError("Valor fora da faixa para moeda");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // buf: d.dddddddddddddde[+-]xx
    char digits[16];
    int n = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[n++] = *p;
    const int exp10 = std::atoi(p + 1);   // value = d.ddd… × 10^exp10
    // Integer of value × 10^4: digits positions up to 10^-4.
    const int keep = exp10 + 1 + 4;       // how many leading digits form the scaled integer
    int64_t raw = 0;
    if (keep > 0) {
        for (int i = 0; i < keep; ++i)
            raw = raw * 10 + (i < n ? digits[i] - '0' : 0);
        if (keep < n && digits[keep] >= '5')
            ++raw;
    } else if (keep == 0 && digits[0] >= '5') {
        raw = 1;
    }
    return FromRaw(v < 0 ? -raw : raw);
}

int64_t Currency::RoundedCents() const
{
    int64_t q = raw_ / 100;
    const int64_t r = raw_ % 100;
    if (r >= 50)
        ++q;
    else if (r <= -50)
        --q;
    return q;
}

} // namespace qk
