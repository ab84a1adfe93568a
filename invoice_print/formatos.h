#pragma once
// Value forms the invoice layouts share: number masks with the Brazilian
// separators whatever the process's settings, CNPJ/CPF punctuation and the
// amount in words.
//
//   Mascara("###,###,##0.00", 1234.5)  -> "1.234,50"
//   PontuaCnpjCpf("12345678909")       -> "123.456.789-09"
//   ValorExtenso(1000000)              -> "um milhão de reais"
#include <string>
#include <string_view>

namespace qk::invoice_print {

// A number mask ("0" forced digit, "#" optional digit, "." decimal position,
// "," thousands grouping) with "." between thousands and "," before decimals.
std::string Mascara(std::string_view mascara, double valor);

// 14-digit CNPJ as dd.ddd.ddd/dddd-dd (any value longer than 11 characters),
// CPF as ddd.ddd.ddd-dd (11 characters or fewer); missing positions add
// nothing, so an empty value gives "..-".
std::string PontuaCnpjCpf(std::string_view valor);

// The amount in reais and centavos, in words (lower case, accented):
// empty for 0 and for 10^12 or more.
std::string ValorExtenso(double valor);

} // namespace qk::invoice_print
