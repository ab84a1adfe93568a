/*
 * Translates a report into the byte stream of an ESC/P printer. EncodeEscP sends the page setup
 * once, then walks each page's texts from top to bottom, placing each by absolute position and
 * restoring the default style after it. Each text therefore starts from the same printer state,
 * whatever came before. Cp850Text turns the characters into single bytes.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/utf8.h"
#include "platform/dotmatrix/outputs.h"

namespace qk::dotmatrix {

namespace {

constexpr char ESC = 0x1B;

// 17 and 20 cpi are the 10 and 12 cpi pitches condensed by 0x0F; the other cases send 0x12 to end
// condensed print. An unlisted pitch prints at 10 cpi.
std::string Pitch(int cpi) {
    switch (cpi) {
    case 5: return {ESC, 'P', 0x12, ESC, 'W', 1};   // 10 cpi twice as wide; undone by the W 0 of the caller
    case 12: return {ESC, 'M', 0x12};
    case 15: return {ESC, 'g', 0x12};
    case 17: return {ESC, 'P', 0x0F};
    case 20: return {ESC, 'M', 0x0F};
    default: return {ESC, 'P', 0x12};
    }
}

} // namespace

std::string Cp850Text(const std::string& s) {
    // The Latin-1 letters and signs a Portuguese text uses.
    static const std::map<char32_t, unsigned char> cp850 = {
        {U'Ç', 0x80}, {U'ü', 0x81}, {U'é', 0x82}, {U'â', 0x83}, {U'ä', 0x84}, {U'à', 0x85}, {U'ç', 0x87},
        {U'ê', 0x88}, {U'ë', 0x89}, {U'è', 0x8A}, {U'ï', 0x8B}, {U'î', 0x8C}, {U'ì', 0x8D}, {U'Ä', 0x8E},
        {U'É', 0x90}, {U'ô', 0x93}, {U'ö', 0x94}, {U'ò', 0x95}, {U'û', 0x96}, {U'ù', 0x97}, {U'Ö', 0x99},
        {U'Ü', 0x9A}, {U'á', 0xA0}, {U'í', 0xA1}, {U'ó', 0xA2}, {U'ú', 0xA3}, {U'ñ', 0xA4}, {U'Ñ', 0xA5},
        {U'ª', 0xA6}, {U'º', 0xA7}, {U'Á', 0xB5}, {U'Â', 0xB6}, {U'À', 0xB7}, {U'ã', 0xC6}, {U'Ã', 0xC7},
        {U'Ê', 0xD2}, {U'Í', 0xD6}, {U'Ó', 0xE0}, {U'Ô', 0xE2}, {U'õ', 0xE4}, {U'Õ', 0xE5}, {U'Ú', 0xE9},
        {U'°', 0xF8}, {U'§', 0xF5},
    };
    std::string out;
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        if (!utf8::Next(s, i, cp)) { out += '?'; continue; }
        // A control character in a text must not reach the printer as a command: an ESC would
        // swallow the bytes after it.
        if (cp < 0x20) out += ' ';
        else if (cp < 0x7F) out += char(cp);
        else if (auto it = cp850.find(cp); it != cp850.end()) out += char(it->second);
        else out += '?';
    }
    return out;
}

std::string EncodeEscP(const Report& r) {
    const int cpi = int(r.config.pitch);
    std::string out{ESC, '@'};
    out += r.config.lpp == TLpp::Eight ? std::string{ESC, '0'} : std::string{ESC, '2'};
    // Zero is kept out because ESC C 0 announces a length in inches; 200 lines are sent as 127.
    out += std::string{ESC, 'C'} + char(std::clamp(r.config.lines, 1, 127));
    // The brace form keeps the zero bytes, at which a string literal would end.
    out += std::string{ESC, '(', 't', 3, 0, 1, 3, 0} + std::string{ESC, 't', 1};   // table 1 = code page 850
    const std::string defaultPitch = Pitch(cpi);
    out += defaultPitch;
    for (const Page& p : r.pages) {
        std::vector<Text> texts = p.texts;
        // Paper moves forward, so lines must ascend; texts at the same position keep their report
        // order.
        std::stable_sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        int line = 1;
        for (const Text& t : texts) {
            for (; line < t.line; ++line) out += "\r\n";
            // Columns count in the default pitch, whatever the text's own.
            int pos = int(std::lround((t.column - 1) * 60.0 / cpi));
            // Low byte first: column 61 at 10 cpi is position 360, sent as 104 and 1.
            out += std::string{ESC, '$', char(pos & 0xFF), char(pos >> 8)};
            std::string on, off;
            if (int c = PitchOfAttributes(t.attributes)) on += Pitch(c), off += defaultPitch;
            if (t.attributes & kBold) on += {ESC, 'E'}, off += {ESC, 'F'};
            if (t.attributes & kItalic) on += {ESC, '4'}, off += {ESC, '5'};
            if (t.attributes & kUnderline) on += {ESC, '-', 1}, off += {ESC, '-', 0};
            if (t.attributes & kExpanded) on += {ESC, 'W', 1}, off += {ESC, 'W', 0};
            // The default 5 cpi is itself double width, which the W 0 of an expanded text has just
            // switched off.
            if (cpi == 5) off += {ESC, 'W', 1};
            out += on + Cp850Text(t.text) + off;
        }
        // A page without texts still feeds its sheet.
        out += "\r\f";
    }
    return out;
}

} // namespace qk::dotmatrix
