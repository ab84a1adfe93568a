/*
 * Turns a grid or table view into the columns of a report. The constructor lays the two bands;
 * each overload taking a grid reduces it to a dataset, plain column descriptions and an origin,
 * and the last overload builds from these. The origin decides both the alignment and whether
 * hidden columns are skipped.
 */
#include "framework/listagem5.h"

#include "framework/listagem_colunas.h"
#include "platform/ui/cx_grid.h"

namespace qk::framework {

using namespace qk::report;
using qk::db::TFieldType;

// The origin matters for text and date-times: ftString goes left from a Grid but right from either
// table view. A column without a field arrives as ftUnknown and goes left.
Alignment AlinhamentoListagem5(OrigemColunas origem, TFieldType tipo)
{
    switch (tipo) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftFloat:
    case TFieldType::ftBCD: return Alignment::Right;
    case TFieldType::ftString:
    case TFieldType::ftDateTime:
        return origem == OrigemColunas::Grid ? Alignment::Left : Alignment::Right;
    default: return Alignment::Left;
    }
}

TF_Listagem5::TF_Listagem5()
{
    DetailBand1 = QuickRep.AddBand(BandType::Detail, QStringLiteral("DetailBand1"), kAlturaDetalhe);
    DetailBand1->SetBackground(Qt::white);
    ColumnHeaderBand1 = QuickRep.AddBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"),
                                         kAlturaCabecalhoColunas);
    ColumnHeaderBand1->SetBackground(QColor(0xC0, 0xC0, 0xC0));   // silver
    QRShape1->SetEnabled(false);
    QRShape2->SetEnabled(false);
}

void TF_Listagem5::CriaRelatorio(qk::ui::TDBGrid& Grid)
{
    CriaRelatorio(DataSetDoGrid(Grid), ColunasDoGrid(Grid), OrigemColunas::Grid);
}

void TF_Listagem5::CriaRelatorio(qk::ui::TcxGridDBTableView& cxGridTV)
{
    // A banded view passed through its base type is recognised at run time, so its hidden columns
    // are skipped too.
    CriaRelatorio(DataSetDaView(cxGridTV), ColunasDaView(cxGridTV),
                  cxGridTV.Banded() ? OrigemColunas::BandedTableView : OrigemColunas::TableView);
}

void TF_Listagem5::CriaRelatorio(qk::ui::TcxGridDBBandedTableView& cxGridBDTV)
{
    CriaRelatorio(DataSetDaView(cxGridBDTV), ColunasDaView(cxGridBDTV), OrigemColunas::BandedTableView);
}

void TF_Listagem5::CriaRelatorio(qk::db::TDataSet* dataSet, const std::vector<ColunaListagem>& colunas,
                                 OrigemColunas origem)
{
    SetDataSet(dataSet);
    if (!dataSet) return;
    for (const ColunaListagem& c : colunas) {
        if (origem == OrigemColunas::BandedTableView && !c.Visivel) continue;
        const Alignment a = AlinhamentoListagem5(origem, c.Tipo);
        AdicionaColunaListagem(*this, *ColumnHeaderBand1, *DetailBand1, c, a, a);
    }
}

std::vector<ReportLabel*> TF_Listagem5::TitulosColunas() const
{
    std::vector<ReportLabel*> out;
    // The Kind test makes the static_cast valid; the pointers returned stay owned by the band.
    for (const auto& c : ColumnHeaderBand1->Controls())
        if (c->Kind() == ControlKind::Label) out.push_back(static_cast<ReportLabel*>(c.get()));
    return out;
}

} // namespace qk::framework
