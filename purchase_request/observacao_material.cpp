/*
 * Reads a material's observations and shows them in a grid window and in a printed report.
 * MostraTodasObservacoes creates the window, Carrega opens its query and fills the grid, and the
 * print button builds the report over that same open query. Grid and report therefore share one
 * cursor: the report's detail band reads whatever record the dataset stands on.
 * AbreObservacaoMaterial has to run before the report is prepared.
 */
#include "purchase_request/observacao_material.h"

#include <QHeaderView>

#include "frame/u_talvo.h"
#include "platform/report/fonts.h"
#include "purchase_request/u_preview.h"

namespace qk::purchase_request {

using namespace qk::report;

// Takes the text before the first line break and returns it whole when it fits. Otherwise it keeps
// the longest run of whole words, and cuts inside a word only when the first word alone is too
// wide.
QString PrimeiraLinha(const QString& texto, const TextFace& face, double largura) {
    const QString t = texto.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (face.Width(t) <= largura) return t;
    // Whole words while they fit; a first word longer than the line is cut.
    int fim = 0;
    // The end of the text counts as the end of a word, so the last one is tested too. With room
    // for 15 characters of equal width, "Entrega parcial urgente" is tested at 7, 15 and 23; 23 is
    // too wide, so fim stays 15 and the result is "Entrega parcial".
    for (int i = 0; i <= t.size(); ++i)
        if (i == t.size() || t[i] == QLatin1Char(' ')) {
            if (face.Width(t.left(i)) > largura) break;
            fim = i;
        }
    if (fim > 0) return t.left(fim).trimmed();
    // Reached when not even the first word fits: it grows one character at a time, and the result
    // is empty if the first character is already too wide.
    int n = 0;
    while (n < t.size() && face.Width(t.left(n + 1)) <= largura) ++n;
    return t.left(n);
}

// The query is reused between calls, so it is closed and its old text cleared before the new
// statement is built.
void AbreObservacaoMaterial(qk::db::TQuery& q, double material, bool todas) {
    q.Close();
    q.SQL().Clear();
    q.SQL().Add("SELECT /*PRG# 2075*/ O.CODIGO_MATERIAL, M.NOME, O.OBSERVACAO");
    q.SQL().Add("  FROM TALVO_MAT.OBSERVACAO_MATERIAL O, TALVO_MAT.MATERIAL M");
    q.SQL().Add(" WHERE M.CODIGO_MATERIAL = O.CODIGO_MATERIAL");
    q.SQL().Add("   AND O.CODIGO_MATERIAL = :codigo_material");
    // With 'S' the first condition is true for each row and the subquery no longer matters; with
    // 'N' only the row holding the material's highest id is left.
    q.SQL().Add("   AND (:todas = 'S' OR O.ID_OBSERVACAO_MATERIAL = (SELECT MAX(X.ID_OBSERVACAO_MATERIAL)");
    q.SQL().Add("          FROM TALVO_MAT.OBSERVACAO_MATERIAL X WHERE X.CODIGO_MATERIAL = O.CODIGO_MATERIAL))");
    q.SQL().Add(" ORDER BY O.ID_OBSERVACAO_MATERIAL");
    q.ParamByName("codigo_material").SetAsFloat(material);
    q.ParamByName("todas").SetAsString(todas ? "S" : "N");
    q.Open();
}

// Lays out the report once; the data is read later, while printing. The dataset is held by
// reference here, in the data source and in the detail callback, so it must outlive this object.
TRelatorioObservacao::TRelatorioObservacao(qk::db::TDataSet& observacoes)
    : observacoes_(observacoes), fonte_(observacoes), logotipo_(qk::framework::ProvedorLogotipoAtual()) {
    Report& r = ppReport1;
    r.SetTitle("Observação de Material");
    r.SetPaperSizeMm(210, 297);
    r.SetOrientation(PageOrientation::Portrait);
    r.SetMarginsMm(6.35, 6.35, 6.35, 6.35);
    r.SetDataSource(&fonte_);
    // The printable width between the margins; lines, the title and the page number are placed
    // from it, so they follow a change of paper or margins.
    const double w = r.BandWidth();

    ReportBand* cab = r.AddBand(BandType::PageHeader, "ppHeaderBand1", 112);
    ppImage1 = cab->AddImage("ppImage1", {0, 0, 110, 44});
    ppImage1->SetStretch(true);
    ppImage1->SetKeepAspect(true);
    auto* titulo = cab->AddLabel("ppLabel1", {120, 12, w - 120, 24}, "Observação de Material");
    titulo->SetFont(ArialFont(14, true));
    titulo->SetAlignment(Alignment::Center);
    cab->AddLabel("ppLabel2", {0, 52, 80, 14}, "Código")->SetFont(ArialFont(9, true));
    cab->AddLabel("ppLabel3", {96, 52, 300, 14}, "Detalhe")->SetFont(ArialFont(9, true));
    auto* codigo = cab->AddDataText("ppDBText1", {0, 68, 80, 14}, "CODIGO_MATERIAL");
    codigo->SetAlignment(Alignment::Right);
    codigo->SetFont(ArialFont(9));
    cab->AddDataText("ppDBText2", {96, 68, w - 96, 14}, "NOME")->SetFont(ArialFont(9));
    cab->AddShape("ppLine1", {0, 86, w, 2}, ShapeKind::HorizontalLine);
    cab->AddLabel("ppLabel4", {0, 90, 200, 14}, "Observação")->SetFont(ArialFont(9, true));
    cab->AddShape("ppLine2", {0, 108, w, 2}, ShapeKind::HorizontalLine);
    cab->SetBeforePrint([this](ReportBand&, bool&) {
        if (!ppImage1->Enabled() || logotipoCarregado_) return;
        // Set before the attempt, so a logo that failed to load is not tried again on each page. A
        // disabled image returns earlier and leaves the flag alone, so the logo can still be
        // loaded if it is enabled later.
        logotipoCarregado_ = true;
        try {
            std::optional<QImage> logo;
            if (logotipo_) logo = logotipo_();
            if (logo && !logo->isNull()) ppImage1->SetPicture(*logo);
        } catch (...) {
            // Printed without the logo.
        }
    });

    // One line of 4.5 mm; the rest of a longer observation is not printed
    // (not even hidden under the clip, so no copy of the file shows it).
    ReportBand* det = r.AddBand(BandType::Detail, "ppDetailBand1", MmToUnits(4.5));
    ppDBMemo1 = det->AddMemo("ppDBMemo1", {0, 0, w, MmToUnits(4.5)});
    ppDBMemo1->SetFont(ArialFont(9));
    // Stretching would let a long observation grow past the fixed 4.5 mm of the band.
    ppDBMemo1->SetAutoStretch(false);
    det->SetBeforePrint([this](ReportBand&, bool&) {
        // Reads the dataset directly, relying on the report having moved it to the record being
        // printed.
        const QString texto = QString::fromStdString(observacoes_.FieldByName("OBSERVACAO").AsString());
        ppDBMemo1->SetLines({PrimeiraLinha(texto, Face(ppDBMemo1->Font()), ppDBMemo1->Width())});
    });

    ReportBand* rod = r.AddBand(BandType::PageFooter, "ppFooterBand1", 26);
    rod->AddShape("ppLine3", {0, 0, w, 2}, ShapeKind::HorizontalLine);
    rod->AddLabel("ppLabel5", {0, 6, 250, 14}, "TALVO - Sistemas Coporativos")->SetFont(ArialFont(8));
    auto* data = rod->AddSysData("ppSystemVariable1", {280, 6, 160, 14}, SysDataKind::DateTime);
    data->SetFont(ArialFont(8));
    auto* pagina = rod->AddSysData("ppSystemVariable2", {w - 160, 6, 160, 14}, SysDataKind::PageOfPages);
    pagina->SetText("Página ");
    pagina->SetAlignment(Alignment::Right);
    pagina->SetFont(ArialFont(8));
}

ReportPages TRelatorioObservacao::Prepara() { return qk::framework::PreparaSobreDataSet(ppReport1, &observacoes_); }

TF_Solicitacao_Compra_Direta_Observacao::TF_Solicitacao_Compra_Direta_Observacao(qk::ui::TApplication* app,
                                                                                 QWidget* parent)
    : TF_Single_Form(app, parent) {
    SetName("F_Solicitacao_Compra_Direta_Observacao");
    SetCaption("Observação de Material");
    B_Imprimir = qk::framework::AddToolButton(ToolBar1, "B_Imprimir", "&Imprimir", "");
    Q_Observacao_Material = qk::frame::NovaQuery();
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setColumnCount(1);
    DBGrid1->setHorizontalHeaderLabels({"Observação"});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Client->addWidget(DBGrid1, 1);
    connect(B_Imprimir, &QToolButton::clicked, this, [this] { Executa([this] { B_ImprimirClick(); }); });
    resize(640, 360);
}

// Can be called again for another material: the query is reopened and the old rows are dropped
// first.
void TF_Solicitacao_Compra_Direta_Observacao::Carrega(double material) {
    AbreObservacaoMaterial(*Q_Observacao_Material, material, true);
    auto& q = *Q_Observacao_Material;
    DBGrid1->setRowCount(0);
    int r = 0;
    for (q.First(); !q.Eof(); q.Next(), ++r) {
        DBGrid1->insertRow(r);
        DBGrid1->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(q.FieldByName("OBSERVACAO").AsString())));
    }
    // The loop leaves the cursor at the end; it is put back on the first observation for whoever
    // reads the query next.
    q.First();
}

void TF_Solicitacao_Compra_Direta_Observacao::B_ImprimirClick() {
    // Built at the first print and then reused, which also keeps the loaded logo. It refers to the
    // query, which the class declares before it and so destroys after it.
    if (!Relatorio) Relatorio = std::make_unique<TRelatorioObservacao>(*Q_Observacao_Material);
    // The preview is released afterwards, also when it fails.
    TF_Preview preview(Application(), this);
    preview.Execute([this] { return Relatorio->Prepara(); });
}

void MostraTodasObservacoes(qk::ui::TApplication* app, QWidget* parent, double material) {
    auto form = std::make_unique<TF_Solicitacao_Compra_Direta_Observacao>(app, parent);
    // The guard is declared after the form, so it runs first: DoDestroy is called while the form
    // still exists, then unique_ptr frees it. This also holds when loading the observations
    // throws.
    struct Libera {
        TF_Solicitacao_Compra_Direta_Observacao* f;
        ~Libera() { f->DoDestroy(); }
    } libera{form.get()};
    form->DoCreate();
    form->Carrega(material);
    form->ShowModal();
}

} // namespace qk::purchase_request
