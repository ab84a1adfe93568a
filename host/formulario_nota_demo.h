#pragma once
// The host's invoice form as the print layouts see it (invoice_print/formulario_nota.h):
// the invoice's row on the host's connection with cached updates, and the
// rural property the form has selected. print-invoice passes one to every
// layout; the client, carrier and property are the invoice's own unless the
// command line names others.
//
//   FormularioNotaDemo form(*conn, 1001, {});
//   biblioteca.ImprimeNota("ex_imprime_nota_entrada_pelmarosa", form.Ponteiro(), &rdprint, 1001);
#include "invoice_print/formulario_nota.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace qk::host {

struct EscolhasFormulario {
    double cliente = -1, transportadora = -1, propriedade = -1;   // -1: the invoice's own
};

class FormularioNotaDemo : public notas::FormularioNotaEntrada {
public:
    FormularioNotaDemo(db::Connection& conexao, double sequencial, const EscolhasFormulario& escolhas);
    db::TDataSet& NotasEntrada() override { return notas_; }
    double IdPropriedadeRural() const override { return propriedade_; }
    // The pointer the print entry points take as their invoice form.
    void* Ponteiro() { return static_cast<notas::FormularioNotaEntrada*>(this); }

private:
    db::TSession sessao_;
    db::TDatabase banco_{&sessao_};
    db::TQuery notas_;
    double propriedade_ = 0;
};

} // namespace qk::host
