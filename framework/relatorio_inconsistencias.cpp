/*
 * Defines the printed inconsistency report in code, on an A4 page, and turns a dataset into
 * finished pages. The constructor places a page header with the column titles, a detail band for
 * the rows and a page footer, and links them to the dataset through an adapter. Prepara runs the
 * layout, and a before-print callback fills in the company and period. The dataset is held by
 * reference and must outlive the report.
 */
#include "framework/relatorio_inconsistencias.h"

#include "framework/dataset_source.h"

namespace qk::framework {

using namespace qk::report;

TRelatorioInconsistencias::TRelatorioInconsistencias(qk::db::TDataSet& q, std::string empresa, std::string periodo)
    : sEmpresaContabil(std::move(empresa)),
      sPeriodoContabil(std::move(periodo)),
      dataSet_(q),
      fonte_(std::make_unique<DataSetReportSource>(q))
{
    Relatorio.SetTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    Relatorio.SetPaperSizeMm(210, 297);
    Relatorio.SetDataSource(fonte_.get());
    // The title, the description column and the ruled lines take their widths from w, so they
    // follow the band, while the other columns are fixed.
    const double w = Relatorio.BandWidth();

    auto* cab = Relatorio.AddBand(BandType::PageHeader, QStringLiteral("ppHeaderBand1"), 100);
    auto* titulo = cab->AddLabel(QStringLiteral("ppLabel1"), {0, 0, w, 24},
                                 QStringLiteral("Relação Inconsistências Contabilização"));
    titulo->SetFont(ArialFont(14, true));
    titulo->SetAlignment(Alignment::Center);
    cab->AddLabel(QStringLiteral("ppLabel2"), {0, 32, 56, 16}, QStringLiteral("Empresa:"))->SetFont(ArialFont(9, true));
    // Created empty and kept in a member because RelatorioBeforePrint sets the caption later.
    pplbEmpresa = cab->AddLabel(QStringLiteral("pplbEmpresa"), {58, 32, w - 58, 16}, QString());
    pplbEmpresa->SetFont(ArialFont(9));
    cab->AddLabel(QStringLiteral("ppLabel3"), {0, 50, 56, 16}, QStringLiteral("Período:"))->SetFont(ArialFont(9, true));
    pplbPeriodo = cab->AddLabel(QStringLiteral("pplbPeriodo"), {58, 50, w - 58, 16}, QString());
    pplbPeriodo->SetFont(ArialFont(9));

    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, largura;
        bool direita;
    };
    // Documento ends at 283 + 100 = 383, which leaves a gap of 6 before the description. Widening
    // a column means moving those to its right and this value too.
    const double xDescricao = 389;
    const Coluna colunas[] = {
        {"Empresa", "CODIGO_EMPRESA", 0, 50, true},   {"Data", "DATA", 58, 70, false},
        {"Chave", "CHAVE", 134, 80, true},            {"Espécie", "ESPECIE", 222, 55, false},
        {"Documento", "DOCUMENTO", 283, 100, false},
    };
    auto* det = Relatorio.AddBand(BandType::Detail, QStringLiteral("ppDetailBand1"), 16);
    int n = 1;
    for (const Coluna& c : colunas) {
        // Titles sit in the page header, so they repeat on each page, and share x and width with
        // their data text. They hold accented letters and need UTF-8 decoding; the field names are
        // plain ASCII.
        auto* t = cab->AddLabel(QStringLiteral("ppLabelColuna%1").arg(n), {c.x, 76, c.largura, 16},
                                QString::fromUtf8(c.titulo));
        t->SetFont(ArialFont(9, true));
        auto* d = det->AddDataText(QStringLiteral("ppDBText%1").arg(n), {c.x, 1, c.largura, 14},
                                   QString::fromLatin1(c.campo));
        d->SetFont(ArialFont(8));
        // Title and value are aligned together so that the heading stays over its figures.
        if (c.direita) {
            t->SetAlignment(Alignment::Right);
            d->SetAlignment(Alignment::Right);
        }
        ++n;
    }
    // The loop leaves n at 6 after five columns, so this title continues the numbering as
    // ppLabelColuna6.
    cab->AddLabel(QStringLiteral("ppLabelColuna%1").arg(n), {xDescricao, 76, w - xDescricao, 16},
                  QStringLiteral("Descrição"))
        ->SetFont(ArialFont(9, true));
    cab->AddShape(QStringLiteral("ppLine1"), {0, 94, w, 4}, ShapeKind::HorizontalLine);
    auto* memo = det->AddMemo(QStringLiteral("ppDBMemo1"), {xDescricao, 1, w - xDescricao, 14});
    // Takes the whole error text, not the 250-character DESCRICAO of the grid, which is why
    // wrapping and stretching are turned on for a field only 14 high.
    memo->SetField(QStringLiteral("DESCRICAO_ERRO"));
    memo->SetWordWrap(true);
    memo->SetAutoStretch(true);
    memo->SetFont(ArialFont(8));

    auto* rod = Relatorio.AddBand(BandType::PageFooter, QStringLiteral("ppFooterBand1"), 24);
    rod->AddShape(QStringLiteral("ppLine2"), {0, 0, w, 2}, ShapeKind::HorizontalLine);
    rod->AddLabel(QStringLiteral("ppLabel20"), {0, 6, 250, 14}, QStringLiteral("Talvo - Sistemas Corporativos - RB"))
        ->SetFont(ArialFont(8));
    rod->AddLabel(QStringLiteral("ppLabel21"), {300, 6, 46, 14}, QStringLiteral("Emissão:"))->SetFont(ArialFont(8));
    rod->AddSysData(QStringLiteral("ppSystemVariable1"), {348, 6, 80, 14}, SysDataKind::Date)->SetFont(ArialFont(8));
    rod->AddLabel(QStringLiteral("ppLabel22"), {600, 6, 30, 14}, QStringLiteral("Pag.:"))->SetFont(ArialFont(8));
    // The number fills the space from 632 to the right edge, so the band must be wider than 632.
    auto* pagina = rod->AddSysData(QStringLiteral("ppSystemVariable2"), {632, 6, w - 632, 14}, SysDataKind::PageNumber);
    pagina->SetFont(ArialFont(8));
    pagina->SetAlignment(Alignment::Right);

    // The callback captures this, so the object must keep its address while the report can run;
    // the factory below hands it out by pointer, which keeps it in place.
    Relatorio.SetBeforePrint([this](Report& r, bool& print) { RelatorioBeforePrint(r, print); });
}

// Detaches the report from the adapter before either is destroyed, so the engine is not left with
// a dangling pointer.
TRelatorioInconsistencias::~TRelatorioInconsistencias() { Relatorio.SetDataSource(nullptr); }

void TRelatorioInconsistencias::RelatorioBeforePrint(Report&, bool&)
{
    // Captions come from the texts given to the constructor. The print flag is left as received.
    pplbEmpresa->SetCaption(QString::fromStdString(sEmpresaContabil));
    pplbPeriodo->SetCaption(QString::fromStdString(sPeriodoContabil));
}

// The dataset passed here must be the one behind the adapter; both come from the constructor's q.
ReportPages TRelatorioInconsistencias::Prepara() { return PreparaSobreDataSet(Relatorio, &dataSet_); }

std::unique_ptr<TRelatorioInconsistencias> RelatorioInconsistencias(qk::db::TDataSet& q, const std::string& empresa,
                                                                    const std::string& periodo)
{
    // The two texts are copied into the report, but q is only referenced, so the caller keeps it
    // alive until the returned object is gone.
    return std::make_unique<TRelatorioInconsistencias>(q, empresa, periodo);
}

} // namespace qk::framework
