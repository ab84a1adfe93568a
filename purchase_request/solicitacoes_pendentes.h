#pragma once
// TF_SolicitacoesPendentes, the other open purchase requests of a material
// (opened from the line detail's "Solicitações Pendentes"): company, date,
// year, number and quantity, with the quantities' sum in the footer.
//
// What "open" means follows the configuration switch Utiliza_Baixa_Solicit_Compra:
//   1  every request up to the base date, its quantity taken off again when it
//      was written off up to that date (so a written-off request shows 0; the
//      request being edited is listed too);
//   0  the requests up to the base date that no purchase order covers yet,
//      the request being edited left out.
// In both, only approved ("S") or waiting ("P") requests that no purchase
// item took, of the company and warehouse given (0: any).
#include <QLabel>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/db/query.h"
#include "purchase_request/bases_compras.h"

namespace qk::purchase_request {

// The statement, line by line.
std::vector<std::string> SqlSolicitacoesPendentes();

class TF_SolicitacoesPendentes : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_SolicitacoesPendentes(qk::ui::TApplication* app, QWidget* parent = nullptr);

    std::unique_ptr<qk::db::TQuery> Q_SolicitacoesPendentes;
    QTableWidget* cxGrid1;
    QLabel* L_Total;   // the footer sum of the quantities

    void atualiza_Grid(double p_codigo_material, double p_codigo_empresa, double p_codigo_almoxarifado,
                       qk::TDateTime p_data_base, double p_ano_solicitacao, double p_numero_solicitacao);

private:
    void MostraLinhas();
};

// Shows the pending requests of a line modally and frees the form afterwards.
void MostraSolicitacoesPendentes(qk::ui::TApplication* app, QWidget* parent, double material, double empresa,
                                 double almoxarifado, qk::TDateTime dataBase, double ano, double numero);

} // namespace qk::purchase_request
