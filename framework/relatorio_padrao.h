#pragma once
// The two A4 report bases of the system: a page header with the company's
// logo at the left and the report's title right-aligned to the band under
// which runs a line, and a page footer with the system's name, the emission
// date and time and the page number.
//
//   TF_Relatorio_Default   nothing prints for an empty dataset; footer name
//                          "TALVO - Sistemas Corporativos"
//   TF_Relatorio_Default5  an empty dataset still prints one page; footer
//                          name " TALVO - Sistemas Corporativos"; preview
//                          titled "Visualização"; the header band loads the
//                          logo too
//
// Both are A4 portrait with 10 mm margins; the page header prints on the
// first page and the footer on the last. Descendants add their bands to
// QuickRep and give it a dataset with SetDataSet. Positions are in the
// report's design units (96-dpi pixels).
#include <QImage>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/dataset.h"
#include "platform/report/report.h"

class QWidget;

namespace qk::framework {

class DataSetReportSource;

// Where the report bases take the current company's logo from: by default
// LogotipoEmpresa (the logo stored for the session's company); another
// source can be set (an empty one brings the default back). A report takes
// the source in force when it is created.
using ProvedorLogotipo = std::function<std::optional<QImage>()>;
void SetProvedorLogotipo(ProvedorLogotipo provedor);
ProvedorLogotipo ProvedorLogotipoAtual();

// What both bases share.
class TRelatorioPadrao {
public:
    virtual ~TRelatorioPadrao();
    TRelatorioPadrao(const TRelatorioPadrao&) = delete;
    TRelatorioPadrao& operator=(const TRelatorioPadrao&) = delete;

    qk::report::Report QuickRep;

    // Page header.
    qk::report::ReportBand* QRBand2 = nullptr;
    qk::report::ReportImage* QRImage1 = nullptr;   // logo, stretched into its box
    qk::report::ReportLabel* QRLabel1 = nullptr;   // title, 14 pt, right-aligned to the band
    qk::report::ReportShape* QRShape1 = nullptr;   // line under the title
    // Page footer.
    qk::report::ReportBand* QRBand4 = nullptr;
    qk::report::ReportShape* QRShape2 = nullptr;   // line at the top of the footer
    qk::report::ReportLabel* QRLabel4 = nullptr;   // the system's name
    qk::report::ReportLabel* QRLabel5 = nullptr;   // "Emissão:"
    qk::report::ReportSysData* QRSysData1 = nullptr;   // date and time of printing
    qk::report::ReportLabel* QRLabel6 = nullptr;   // "Página:"
    qk::report::ReportSysData* QRSysData2 = nullptr;   // page number, right-aligned to the band

    // The logo image's tag: 0 until the logo was loaded into this report.
    int TagLogotipo() const { return tagLogotipo_; }
    // This report's logo source (the one in force at creation).
    ProvedorLogotipo Logotipo;

    // The dataset the report walks (null: none).
    qk::db::TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(qk::db::TDataSet* dataSet);

    // Lays the report out over its dataset, leaving the dataset's current
    // record where it was.
    qk::report::ReportPages Prepara();
    // Prepares and shows the report in the modal preview window.
    void Visualiza(QWidget* parent = nullptr);

protected:
    explicit TRelatorioPadrao(bool variante5);
    // Loads the company's logo once per report instance; a failure leaves
    // the header without a logo.
    void CarregaLogotipo();
    // Controls aligned to the band follow its width (portrait or landscape).
    void AlinhaAoBand();

private:
    qk::db::TDataSet* dataSet_ = nullptr;
    std::unique_ptr<DataSetReportSource> fonte_;
    int tagLogotipo_ = 0;
};

class TF_Relatorio_Default : public TRelatorioPadrao {
public:
    TF_Relatorio_Default();
    // The report's before-print event: loads the logo.
    void F_Relatorio_DefaultBeforePrint(qk::report::Report& Sender, bool& PrintReport);
};

class TF_Relatorio_Default5 : public TRelatorioPadrao {
public:
    TF_Relatorio_Default5();
    // The report's and the header band's before-print events: both load the logo.
    void QuickRepBeforePrint(qk::report::Report& Sender, bool& PrintReport);
    void QRBand2BeforePrint(qk::report::ReportBand& Sender, bool& PrintBand);
};

} // namespace qk::framework
