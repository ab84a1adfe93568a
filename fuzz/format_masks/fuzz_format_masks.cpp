// FormatFloat / FormatCurr / FormatDateTime masks and values: the input is the
// mask, a zero byte, then the value's bytes. A value out of range raises
// EConvertError; anything else is a fault.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    const char* zero = static_cast<const char*>(std::memchr(p, 0, size));
    const size_t maskLen = zero ? size_t(zero - p) : size;
    const std::string mask(p, maskLen);
    double value = 1234.5678;
    int64_t raw = 0;
    if (zero) {
        const size_t rest = size - maskLen - 1;
        std::memcpy(&value, zero + 1, std::min(rest, sizeof value));
        std::memcpy(&raw, zero + 1, std::min(rest, sizeof raw));
    }
    try {
        qk::FormatFloat(mask, value);
    } catch (const qk::Exception&) {
    }
    try {
        qk::FormatCurr(mask, qk::Currency::FromRaw(raw));
    } catch (const qk::Exception&) {
    }
    // Dates: the value as it came, and folded into the valid range.
    try {
        qk::FormatDateTime(mask, value);
    } catch (const qk::EConvertError&) {
    }
    if (std::isfinite(value)) {
        const double span = 2958465.0 + 693593.0;
        double d = std::fmod(value, span);
        if (d < 0) d += span;
        qk::FormatDateTime(mask, d - 693593.0);
    }
    return 0;
}
