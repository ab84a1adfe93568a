#pragma once
// The eighteen print entry points of Quirmak_2, each forwarding to its
// layout procedure; those whose layout is not built yet refuse with a message.
//
//   ImprimePorExportacao("ex_ImpressaoNotaEntradaFenduvia", owner, &rdprint, 1001);
#include <string>
#include <vector>
#include "platform/dotmatrix/rdprint.h"

namespace qk::invoice_print {

struct Entrada {
    const char* exportacao;
    int ordinal;
    const char* procedimento;
};

const std::vector<Entrada>& Entradas();

// Runs the layout of an export. Raises qk::Exception for an unknown export
// and for one whose layout is not available yet; the layout's own silent
// abort and errors pass through unchanged.
void ImprimePorExportacao(const std::string& exportacao, void* owner, dotmatrix::TRDprint* rdprint,
                          double sequencialNotaEntrada);

} // namespace qk::invoice_print
