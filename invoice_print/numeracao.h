#pragma once
// The note number that an invoice printed on the company's own numbered
// forms receives at its first print: the company's next number under the
// note-number table's lock, stored on the invoice, its materials' stock
// ledger rows that this invoice made, and the host form's invoice record.
//
//   const double nota = NumeraNota(Numeracao::Vaspurel, cabecalho, formulario.notas, &propriedade);
//
// A reprint (USO_INTERNO marked) returns the stored number and runs nothing.
// Inside the host's open transaction the numbering runs under a savepoint and
// commits nothing of the host's (the table lock then lasts until the host
// ends its transaction); otherwise it commits a transaction of its own.
#include <string>
#include <vector>

#include "platform/db/dataset.h"

namespace qk::invoice_print {

enum class Numeracao { Vaspurel, Pelmarosa };

// `cabecalho`: the layout's header row (USO_INTERNO, NOTA_ENTRADA,
// CODIGO_EMPRESA, SEQUENCIAL_NOTA_ENTRADA). `notasDoDono`: the host form's
// invoice dataset with cached updates, positioned on the invoice; its field
// nota_entrada receives the number. `propriedade`: the Vaspurel forms' rural
// property query (its row's id_propriedade_rural goes on the invoice), or null.
// `sessao`: where "Data_Base" is looked up (the library's default session).
// On failure nothing of the numbering stays, the dataset's cache is
// cancelled and the error passes on; a company without a numbering row is
// such a failure (kMsgSemSequenciaNota), so no invoice gets number 0.
double NumeraNota(Numeracao variante, const db::TDataSet& cabecalho, db::TDataSet& notasDoDono,
                  const db::TDataSet* propriedade = nullptr, db::TSession* sessao = nullptr);

// The statements, line by line: the table lock, the next number, and the
// block that stores the number (the rural property's identifier as text, or
// empty for none).
std::vector<std::string> BloqueioNumeracao();
std::vector<std::string> ConsultaProximaNumeracao(Numeracao variante);
std::vector<std::string> BlocoNumeracao(Numeracao variante, const std::string& idPropriedade);

// The six-digit rule: a number whose plain text is longer than six digits and
// ends in six zeros skips to the next one (1000000 → 1000001; 999999 stays).
double PulaSeisZeros(double numero);

// "A empresa 7 não possui sequência de notas cadastrada."
inline constexpr const char* kMsgSemSequenciaNota = " não possui sequência de notas cadastrada.";

} // namespace qk::invoice_print
