// An item line's values fitted so that none hides another: each keeps its
// start column; leading blanks that would fall on an earlier value are left
// out, and a right-aligned value gives up leading blanks until one blank
// separates it from the next value's digits.
#include <gtest/gtest.h>

#include "invoice_print/linha_itens.h"

namespace qk::invoice_print {

// Shown by the checks below.
inline std::ostream& operator<<(std::ostream& o, const ValorNaLinha& v) { return o << v.coluna << " [" << v.texto << "]"; }

namespace testing {

TEST(AjustaLinha, NoValueHidesAnother) {
    struct Caso { const char* nome; std::vector<ValorNaLinha> dados, esperado; };
    const Caso casos[] = {
        {"boxes apart stay as placed",
         {{24, "   1005"}, {33, "ALCOOL"}, {122, "   1.078,80"}, {133, "  12%"}},
         {{24, "   1005"}, {33, "ALCOOL"}, {122, "   1.078,80"}, {133, "  12%"}}},
        // Unit at 88, quantity right 10 at 89, unit value right 10 at 96.
        {"short values: only the blanks over the quantity go",
         {{88, "L"}, {89, "    12,000"}, {96, "     89,90"}},
         {{88, "L"}, {89, "    12,000"}, {101, "89,90"}}},
        {"two-letter unit and a unit value of eight characters",
         {{88, "PC"}, {89, "    12,000"}, {96, "  1.234,56"}},
         {{88, "PC"}, {91, "12,000"}, {98, "1.234,56"}}},
        // Unit and padded quantity in one column.
        {"same column", {{100, "UN"}, {100, "     12,00"}}, {{100, "UN"}, {105, "12,00"}}},
        {"rate before the IPI value", {{127, " 0%"}, {129, "    53,94"}}, {{127, " 0%"}, {133, "53,94"}}},
        {"an empty value takes no room", {{88, ""}, {89, "    12,000"}}, {{88, ""}, {89, "    12,000"}}},
        // Values longer than their boxes have no blank to give: they stay.
        {"no blanks to give", {{89, "1000,0000"}, {96, "123.456,78"}}, {{89, "1000,0000"}, {96, "123.456,78"}}},
    };
    for (const Caso& c : casos) {
        std::vector<ValorNaLinha> v = c.dados;
        AjustaLinha(v);
        EXPECT_EQ(v, c.esperado) << c.nome;
    }
}

} // namespace testing
} // namespace qk::invoice_print
