#pragma once
// TF_Solicitacao_Compra_Direta, the purchase-request library's screen: the
// filter panel, the material list with stock, consumption and suggestion,
// and the request lines entered in this window, each completed and written
// by the line detail form.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/db/query.h"
#include "purchase_request/detalhe_solicitacao.h"
#include "purchase_request/form_base_compras.h"
#include "purchase_request/linha_solicitacao.h"
#include "purchase_request/lista_solicitacao.h"

namespace qk::purchase_request {

class TF_Solicitacao_Compra_Direta : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Solicitacao_Compra_Direta(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_Solicitacao_Compra_Direta() override;

    // Filter panel.
    QLabel* Label_Empresa;
    QComboBox* DBLookupComboBox1;
    QLineEdit *Edit1, *Edit5, *Edit2, *Edit3, *Edit4;    // material, identification, family, group, warehouse
    QLabel *L_Material, *L_Identificacao, *L_Familia, *L_Grupo, *L_Almoxarifado;
    // Their lookup buttons.
    QToolButton *B_Material, *B_Identificacao, *B_Familia, *B_Grupo, *B_Almoxarifado;
    QCheckBox* CB_Periodo;
    QLineEdit *DataInicial, *DataFinal;
    QCheckBox* CB_EstoqueMinimo;
    QCheckBox *CB_X, *CB_Y, *CB_Z;
    QLineEdit* DataBase;
    QPushButton* b_executa;
    // Material list and details.
    // The material grid's bands above its column titles: the stock band and "Sugestão".
    QHeaderView* Bandas_Materiais;
    QTableWidget* Grid_Materiais;
    QLabel* L_Detalhes;
    QPlainTextEdit* DBMemo_Observacao;
    // Request lines.
    QPushButton *b_adiciona, *b_remove, *b_altera, *b_seleciona;
    QTableWidget* Grid_Solicitacao;
    QToolButton* B_Cancela;
    QToolButton *B_Relatorio, *B_ImprimeResumo;
    QPushButton* b_todasObs;

    TF_Detalhe_Solicitacao_Direta* F_Detalhe_Solicitacao_Direta;
    std::string situacao;                          // "N" adding, "A" changing
    ListaSolicitacao Linhas;                       // the request list (Q_Solicitacao_Compra)
    std::unique_ptr<qk::db::TQuery> Q_Material;
    // The next request number, reopened for each line added (field "NUMERO").
    std::unique_ptr<qk::db::TQuery> Q_Numero_Solicitacao;

    void FormShow();
    void FormActivate();
    void b_executaClick();
    void b_adicionaClick();
    void b_alteraClick();
    void b_removeClick();
    void B_CancelaClick();
    void b_selecionaClick();
    // The reports and observations (solicitacao_compra_direta_relatorios.cpp).
    void B_RelatorioClick();
    void B_ImprimeResumoClick();
    void b_todasObsClick();

    // The lookup of a code edit (material, identification, family, warehouse).
    std::string SqlPesquisa(const QLineEdit* edit) const;
    void Pesquisa(QLineEdit* edit);

protected:
    bool event(QEvent* e) override;

private:
    void SaiMaterial();
    void SaiIdentificacao();
    void SaiFamilia();
    void SaiGrupo();
    void SaiAlmoxarifado();
    void MostraMateriais();
    void MostraLinhas();
    void MostraDetalhes();
    void HabilitaLinhas(bool habilita);
    MaterialDaLista MaterialAtual_() const;
    double Empresa() const;
    int LinhaMaterial() const;
    void AjustaBandas();
    QToolButton* BotaoDe(const QLineEdit* edit) const;

    // The line detail closed and this form has not been activated since: the
    // activation that comes next is the return from it.
    bool voltaDoDetalhe_ = false;
    // When the zero-company warning closed: the activation that follows is the return from it.
    std::optional<TDateTime> fimDoAviso_;
};

} // namespace qk::purchase_request
