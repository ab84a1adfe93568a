#pragma once
// A Delphi-style Variant for values read from and bound to the database:
// Null, integer, floating point, text (UTF-8) or bytes.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include "platform/core/datetime.h"

namespace qk {

struct Blob {
    std::string bytes;
    friend bool operator==(const Blob&, const Blob&) = default;
};

class Variant {
public:
    enum class Type { Null, Integer, Float, Text, Blob, Boolean, DateTime };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(int v) : v_(int64_t(v)) {}
    Variant(int64_t v) : v_(v) {}
    // Other integer types (long long, unsigned, size_t, …) are stored as int64_t.
    template <typename T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int> &&
                                   !std::is_same_v<T, int64_t>,
                               int> = 0>
    Variant(T v) : v_(int64_t(v)) {}
    Variant(double v) : v_(v) {}
    Variant(bool v) : v_(v) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(Blob v) : v_(std::move(v)) {}
    static Variant FromDateTime(TDateTime d) { Variant r; r.v_ = DateTimeBox{d}; return r; }

    Type type() const { return Type(v_.index()); }
    bool IsNull() const { return v_.index() == 0; }

    // Conversions as Delphi does them; text uses the process settings.
    // Null converts to 0 / "" / false; bad text raises EConvertError.
    // As in Delphi: True is -1 as a number and "True" as text; a float becomes an
    // integer by rounding half to even; a float's text is FloatToStr's, a date's DateTimeToStr's.
    int64_t AsInteger() const;
    double AsFloat() const;
    std::string AsString() const;
    bool AsBoolean() const;
    TDateTime AsDateTime() const;
    const Blob* AsBlob() const { return std::get_if<Blob>(&v_); }
    // The text a Text variant holds, read in place; nullptr for any other type.
    const std::string* AsText() const { return std::get_if<std::string>(&v_); }

    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct DateTimeBox { TDateTime d; friend bool operator==(DateTimeBox, DateTimeBox) = default; };
    std::variant<std::monostate, int64_t, double, std::string, Blob, bool, DateTimeBox> v_;
};

} // namespace qk
