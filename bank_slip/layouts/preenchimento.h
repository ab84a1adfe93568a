#pragma once
// Filling a slip form from a title: bank header, dates, amounts, the beneficiary, payer and
// guarantor blocks, instruction lines, typeable line, bar code and, when the title carries a PIX
// charge, its QR code. One filling per form kind (FormularioBoleto::tipo).
//
//   FormularioBoleto f = CriarFormulario(FormularioDoTitulo(titulo));
//   PreencherFormulario(titulo, f);
//
// The filling works on a copy of the title (the caller's title is never changed) and builds the
// bar code once, before any section is filled, so that what the bank rule works out with it (the
// ASBACE key of bank 021) shows in every section.
#include <QStringList>

#include "bank_slip/core/bol_model.h"
#include "bank_slip/layouts/formulario.h"

namespace qk::bank_slip::layouts {

// The form a title prints on: the one its bank's slip data names (ImpressaoBoleto::formulario),
// the standard one when it names none.
Formulario FormularioDoTitulo(const TBolTitulo& titulo);

// Fills a freshly built form. Raises "Nosso Número em branco ou Inválido (<n>)!" for an empty or
// zero own number (the form is then untouched), the conversion error for one that is not a number,
// and whatever the bank rule, the bar code or the QR encoder raise.
void PreencherFormulario(const TBolTitulo& titulo, FormularioBoleto& f);

// The instruction lines the filling writes into the payer's receipt (txtInstrucoes).
QStringList LinhasInstrucao(const FormularioBoleto& f);

} // namespace qk::bank_slip::layouts
