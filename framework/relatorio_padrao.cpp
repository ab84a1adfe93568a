/*
 * Builds the frame of a report in the constructor and leaves the logo and the final control widths
 * to the before-print handlers, which the two derived constructors install. SetDataSet wraps a
 * dataset in a source that this object owns and lends to QuickRep; Prepara lays out over that
 * dataset, and Visualiza shows the resulting pages. The logo provider is shared by the whole
 * process, but each report keeps its own copy.
 */
#include "framework/relatorio_padrao.h"

#include "frame/u_talvo.h"
#include "framework/dataset_source.h"
#include "platform/report/preview.h"

namespace qk::framework {

using namespace qk::report;

namespace {

// Constructed on first use, so a provider can be set even while other static objects are still
// being initialised.
ProvedorLogotipo& Provedor()
{
    static ProvedorLogotipo p;
    return p;
}

} // namespace

void SetProvedorLogotipo(ProvedorLogotipo provedor) { Provedor() = std::move(provedor); }
ProvedorLogotipo ProvedorLogotipoAtual()
{
    if (Provedor()) return Provedor();
    return [] { return qk::frame::LogotipoEmpresa(); };
}

TRelatorioPadrao::TRelatorioPadrao(bool variante5) : Logotipo(ProvedorLogotipoAtual())
{
    // A4 portrait, 10 mm margins (the report's defaults), page header on
    // the first page and footer on the last.
    QuickRep.SetPaperSizeMm(210, 297);
    QuickRep.SetOrientation(PageOrientation::Portrait);
    QuickRep.SetMarginsMm(10, 10, 10, 10);
    QuickRep.SetFirstPageHeader(true);
    QuickRep.SetLastPageFooter(true);
    QuickRep.SetPrintIfEmpty(variante5);
    if (variante5) QuickRep.SetTitle(QStringLiteral("Visualização"));
    // Measured after paper, orientation and margins are set: 210 mm less two 10 mm margins is 190
    // mm, about 718 units at 96 dpi, which is also where the page number box ends (620 + 98).
    const double w = QuickRep.BandWidth();

    QRBand2 = QuickRep.AddBand(BandType::PageHeader, QStringLiteral("QRBand2"), 48);
    QRImage1 = QRBand2->AddImage(QStringLiteral("QRImage1"), {0, 2, 80, 40});
    QRImage1->SetStretch(true);
    QRLabel1 = QRBand2->AddLabel(QStringLiteral("QRLabel1"), {0, 12, w, 24}, QStringLiteral("Título do Relatório"));
    QRLabel1->SetFont(ArialFont(14, true));
    QRLabel1->SetAlignment(Alignment::Right);
    QRShape1 = QRBand2->AddShape(QStringLiteral("QRShape1"), {0, 42, w, 4}, ShapeKind::HorizontalLine);

    QRBand4 = QuickRep.AddBand(BandType::PageFooter, QStringLiteral("QRBand4"), 24);
    QRShape2 = QRBand4->AddShape(QStringLiteral("QRShape2"), {0, 0, w, 2}, ShapeKind::HorizontalLine);
    QRLabel4 = QRBand4->AddLabel(QStringLiteral("QRLabel4"), {0, 6, 220, 14},
                                 variante5 ? QStringLiteral(" TALVO - Sistemas Corporativos")
                                           : QStringLiteral("TALVO - Sistemas Corporativos"));
    QRLabel5 = QRBand4->AddLabel(QStringLiteral("QRLabel5"), {300, 6, 46, 14}, QStringLiteral("Emissão:"));
    QRSysData1 = QRBand4->AddSysData(QStringLiteral("QRSysData1"), {348, 6, 120, 14}, SysDataKind::DateTime);
    QRLabel6 = QRBand4->AddLabel(QStringLiteral("QRLabel6"), {580, 6, 40, 14}, QStringLiteral("Página:"));
    QRSysData2 = QRBand4->AddSysData(QStringLiteral("QRSysData2"), {620, 6, 98, 14}, SysDataKind::PageNumber);
    QRSysData2->SetAlignment(Alignment::Right);
    for (TextControl* t : {static_cast<TextControl*>(QRLabel4), static_cast<TextControl*>(QRLabel5),
                           static_cast<TextControl*>(QRSysData1), static_cast<TextControl*>(QRLabel6),
                           static_cast<TextControl*>(QRSysData2)})
        t->SetFont(ArialFont(8));
}

TRelatorioPadrao::~TRelatorioPadrao()
{
    // Members are destroyed in reverse order of declaration, so fonte_ goes before QuickRep;
    // detaching first keeps the report from holding a dangling pointer.
    QuickRep.SetDataSource(nullptr);
}

void TRelatorioPadrao::SetDataSet(qk::db::TDataSet* dataSet)
{
    dataSet_ = dataSet;
    // The dataset stays the caller's and must outlive its use here. QuickRep holds only a raw
    // pointer to the source, so it must be given the new one, or null, whenever fonte_ is
    // replaced.
    fonte_ = dataSet ? std::make_unique<DataSetReportSource>(*dataSet) : nullptr;
    QuickRep.SetDataSource(fonte_.get());
}

void TRelatorioPadrao::CarregaLogotipo()
{
    if (!QRImage1->Enabled() || tagLogotipo_ != 0) return;
    // Marked before the attempt, so a provider that throws or has no logo is not asked again. A
    // disabled image returns earlier with the tag still 0 and can load its logo on a later call.
    tagLogotipo_ = 1;
    try {
        std::optional<QImage> logo;
        if (Logotipo) logo = Logotipo();
        if (logo && !logo->isNull())
            QRImage1->SetPicture(*logo);
        else
            QRImage1->ClearPicture();
    } catch (...) {
        // The report prints without a logo.
        QRImage1->ClearPicture();
    }
}

void TRelatorioPadrao::AlinhaAoBand()
{
    // Read again because a descendant may have changed the page since the constructor placed these
    // controls.
    const double w = QuickRep.BandWidth();
    QRLabel1->SetLeft(0);
    QRLabel1->SetWidth(w);
    QRShape1->SetLeft(0);
    QRShape1->SetWidth(w);
    QRShape2->SetLeft(0);
    QRShape2->SetWidth(w);
}

ReportPages TRelatorioPadrao::Prepara()
{
    return PreparaSobreDataSet(QuickRep, dataSet_);
}

void TRelatorioPadrao::Visualiza(QWidget* parent)
{
    ReportPreview dlg(Prepara(), parent);
    dlg.exec();
}

TF_Relatorio_Default::TF_Relatorio_Default() : TRelatorioPadrao(false)
{
    QuickRep.SetBeforePrint([this](Report& r, bool& print) {
        AlinhaAoBand();
        F_Relatorio_DefaultBeforePrint(r, print);
    });
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(Report&, bool&) { CarregaLogotipo(); }

TF_Relatorio_Default5::TF_Relatorio_Default5() : TRelatorioPadrao(true)
{
    QuickRep.SetBeforePrint([this](Report& r, bool& print) {
        AlinhaAoBand();
        QuickRepBeforePrint(r, print);
    });
    // Whichever of the two events comes first loads the logo; the tag makes the other return at
    // once.
    QRBand2->SetBeforePrint([this](ReportBand& b, bool& print) { QRBand2BeforePrint(b, print); });
}

void TF_Relatorio_Default5::QuickRepBeforePrint(Report&, bool&) { CarregaLogotipo(); }
void TF_Relatorio_Default5::QRBand2BeforePrint(ReportBand&, bool&) { CarregaLogotipo(); }

} // namespace qk::framework
