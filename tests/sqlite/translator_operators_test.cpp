// Oracle text → SQLite text: the operators || and / with Oracle's precedence.
#include "tests/sqlite/translator_cases.h"

namespace qk::db::sqlite::testing {
namespace {

// Checks that Oracle's || and / become QK_CONCAT and QK_DIV calls whose arguments group the
// operands as Oracle would. Rows go through the inherited TranslationCases setup and One, which
// yields the single normalised statement that the test compares.
class OperatorsCases : public TranslationCases {};

// A wrong grouping shows up as a text difference, since the statements are only translated here
// and not run.
TEST_P(OperatorsCases, Translates) {
    const Case& c = GetParam();
    EXPECT_EQ(One(c.oracle), c.sqlite) << c.oracle;
}

// Traced example, division_after_product_chain: A / B becomes QK_DIV(A, B), the product with C
// ends that chain, and the result is the first argument of a new call that takes D and E. In
// concat_minus_concat the minus likewise splits the concatenation, so the first QK_CONCAT, less D,
// is the first operand of the outer one. Operands that bind tighter, such as Y * 2, stay whole as
// one argument.
const Case kOperatorsCases[] = {
    {"concat_chain", "SELECT A || ' - ' || B FROM T", "SELECT QK_CONCAT(A, ' - ', B) FROM T"},
    {"concat_terms", "SELECT 'N' || TO_CHAR(X + 1) || Y * 2 FROM T",
     "SELECT QK_CONCAT('N', TO_CHAR(X + 1), Y * 2) FROM T"},
    // + and || have one precedence, left to right: (A + B) || C, (A || B) + C.
    {"concat_after_plus", "SELECT A + B || C FROM T", "SELECT QK_CONCAT(A + B, C) FROM T"},
    {"plus_after_concat", "SELECT A || B + C FROM T", "SELECT QK_CONCAT(A, B) + C FROM T"},
    {"concat_nested", "SELECT NVL(M.A || 'x', 'y') || M.B FROM T M",
     "SELECT QK_CONCAT(NVL(QK_CONCAT(M.A, 'x'), 'y'), M.B) FROM T M"},
    {"concat_case", "SELECT CASE WHEN A = 1 THEN 'S' ELSE 'N' END || B FROM T",
     "SELECT QK_CONCAT(CASE WHEN A = 1 THEN 'S' ELSE 'N' END, B) FROM T"},
    {"real_division", "SELECT A / B, X * Y / 2 FROM T", "SELECT QK_DIV(A, B), QK_DIV(X * Y, 2) FROM T"},
    // A chain of divisions is one call, read left to right: (A / B) / C.
    {"division_chain", "SELECT A / B / C * D, 1 + E / -F FROM T",
     "SELECT QK_DIV(A, B, C) * D, 1 + QK_DIV(E, -F) FROM T"},
    {"division_after_product_chain", "SELECT A / B * C / D / E FROM T",
     "SELECT QK_DIV(QK_DIV(A, B) * C, D, E) FROM T"},
    {"concat_minus_concat", "SELECT A - B || C - D || E FROM T",
     "SELECT QK_CONCAT(QK_CONCAT(A - B, C) - D, E) FROM T"},
    {"concat_of_unary_and_case_inside_case",
     "SELECT -A || CASE WHEN B = 1 THEN C || D / 2 ELSE CASE WHEN E = 1 THEN F || G END END FROM T",
     "SELECT QK_CONCAT(-A, CASE WHEN B = 1 THEN QK_CONCAT(C, QK_DIV(D, 2)) ELSE CASE WHEN E = 1 THEN QK_CONCAT(F, G) END END) FROM T"},
    {"division_keeps_comment", "SELECT A /*PRG# 7*/ / B FROM T", "SELECT QK_DIV(A, /*PRG# 7*/B) FROM T"},
    {"division_inside_concat", "SELECT 'x' || A / 2 FROM T", "SELECT QK_CONCAT('x', QK_DIV(A, 2)) FROM T"},
    {"division_of_call_and_group", "SELECT NVL(A, 0) / (B + 1) FROM T", "SELECT QK_DIV(NVL(A, 0), (B + 1)) FROM T"},
};

// The prefix may repeat across the test files because the fixture's name is also part of the full
// test name.
INSTANTIATE_TEST_SUITE_P(Oracle, OperatorsCases, ::testing::ValuesIn(kOperatorsCases), CaseName);

} // namespace
} // namespace qk::db::sqlite::testing
