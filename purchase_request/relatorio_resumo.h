#pragma once
// TF_Relatorio_Solicitacao_Compra, the summary of the request lines chosen on
// the request screen ("&Imprime Resumo"): one section per request, printed as
// a form, with the consumption, minimum, stock and suggestion figures of that
// request's own line and material.
//
//   TF_Relatorio_Solicitacao_Compra r;
//   r.Abre({{2026, 11, {media, minimo, estoque, sugestao}}, ...});
//   r.Visualiza(this);
#include <QMap>
#include <memory>
#include <utility>
#include <vector>

#include "framework/relatorio_padrao.h"
#include "platform/db/query.h"

namespace qk::purchase_request {

struct FigurasSolicitacao {
    double mediaConsumo = 0, estoqueMinimo = 0, estoqueAtual = 0, sugestaoCompra = 0;
};

struct SolicitacaoResumo {
    double ano = 0, numero = 0;
    FigurasSolicitacao figuras;
};

class TF_Relatorio_Solicitacao_Compra : public qk::framework::TF_Relatorio_Default {
public:
    TF_Relatorio_Solicitacao_Compra();

    std::unique_ptr<qk::db::TQuery> Q_Relatorio;
    qk::report::ReportBand* DetailBand1 = nullptr;
    // The four figures of a section.
    qk::report::ReportLabel *L_MediaConsumo, *L_EstoqueMinimo, *L_EstoqueAtual, *L_Sugestao;

    // Adds to the statement the chosen requests, each by its year and number
    // together, keeps their figures and opens the statement.
    void Abre(const std::vector<SolicitacaoResumo>& solicitacoes);

private:
    QMap<std::pair<double, double>, FigurasSolicitacao> figuras_;
};

} // namespace qk::purchase_request
