/*
 * Wraps text in quotes: the two SQL forms share one routine that doubles inner quotes, and the
 * message form copies the text unchanged.
 */
#include "platform/core/quoting.h"

namespace qk {

namespace {

std::string Enclosed(std::string_view text, char quote) {
    std::string out;
    // Covers the outer quotes; doubled ones may grow the string.
    out.reserve(text.size() + 2);
    out += quote;
    for (char c : text) {
        if (c == '\0') continue;
        if (c == quote) out += quote;
        out += c;
    }
    out += quote;
    return out;
}

} // namespace

std::string SqlLiteral(std::string_view text) { return Enclosed(text, '\''); }

std::string SqlIdentifier(std::string_view name) { return Enclosed(name, '"'); }

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

} // namespace qk
