#pragma once
// The host's invoice form as the print layouts see it (invoice_print/formulario_nota.h): the
// incoming invoices on the host's connection, with cached updates, positioned on the invoice
// being printed, and the rural property of that invoice. The client, carrier and rural property
// are what the layouts read of it: the invoice screen (tela_notas_entrada.h) lets the user change
// them, print-invoice takes them from --cliente, --transportadora and --propriedade. A print reads
// the form as it stands, saved or not; Grava sends the changes to the database.
//
//   FormularioNotaDemo form(*conn, 1001);          // that invoice only (no number: every invoice)
//   form.Altera({.cliente = 2});
//   biblioteca.ImprimeNota("ex_imprime_nota_entrada_prenvola", form.Ponteiro(), &rdprint, 1001);
//
// Everything goes through the dataset layer in the Oracle dialect, so the form works on the
// embedded file and on the server alike.
#include <optional>
#include <vector>

#include "invoice_print/formulario_nota.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace qk::host {

// A change of the form's invoice; -1 leaves the value as it is.
struct EscolhasFormulario {
    double cliente = -1, transportadora = -1, propriedade = -1;
};

// An invoice's change not yet saved: the invoice and its client, carrier and rural property.
struct AlteracaoPendente {
    double sequencial = 0;
    Variant valores[3];
};

class FormularioNotaDemo : public invoice_print::FormularioNotaEntrada {
public:
    // The invoices in order of their sequence number, or only `sequencial`'s; positioned on the first.
    explicit FormularioNotaDemo(db::Connection& conexao, std::optional<double> sequencial = std::nullopt);
    ~FormularioNotaDemo() override;

    db::TDataSet& NotasEntrada() override { return notas_; }
    // The current invoice's rural property (0: none).
    double IdPropriedadeRural() const override;
    // The pointer the print entry points take as their invoice form.
    void* Ponteiro() { return static_cast<invoice_print::FormularioNotaEntrada*>(this); }

    db::TQuery& Notas() { return notas_; }
    // The database name "Data_Base" of this form's session, on the host's connection: the
    // screen's lookup lists use it too.
    db::TSession& Sessao() { return sessao_; }

    // Moves to the invoice; false (and no move) when the form does not have it.
    bool Posiciona(double sequencial);
    // The current invoice's sequence number; 0 when there is none.
    double SequencialAtual() const;
    // Changes the current invoice in the form (a cached change, not yet in the database).
    void Altera(const EscolhasFormulario& e);
    // Whether the form holds changes not yet in the database (the record being edited included).
    bool AlteracoesPendentes();
    // Sends the changes to the database as one unit and keeps the rows as they are; on a
    // failure nothing is written and the changes stay pending.
    void Grava();
    // Drops the changes: the rows show the database's values again.
    void Cancela();
    // The changes not yet saved (the record being edited is posted first).
    std::vector<AlteracaoPendente> AlteracoesNaoGravadas();
    // Reads the invoices again (a print marks them and may number them), keeping the current
    // invoice and the changes not yet saved. A print that numbers an invoice clears the form's
    // cache as applied, and one that fails cancels it: the caller takes the changes before the
    // print and hands them back here, so that neither loses what the user has not saved.
    void Atualiza();
    void Atualiza(const std::vector<AlteracaoPendente>& manter);

protected:
    db::TSession sessao_;
    db::TDatabase banco_{&sessao_};
    db::TQuery notas_;
    db::TUpdateSQL atualizacao_;
};

} // namespace qk::host
