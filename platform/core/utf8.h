#pragma once
// Small UTF-8 helpers shared by the text routines.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qk::utf8 {

inline void Append(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Whether every byte is below 0x80 (plain ASCII, the same text in every encoding). Looks at
// eight bytes at a time: files of tens of megabytes are checked whole.
inline bool IsAscii(std::string_view s)
{
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t eight;
        std::memcpy(&eight, s.data() + i, 8);
        high |= eight;
    }
    for (; i < s.size(); ++i)
        high |= uint8_t(s[i]);
    return (high & 0x8080808080808080ULL) == 0;
}

// The longest start of s no longer than `most` bytes that does not end
// inside a character (a text cut to a size without breaking a letter).
inline std::string_view Prefix(std::string_view s, size_t most)
{
    if (s.size() <= most) return s;
    size_t n = most;
    while (n > 0 && (uint8_t(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

// Reads the code point at s[i] and advances i past it. On a malformed
// sequence returns false and advances i by one byte.
inline bool Next(std::string_view s, size_t& i, char32_t& cp)
{
    const auto b0 = uint8_t(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    size_t len = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else { ++i; return false; }
    if (i + len > s.size()) { ++i; return false; }
    for (size_t k = 1; k < len; ++k) {
        const auto b = uint8_t(s[i + k]);
        if ((b & 0xC0) != 0x80) { ++i; return false; }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return false; }
    i += len;
    return true;
}

} // namespace qk::utf8
