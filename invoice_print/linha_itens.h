#pragma once
// The values of one item line, fitted so that none hides another on paper.
// Some forms start a right-aligned value inside the box to its left (the
// padded quantity under the unit), or let a value run into the next box: as
// placed, the later value's blanks and digits would overwrite the earlier
// one ("P" and "12," for "PC" and "12,000"). Every value keeps its start
// column; only where values meet, a value's leading blanks are left out (so
// they erase nothing) and a right-aligned value gives up leading blanks until
// one blank separates its digits from the next value's.
//
//   std::vector<ValorNaLinha> v = {{88, "PC"}, {89, "    12,000"}, {96, "  1.234,56"}};
//   AjustaLinha(v);   // {88, "PC"}, {91, "12,000"}, {98, "1.234,56"}
#include <string>
#include <vector>

namespace qk::invoice_print {

struct ValorNaLinha {
    int coluna;
    std::string texto;
    friend bool operator==(const ValorNaLinha&, const ValorNaLinha&) = default;
};

// Adjusts the values in place (same order, the order they are placed in).
void AjustaLinha(std::vector<ValorNaLinha>& valores);

} // namespace qk::invoice_print
