/*
 * Converts text between UTF-8 and Windows-1252 one character at a time. Both directions go through
 * the kHigh table for the bytes 0x80 to 0x9F and use equal numbers for the rest, and
 * DecodeTextFile chooses whether a file needs the conversion at all.
 */
#include "platform/core/cp1252.h"

#include <cstdint>

#include "platform/core/utf8.h"

namespace qk {

namespace {

// Code points of the bytes 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,   // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,        // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,   // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,   // 98-9F
};

} // namespace

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        // A sequence that does not decode yields one '?' per failed Next call, and the loop goes
        // on from wherever Next left i.
        if (!utf8::Next(utf8, i, cp)) {
            out += '?';
            continue;
        }
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += char(cp);
            continue;
        }
        // Stays '?' for characters outside the table, including the code points 0x80 to 0x9F
        // themselves; the euro sign 0x20AC matches k = 0 and becomes byte 0x80.
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] != 0 && kHigh[k] == cp) {
                mapped = char(0x80 + k);
                break;
            }
        out += mapped;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto b = uint8_t(c);
        if (b < 0x80)
            out += c;
        else if (b < 0xA0)
            utf8::Append(out, kHigh[b - 0x80] ? kHigh[b - 0x80] : char32_t(0xFFFD));
        else
            utf8::Append(out, b);
    }
    return out;
}

std::string DecodeTextFile(std::string_view bytes)
{
    if (bytes.size() >= 3 && uint8_t(bytes[0]) == 0xEF && uint8_t(bytes[1]) == 0xBB && uint8_t(bytes[2]) == 0xBF)
        return std::string(bytes.substr(3));
    return Cp1252ToUtf8(bytes);
}

} // namespace qk
