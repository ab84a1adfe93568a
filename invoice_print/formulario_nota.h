#pragma once
// What the layouts that read the host's invoice form need of it. The host
// passes its form as the print entry points' `owner` argument, as a
// pointer to this interface:
//
//   class MinhaTela : public qk::invoice_print::FormularioNotaEntrada { ... };
//   ex_imprime_nota_entrada_prenvola(static_cast<FormularioNotaEntrada*>(&tela), &rdprint, 1001);
//
// The invoice dataset is the host's, on the host's database connection (the
// one the library adopted as "Data_Base"), positioned on the invoice being
// printed and holding cached updates. The layouts read its codigo_cliente
// and sequencial_transportadora; numbering writes its nota_entrada, posts,
// and commits or cancels its cached updates.
#include "platform/db/dataset.h"

namespace qk::invoice_print {

class FormularioNotaEntrada {
public:
    virtual ~FormularioNotaEntrada() = default;
    virtual db::TDataSet& NotasEntrada() = 0;
    // The rural property whose address the Vaspurel forms print (0: none).
    virtual double IdPropriedadeRural() const = 0;
};

inline constexpr const char* kMsgSemFormulario =
    "Este layout de impressão precisa do formulário de notas de entrada do sistema.";

} // namespace qk::invoice_print
