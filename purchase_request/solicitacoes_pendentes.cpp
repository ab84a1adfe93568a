/*
 * Lists a material's open purchase requests in a modal grid with their quantities added up below
 * it. One Oracle statement does the selection and serves both settings of the write-off switch, so
 * the C++ side has no branch for it. The constructor loads the statement into the query and builds
 * the grid; atualiza_Grid binds the parameters, opens the query and has MostraLinhas copy the
 * rows. MostraSolicitacoesPendentes runs these steps in order and blocks until the window is
 * closed.
 */
#include "purchase_request/solicitacoes_pendentes.h"

#include <QHeaderView>
#include <cmath>

#include "frame/u_talvo.h"
#include "platform/core/format.h"
#include "platform/ui/application.h"

namespace qk::purchase_request {

// Each shared condition begins with AND and uses the alias S, so it can only be appended where a
// WHERE is already open and SOLICITACAO_COMPRA is named S; both halves of the union keep to this.
std::vector<std::string> SqlSolicitacoesPendentes() {
    // The conditions every request must meet, in both parts.
    const std::vector<std::string> comuns = {
        "   AND S.CODIGO_MATERIAL = :p_codigo_material",
        "   AND (:p_codigo_empresa = 0 OR S.CODIGO_EMPRESA = :p_codigo_empresa)",
        "   AND (:p_codigo_almoxarifado = 0 OR S.CODIGO_ALMOXARIFADO = :p_codigo_almoxarifado)",
        "   AND S.APROVADO IN ('S', 'P')",
        "   AND S.ID_ITEM_COMPRA IS NULL",
    };
    // The quantity is what was requested up to the base date less what was written off up to it.
    // With base date the 10th, a request of 8 from the 5th gives 8 - 8 = 0 if written off on the
    // 9th, and 8 - 0 = 8 if written off on the 12th. A null write-off date is read as the day
    // after the base, so nothing is taken off. The outer join to ESTOQUE can repeat a request once
    // per stock row; DISTINCT folds the copies before they are summed.
    std::vector<std::string> sql = {
        "SELECT /*PRG# 1599*/ P.CODIGO_EMPRESA, P.NUMERO_SOLICITACAO, P.ANO_SOLICITACAO, P.DATA, P.QUANTIDADE",
        "  FROM (SELECT X.CODIGO_EMPRESA, X.NUMERO_SOLICITACAO, X.ANO_SOLICITACAO, X.DATA,",
        "               SUM(DECODE(SIGN(TRUNC(X.DATA) - :p_data_base), 1, 0, X.QUANTIDADE))",
        "             - SUM(DECODE(SIGN(NVL(TRUNC(X.DATA_BAIXA), :p_data_base + 1) - :p_data_base), 1, 0, X.QUANTIDADE))"
        " QUANTIDADE",
        "          FROM (SELECT DISTINCT S.CODIGO_EMPRESA, S.NUMERO_SOLICITACAO, S.ANO_SOLICITACAO, S.DATA,",
        "                       S.QUANTIDADE, S.DATA_BAIXA",
        "                  FROM TALVO_MAT.SOLICITACAO_COMPRA S, TALVO_MAT.ESTOQUE E",
        "                 WHERE E.CODIGO_MATERIAL (+) = S.CODIGO_MATERIAL",
    };
    // These lines continue the WHERE of the innermost select, so they must come before the bracket
    // that closes X.
    for (const auto& l : comuns) sql.push_back("               " + l);
    // CONFIG_TALVO is joined without a key and acts as a switch: a configuration row with 1 feeds
    // the first half, one with 0 or null the second. The request being edited is excluded by year
    // and number together, since both must match.
    const std::vector<std::string> meio = {
        "               ) X, TALVO.CONFIG_TALVO C",
        "         WHERE NVL(C.UTILIZA_BAIXA_SOLICIT_COMPRA, 0) = 1",
        "         GROUP BY X.CODIGO_EMPRESA, X.NUMERO_SOLICITACAO, X.ANO_SOLICITACAO, X.DATA",
        "        UNION",
        "        SELECT DISTINCT S.CODIGO_EMPRESA, S.NUMERO_SOLICITACAO, S.ANO_SOLICITACAO, S.DATA, S.QUANTIDADE",
        "          FROM TALVO_MAT.SOLICITACAO_COMPRA S, TALVO.CONFIG_TALVO C",
        "         WHERE NVL(C.UTILIZA_BAIXA_SOLICIT_COMPRA, 0) = 0",
        "           AND TRUNC(S.DATA) <= :p_data_base",
        "           AND NOT EXISTS (SELECT 1 FROM TALVO_MAT.ORDEM_COMPRA O",
        "                            WHERE O.ANO_ORDEM_COMPRA = S.ANO_PROCESSO_COMPRA",
        "                              AND O.NUMERO_ORDEM_COMPRA = S.NUMERO_PROCESSO)",
        "           AND NOT (S.ANO_SOLICITACAO = :p_ano_solicitacao AND S.NUMERO_SOLICITACAO = :p_numero_solicitacao)",
    };
    sql.insert(sql.end(), meio.begin(), meio.end());
    for (const auto& l : comuns) sql.push_back("        " + l);
    sql.push_back("       ) P");
    sql.push_back(" ORDER BY P.CODIGO_EMPRESA, P.DATA, P.NUMERO_SOLICITACAO, P.ANO_SOLICITACAO");
    return sql;
}

TF_SolicitacoesPendentes::TF_SolicitacoesPendentes(qk::ui::TApplication* app, QWidget* parent)
    : TF_Consult_Form5(app, parent) {
    SetName("F_SolicitacoesPendentes");
    SetCaption("Solicitações Pendentes");
    for (QToolButton* b : {B_Localiza, b_detalhe, b_imprime}) MostraBotao(ToolBar1, b, false);
    Q_SolicitacoesPendentes = qk::frame::NovaQuery();
    // The text is fixed from here on; later calls change parameter values only.
    for (const std::string& l : SqlSolicitacoesPendentes()) Q_SolicitacoesPendentes->SQL().Add(l);
    cxGrid1 = new QTableWidget(this);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1->setColumnCount(5);
    cxGrid1->setHorizontalHeaderLabels({"Empresa", "Data", "Ano", "Número", "Quantidade"});
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->verticalHeader()->setVisible(false);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    Client->addWidget(cxGrid1, 1);
    L_Total = new QLabel(this);
    L_Total->setObjectName("L_Total");
    L_Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_Total->setFrameShape(QFrame::StyledPanel);
    Client->addWidget(L_Total);
    resize(560, 360);
}

void TF_SolicitacoesPendentes::atualiza_Grid(double p_codigo_material, double p_codigo_empresa,
                                             double p_codigo_almoxarifado, qk::TDateTime p_data_base,
                                             double p_ano_solicitacao, double p_numero_solicitacao) {
    auto& q = *Q_SolicitacoesPendentes;
    q.Close();
    q.ParamByName("p_codigo_material").SetAsFloat(p_codigo_material);
    q.ParamByName("p_codigo_empresa").SetAsFloat(p_codigo_empresa);
    q.ParamByName("p_codigo_almoxarifado").SetAsFloat(p_codigo_almoxarifado);
    // The time of day is dropped, 45000.75 becoming 45000, because the statement compares whole
    // days through TRUNC.
    q.ParamByName("p_data_base").SetAsDateTime(std::floor(p_data_base));
    q.ParamByName("p_ano_solicitacao").SetAsFloat(p_ano_solicitacao);
    q.ParamByName("p_numero_solicitacao").SetAsFloat(p_numero_solicitacao);
    q.Open();
    MostraLinhas();
}

// Rebuilds the grid from the first record of the open query, so a repeated call replaces the rows
// instead of adding to them.
void TF_SolicitacoesPendentes::MostraLinhas() {
    auto& q = *Q_SolicitacoesPendentes;
    cxGrid1->setRowCount(0);
    double total = 0;
    int r = 0;
    for (q.First(); !q.Eof(); q.Next(), ++r) {
        const double quantidade = q.FieldByName("QUANTIDADE").AsFloat();
        total += quantidade;
        const std::string textos[] = {q.FieldByName("CODIGO_EMPRESA").AsString(),
                                      qk::DateToStr(q.FieldByName("DATA").AsDateTime()),
                                      q.FieldByName("ANO_SOLICITACAO").AsString(),
                                      q.FieldByName("NUMERO_SOLICITACAO").AsString(),
                                      qk::FormatFloat("###,##0.00", quantidade)};
        // The row must exist before setItem, which then hands the cell's ownership to the table.
        cxGrid1->insertRow(r);
        // The bound matches the five texts above and the five columns set in the constructor, in
        // the same order; column 1, the date, keeps the default left alignment.
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(textos[c]));
            if (c != 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cxGrid1->setItem(r, c, item);
        }
    }
    q.First();
    // The second section of the format writes a negative total with a leading minus and a space.
    L_Total->setText(QString::fromStdString(qk::FormatFloat(" ,0.00;- ,0.00", total)));
}

void MostraSolicitacoesPendentes(qk::ui::TApplication* app, QWidget* parent, double material, double empresa,
                                 double almoxarifado, qk::TDateTime dataBase, double ano, double numero) {
    // Released afterwards, also when it fails.
    auto form = std::make_unique<TF_SolicitacoesPendentes>(app, parent);
    // Declared after the form pointer, so it is destroyed first: DoDestroy runs while the form
    // still exists, and only then is the form deleted.
    struct Libera {
        TF_SolicitacoesPendentes* f;
        ~Libera() { f->DoDestroy(); }
    } libera{form.get()};
    form->DoCreate();
    form->atualiza_Grid(material, empresa, almoxarifado, dataBase, ano, numero);
    form->ShowModal();
}

} // namespace qk::purchase_request
