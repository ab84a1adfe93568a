#pragma once
// Titles from a JSON file, for the slip command line: an object with "titulos", an array of titles
// whose members carry the model's own names (bol_model.h).
//
//   {"titulos": [{"NossoNumero": "123", "Carteira": "109", "NumeroDocumento": "NF10",
//                 "DataVencimento": "2026-12-20", "ValorDocumento": "150.00",
//                 "Cedente": {"Nome": "LOJA", "TipoInscricao": "juridica", "NumeroCPFCGC": "...",
//                             "CodigoCedente": "12345",
//                             "ContaBancaria": {"Banco": "341", "CodigoAgencia": "1234", ...}},
//                 "Sacado": {"Nome": "CLIENTE", "Endereco": {"Rua": "...", "CEP": "01310100"}},
//                 "Instrucoes": ["Não receber após 30 dias"]}]}
//
// Dates are "yyyy-mm-dd"; amounts are texts or numbers with "." for decimals; the enumerations take
// their names without prefix ("juridica", "fisica", "outro"; "sim"/"nao"). A member the model does
// not have is refused with its name, so a misspelt field never goes unnoticed.
#include <string>
#include <vector>

#include "bank_slip/core/bol_model.h"

namespace qk::bol {

// Reads the titles of a JSON text; raises qk::Exception naming the title and member at fault.
std::vector<TBolTitulo> TitulosDeJson(const std::string& texto);

} // namespace qk::bol
