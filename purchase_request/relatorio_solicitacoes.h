#pragma once
// The report of purchase requests by requester: the filter form
// TF_Rel_Solicitacao_Material_Compra ("&Relatório" of the request screen)
// and the layout TF_Relatorio_Solicitacao_Material_Compra it prints, one
// group per requester with the value of its requests and a grand total.
//
// The filter chooses one of three statements:
//   "Processo de Compra" + "Atendidos"      requests in a purchase process
//   "Processo de Compra" + "Não Atendidos"  requests in none
//   "Situação" + "Baixadas"/"Não Baixadas"  written-off requests, or the others
// The first two leave out requests whose requester, material or company code
// is 0; the third keeps them.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "framework/num_edit.h"
#include "framework/relatorio_padrao.h"
#include "platform/db/query.h"
#include "purchase_request/bases_compras.h"
#include "purchase_request/form_base_compras.h"

namespace qk::purchase_request {

enum class VarianteRelatorio { Atendidas, NaoAtendidas, Virtual };

// The statement of a variant (Q_Atendidas, Q_Nao_Atendidas, Q_Virtual), line by line.
std::vector<std::string> SqlRelatorioSolicitacoes(VarianteRelatorio v);

class TF_Relatorio_Solicitacao_Material_Compra : public qk::framework::TF_Relatorio_Default {
public:
    explicit TF_Relatorio_Solicitacao_Material_Compra(qk::db::TDataSet& solicitacoes);

    qk::report::ReportBand* ColumnHeaderBand1 = nullptr;
    qk::report::ReportBand* QRGroup1 = nullptr;         // by SOLICITANTE
    qk::report::ReportBand* DetailBand1 = nullptr;
    qk::report::ReportBand* QRBand3 = nullptr;          // the group's footer
    qk::report::ReportBand* SummaryBand1 = nullptr;
    qk::report::ReportAggregate* QRExpr1 = nullptr;     // the group's total
    qk::report::ReportAggregate* QRExpr2 = nullptr;     // "TOTAL GERAL"
};

class TF_Rel_Solicitacao_Material_Compra : public TF_Print_Form {
    Q_OBJECT
public:
    explicit TF_Rel_Solicitacao_Material_Compra(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_Rel_Solicitacao_Material_Compra() override;

    QLineEdit *DataInicial, *DataFinal;
    qk::framework::TNumEdit *Edit1, *Edit2, *Edit5, *Edit6, *Edit4, *Edit3;
    QLabel *L_Solicitante, *L_Material, *L_Familia, *L_Grupo, *L_Almoxarifado, *L_Empresa;
    QToolButton *B_Solicitante, *B_Material, *B_Familia, *B_Grupo, *B_Almoxarifado, *B_Empresa;
    QGroupBox *RG_Solicitacoes, *RG_Atendidos, *RG_Baixadas;
    QRadioButton *RB_ProcessoCompra, *RB_Situacao, *RB_Atendidos, *RB_NaoAtendidos, *RB_Baixadas, *RB_NaoBaixadas;
    std::unique_ptr<qk::db::TQuery> Q_Solicitacao;

    void FormActivate();
    // The print command: checks, statement, then preview or printer.
    void Imprime(bool visualiza);
    // The statement chosen by the radio groups.
    VarianteRelatorio Variante() const;
    // Checks the period and opens Q_Solicitacao (steps 1 to 3 of the print).
    void AbreSolicitacoes();

    void SaiSolicitante();
    void SaiMaterial();
    void SaiFamilia();
    void SaiGrupo();
    void SaiAlmoxarifado();
    void SaiEmpresa();
    void Pesquisa(qk::framework::TNumEdit* edit);

private:
    void AtualizaGrupo();
    void EscolheSolicitacoes();
};

// "&Relatório": the filter form, modal, freed afterwards.
void MostraRelatorioSolicitacoes(qk::ui::TApplication* app, QWidget* parent);

} // namespace qk::purchase_request
