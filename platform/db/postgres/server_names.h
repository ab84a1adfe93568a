#pragma once
// Names between the server, which folds unquoted names to lower case, and the
// system, which knows them in upper case (as Oracle folds them).
#include <cctype>
#include <string>

namespace qk::db::postgres {

inline std::string Upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
inline std::string Lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
// A name the server folded (no upper-case letter in it) reads in upper case;
// one with an upper-case letter was double-quoted and keeps its case.
inline std::string SystemName(const std::string& n) {
    for (char c : n)
        if (std::isupper(static_cast<unsigned char>(c))) return n;
    return Upper(n);
}

} // namespace qk::db::postgres
