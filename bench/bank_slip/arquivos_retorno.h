#pragma once
// Return files as the banks send them, with n titles each, for the readers of the
// real bank rules: plain ASCII (the layouts allow no accented letters), CR LF.
//   Retorno341(n):        CNAB 400 of Itaú: header, one detail per title, trailer.
//   Retorno104Cnab240(n): CNAB 240 of Caixa: file header, batch header, segments T and U
//                         per title, batch trailer, file trailer.
// Every title has its own numbers, amounts and payer name.
#include <string>

namespace qk::bank_slip::banks::amostra {

std::string Retorno341(int titulos);
std::string Retorno104Cnab240(int titulos);

} // namespace qk::bank_slip::banks::amostra
