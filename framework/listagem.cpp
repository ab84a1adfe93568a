/*
 * Lays out a listing with one title label in the column header band and one data text in the
 * detail band per visible column. The constructor creates both bands, then CriaRelatorio sets the
 * data set and adds the columns from left to right through AdicionaColunaListagem. That function
 * may turn the page to landscape, and it drops a column that still does not fit.
 */
#include "framework/listagem.h"

#include "framework/listagem_colunas.h"

namespace qk::framework {

using namespace qk::report;

namespace {

// Counts up from 1 to the first name not used in this band: with prefix1 and prefix2 taken, it
// returns prefix3.
QString NomeLivre(const ReportBand& band, const QString& prefixo)
{
    for (int n = 1;; ++n) {
        const QString nome = prefixo + QString::number(n);
        if (!band.FindControl(nome)) return nome;
    }
}

ReportFont FonteListagem(bool negrito) { return ArialFont(9, negrito); }

} // namespace

bool AdicionaColunaListagem(TRelatorioPadrao& rel, ReportBand& cabecalho, ReportBand& detalhe,
                            const ColunaListagem& coluna, Alignment alinhamentoTitulo, Alignment alinhamentoTexto)
{
    Report& rep = rel.QuickRep;
    // The title goes after the printables already in the header band; it
    // keeps the size it is given.
    const double esquerda = cabecalho.RightmostEdge();
    ReportLabel* titulo = cabecalho.AddLabel(NomeLivre(cabecalho, QStringLiteral("QRLabelColuna")),
                                             {esquerda, 3, coluna.Largura, 14}, QString::fromStdString(coluna.Titulo));
    titulo->SetAutoSize(false);
    titulo->SetFont(FonteListagem(true));
    titulo->SetAlignment(alinhamentoTitulo);
    titulo->SetBackground(QColor());   // transparent
    // Left and width are read back from the title, so a column's title and data line up.
    ReportDataText* texto = detalhe.AddDataText(NomeLivre(detalhe, QStringLiteral("QRDBTextColuna")),
                                                {titulo->Left(), 1, titulo->Width(), 14},
                                                QString::fromStdString(coluna.Campo));
    texto->SetAutoSize(false);
    texto->SetFont(FonteListagem(false));
    texto->SetAlignment(alinhamentoTexto);

    const auto direita = [&] { return texto->Left() + texto->Width(); };
    // The orientation test lets this run once per report, so the footer items are shifted only
    // once. The page stays landscape even if the column is then dropped.
    if (direita() > rep.BandWidth() && rep.Orientation() == PageOrientation::Portrait) {
        rep.SetOrientation(PageOrientation::Landscape);
        for (const char* nome : kItensRodapeMoveis)
            if (ReportControl* c = rep.FindControl(QString::fromLatin1(nome)))
                c->SetLeft(c->Left() + kDeslocamentoPaisagem);
    }
    // BandWidth is read again, as the page may have turned. Both controls go, so the space is free
    // again: at width 1000 with 950 used, a column of 80 is refused but a later one of 40 still
    // fits.
    if (direita() > rep.BandWidth()) {
        cabecalho.RemoveControl(titulo);
        detalhe.RemoveControl(texto);
        return false;
    }
    return true;
}

TF_Listagem::TF_Listagem()
{
    ColumnHeaderBand1 = QuickRep.AddBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"),
                                         kAlturaCabecalhoColunas);
    ColumnHeaderBand1->SetBackground(QColor(0xC0, 0xC0, 0xC0));   // silver
    DetailBand1 = QuickRep.AddBand(BandType::Detail, QStringLiteral("DetailBand1"), kAlturaDetalhe);
    DetailBand1->SetBackground(Qt::white);
    // No header or footer line of the base: the footer band draws its own
    // line along its top.
    QRShape1->SetEnabled(false);
    QRShape2->SetEnabled(false);
    QRBand4->SetFrame(Frame::Edges(false, true, false, false));
}

void TF_Listagem::CriaRelatorio(qk::ui::TDBGrid& Grid)
{
    CriaRelatorio(DataSetDoGrid(Grid), ColunasDoGrid(Grid));
}

// A null data set is still assigned, but no columns are made. The result of each add is ignored,
// so one refused column does not stop the rest.
void TF_Listagem::CriaRelatorio(qk::db::TDataSet* dataSet, const std::vector<ColunaListagem>& colunas)
{
    SetDataSet(dataSet);
    if (!dataSet) return;
    for (const ColunaListagem& c : colunas) {
        if (!c.Visivel) continue;
        AdicionaColunaListagem(*this, *ColumnHeaderBand1, *DetailBand1, c, c.AlinhamentoTitulo, c.Alinhamento);
    }
}

// The pointers are borrowed from the band and stay valid only while it keeps those labels.
std::vector<ReportLabel*> TF_Listagem::TitulosColunas() const
{
    std::vector<ReportLabel*> out;
    for (const auto& c : ColumnHeaderBand1->Controls())
        if (c->Kind() == ControlKind::Label) out.push_back(static_cast<ReportLabel*>(c.get()));
    return out;
}

} // namespace qk::framework
