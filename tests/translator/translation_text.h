#pragma once
// Comparing translated texts: whitespace runs become one blank; no blank after
// "(" or before ")" and ",".
#include <string>

inline std::string Norm(const std::string& s) {
    std::string out;
    bool space = false;
    for (char c : s) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            space = true;
            continue;
        }
        if (space && !out.empty() && out.back() != '(' && c != ')' && c != ',') out += ' ';
        space = false;
        out += c;
    }
    return out;
}
