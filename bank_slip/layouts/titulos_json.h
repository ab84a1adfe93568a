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
// Every member that the slip, the bank rules, the remittance files and the collection report read
// can be given: the title's (among them "DataJuliana", the Julian date of bank 399's slips without
// registration, "TipoOcorrencia", "EspecieDocumento", "EmissaoBoleto", "DataBaixa"), the
// beneficiary's, the parties', their addresses' and accounts'. "QrCodePix" gives the PIX payload
// that the slip prints as a QR code. Not read: what nothing reads (OcorrenciaOriginal,
// TipoIdentificadorBoleto), what the engine works out itself (ChaveASBACE) and the PIX charge
// settings (the command creates no charge).
//
// Dates are "yyyy-mm-dd"; amounts are texts or numbers with "." for decimals; the enumerations take
// their names without prefix ("juridica", "fisica", "outro"; "sim"/"nao"; "RemessaBaixar",
// "DuplicataMercantil", "ClienteEmite", in any case). A member the model does not have is refused
// with its name, so a misspelt field never goes unnoticed; so is a title without a due date or
// with no amount above zero.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "bank_slip/core/bol_model.h"

namespace qk::bank_slip::layouts {

// Reads the titles of a JSON text; raises qk::Exception naming the title and member at fault.
std::vector<TBolTitulo> TitulosDeJson(const std::string& texto);

// Reads the titles as the stream goes and hands each to `cada` (with its number, from 1) as soon as
// it is read, so that a file of any size costs the memory of one title. Returns the number of
// titles. Raises as TitulosDeJson, once the titles before the faulty one have been handed on.
size_t LerTitulosJson(std::istream& in, const std::function<void(TBolTitulo& titulo, size_t numero)>& cada);

} // namespace qk::bank_slip::layouts
