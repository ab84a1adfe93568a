#pragma once
// The one print procedure of the invoice layouts: reads the invoice, places
// its fields by the layout's descriptor on the host's report printer and
// marks the invoice as printed (USO_INTERNO = 'I').
//
//   Imprime(*LayoutPorNome("imprime_nota_entrada_nardevo"), owner, rdprint, 1001);
//
// Ends early with the silent abort after an item-limit message and after a
// hand-over to another layout; every early end (also an error) abandons the
// open report, so nothing of it reaches the printer and the next print works.
#include "invoice_print/layout.h"
#include "platform/dotmatrix/rdprint.h"

namespace qk::invoice_print {

void Imprime(const Layout& layout, void* owner, dotmatrix::TRDprint& rdprint, double sequencialNotaEntrada);

inline constexpr const char* kMsgLimiteItens = "A nota possui mais itens que o permitido!";
inline constexpr const char* kMsgNotaNaoEncontrada = "Nota Fiscal não encontrada para impressão.";
inline constexpr const char* kTituloAdvertencia = ".:: Advertência ::.";

} // namespace qk::invoice_print
