#pragma once
// The observations of a material: the statement, the printed list
// (ppReport1) and TF_Solicitacao_Compra_Direta_Observacao, the window of
// "&Todas OBS" that lists them and prints them through the preview.
//
//   auto q = qk::frame::NovaQuery();
//   AbreObservacaoMaterial(*q, 1001, true);         // every observation
//   TRelatorioObservacao rel(*q);  rel.Prepara();
#include <QTableWidget>
#include <memory>

#include "framework/dataset_source.h"
#include "framework/relatorio_padrao.h"
#include "platform/db/query.h"
#include "platform/report/fonts.h"
#include "platform/report/report.h"
#include "purchase_request/form_base_compras.h"

namespace qk::purchase_request {

// Every observation of the material when `todas`, else its latest one only
// (the one with the highest id), with the material's code and name.
void AbreObservacaoMaterial(qk::db::TQuery& query, double material, bool todas);

// The printed observations: A4 portrait, margins of 6.35 mm; the header with
// the company logo, the title, the material's code and name; one line per
// observation (a longer one is cut at the end of its line); the footer with
// the system's name, the printing date and time and "Página n de m".
// The part of a text that one line of `largura` design units holds: whole
// words, or the start of a first word longer than the line.
QString PrimeiraLinha(const QString& texto, const qk::report::TextFace& face, double largura);

class TRelatorioObservacao {
public:
    explicit TRelatorioObservacao(qk::db::TDataSet& observacoes);
    TRelatorioObservacao(const TRelatorioObservacao&) = delete;
    TRelatorioObservacao& operator=(const TRelatorioObservacao&) = delete;

    qk::report::Report ppReport1;
    qk::report::ReportImage* ppImage1 = nullptr;   // the logo, loaded once per report
    qk::report::ReportMemo* ppDBMemo1 = nullptr;   // OBSERVACAO

    qk::report::ReportPages Prepara();

private:
    qk::db::TDataSet& observacoes_;
    qk::framework::DataSetReportSource fonte_;
    qk::framework::ProvedorLogotipo logotipo_;
    bool logotipoCarregado_ = false;
};

class TF_Solicitacao_Compra_Direta_Observacao : public TF_Single_Form {
    Q_OBJECT
public:
    TF_Solicitacao_Compra_Direta_Observacao(qk::ui::TApplication* app, QWidget* parent = nullptr);

    std::unique_ptr<qk::db::TQuery> Q_Observacao_Material;
    std::unique_ptr<TRelatorioObservacao> Relatorio;
    QTableWidget* DBGrid1;
    QToolButton* B_Imprimir;

    // Opens every observation of the material and lists them.
    void Carrega(double material);
    void B_ImprimirClick();
};

// "&Todas OBS": the observation window of a material, modal, freed afterwards.
void MostraTodasObservacoes(qk::ui::TApplication* app, QWidget* parent, double material);

} // namespace qk::purchase_request
