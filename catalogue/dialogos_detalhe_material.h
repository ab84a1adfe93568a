#pragma once
// The dialogs that edit one child row of the material detail form (unit
// conversions, equivalent units, suppliers, storage addresses, observations)
// and the billing product command are registered here by the unit that
// provides them; the detail form calls them from its grid commands after its
// own steps (implicit save, material parameter) and keeps the buttons of a
// command that nobody registered disabled.
//
//   DialogosDetalhe().conversaoUnidade = [](TF_SuprimentosDetalhe& f, ComandoGrade c) { … NovoRegistro(f.Q_Conversao_Unidade) … };
#include <functional>

namespace qk::catalogue {

class TF_SuprimentosDetalhe;

enum class ComandoGrade { Adiciona, Modifica, Exclui };

using DialogoDetalhe = std::function<void(TF_SuprimentosDetalhe&, ComandoGrade)>;

struct DialogosDetalheMaterial {
    DialogoDetalhe unidadeEquivalente;
    DialogoDetalhe conversaoUnidade;
    DialogoDetalhe fornecedor;
    DialogoDetalhe enderecamento;
    DialogoDetalhe observacao;
    // "Gerar Produto" of the tab Faturamento (the command is Adiciona).
    DialogoDetalhe produtoFaturamento;
    // At the end of every show, after the form's own rules.
    std::function<void(TF_SuprimentosDetalhe&)> aoMostrar;
    // Inside a material save's transaction, just before the webhook post.
    std::function<void(TF_SuprimentosDetalhe&)> naGravacao;
    // After every material save: committed (true) or rolled back (false).
    std::function<void(TF_SuprimentosDetalhe&, bool confirmada)> aposGravacao;
};

// The library's registry (one per library).
DialogosDetalheMaterial& DialogosDetalhe();

} // namespace qk::catalogue
