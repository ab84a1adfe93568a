#pragma once
// Long statement texts of one construct repeated (a typed filter criterion can be anything):
// the translator's tests translate them, and bench/translator times them at two lengths
// (the time must grow with the length, not with its square).
#include <string>

namespace qk::db::sqlite::testing {

inline std::string Chain(const std::string& head, const std::string& link, int n, const std::string& tail) {
    std::string s = head;
    for (int i = 0; i < n; ++i) s += link;
    return s + tail;
}

struct ChainCase {
    const char* name;
    const char* head;
    const char* link;
    const char* tail;
    int n;   // links of the shorter text; the longer one has four times as many
};

inline constexpr ChainCase kChains[] = {
    {"division", "SELECT A", " / A", " FROM T WHERE B = 1", 4000},
    {"subtraction", "SELECT A", " - A", " FROM T WHERE B = 1", 4000},
    {"concatenation", "SELECT A", " || A", " FROM T WHERE B = 1", 4000},
    {"product", "SELECT A", " * A", " FROM T WHERE B = 1", 4000},
    // Each pair nests a call: fewer of them stay accepted.
    {"sum_then_concat", "SELECT A", " + A || B", " FROM T WHERE B = 1", 90},
    {"sysdate_operands", "SELECT A", " - SYSDATE", " FROM T", 4000},
    {"sysdate_items", "SELECT A", ", SYSDATE", " FROM T", 4000},
    {"rownum_items", "SELECT A", ", ROWNUM", " FROM T", 4000},
    {"order_by_items", "SELECT A FROM T ORDER BY A", ", B DESC", "", 4000},
    {"schema_tables", "SELECT 1 FROM T", ", TALVO.X", "", 4000},
    {"set_items", "UPDATE T X SET X.A = 1", ", X.B = 2", " WHERE 1 = 1", 4000},
    {"union_blocks", "SELECT 1 FROM DUAL", " UNION SELECT A FROM T WHERE ROWNUM <= 1 ORDER BY 1", "", 2000},
    {"outer_joins", "SELECT A FROM T, U WHERE 1 = 1", " AND T.A = U.A(+)", "", 4000},
};

// Rewrites nested too deep to run ((A - B) || C, then that - B || C ...: each pair nests a
// call) and CASE nested deeper than parentheses may be: refused with the translator's error.
inline std::string TooDeep(int which) {
    switch (which) {
    case 0: return Chain("SELECT A", " - B || C", 20000, " FROM T");
    case 1: return Chain("SELECT ", "CASE WHEN A = 1 THEN ", 20000, "1" + Chain("", " END", 20000, " FROM T"));
    default: return Chain("SELECT ", "CASE WHEN A = 1 THEN ", 101, "1" + Chain("", " END", 101, " FROM T"));
    }
}
inline constexpr int kTooDeep = 3;

} // namespace qk::db::sqlite::testing
