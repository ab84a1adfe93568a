/*
 * Reads the columns of a grid or table view into ColunaListagem records and uses them to build and
 * preview a listing. Visibility, alignments, field type and an on-screen width are settled here,
 * so the listing classes need no knowledge of the widgets. MontaListagem picks the listing class
 * from the first grid pointer that is set, and VisualizaListagem owns the result while it is
 * previewed.
 */
#include "framework/listagem_colunas.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "framework/listagem5.h"
#include "platform/db/fields.h"
#include "platform/ui/cx_grid.h"
#include "platform/ui/db_grid.h"

namespace qk::framework {

using qk::report::Alignment;

Alignment AlinhamentoDe(Qt::Alignment a)
{
    // The flags are tested in this order, so right wins over centre; a value with only vertical
    // flags, or none, gives Left.
    if (a & Qt::AlignRight) return Alignment::Right;
    if (a & Qt::AlignHCenter) return Alignment::Center;
    if (a & Qt::AlignJustify) return Alignment::Justify;
    return Alignment::Left;
}

qk::db::TDataSet* DataSetDoGrid(const qk::ui::TDBGrid& grid)
{
    return grid.DataSource() ? grid.DataSource()->DataSet() : nullptr;
}

qk::db::TDataSet* DataSetDaView(const qk::ui::TcxGridDBTableView& view)
{
    const qk::db::TDataSource* s = view.DataController().DataSource();
    return s ? s->DataSet() : nullptr;
}

namespace {

qk::db::TField* Campo(qk::db::TDataSet* ds, const std::string& nome)
{
    // A closed dataset or an empty name gives null instead of a lookup, and ColunasDoGrid then
    // falls back on the column's own data and ftUnknown.
    return ds && !nome.empty() && ds->Active() ? ds->FindField(nome) : nullptr;
}

} // namespace

std::vector<ColunaListagem> ColunasDoGrid(qk::ui::TDBGrid& grid)
{
    std::vector<ColunaListagem> out;
    qk::db::TDataSet* ds = DataSetDoGrid(grid);
    const int charW = grid.fontMetrics().averageCharWidth();
    // mostrada is the column's position among the shown ones, or -1 for a hidden column, which has
    // no width on the screen to read.
    auto monta = [&](const qk::ui::TColumn& c, int mostrada) {
        ColunaListagem col;
        qk::db::TField* f = Campo(ds, c.FieldName);
        col.Campo = c.FieldName;
        col.Titulo = !c.Title.empty() ? c.Title : f ? f->DisplayLabel() : c.FieldName;
        col.Visivel = c.Visible;
        col.AlinhamentoTitulo = AlinhamentoDe(c.TitleAlignment);
        col.Alinhamento = AlinhamentoDe(c.Alignment);
        col.Tipo = f ? f->DataType() : qk::db::TFieldType::ftUnknown;
        if (mostrada >= 0) {
            col.Largura = grid.columnWidth(mostrada);
        } else if (c.Width > 0) {
            col.Largura = c.Width;
        } else {
            // What the grid would give it: the field's display width in
            // characters (at most 40), at least the title's.
            const int chars = std::max<int>(f ? std::min(f->DisplayWidth(), 40) : 10, int(col.Titulo.size()));
            // With an average character of 7 pixels, a field 60 wide is capped at 40 characters
            // and gives 40 * 7 + 8 = 288; without a field, a title of 12 gives 12 * 7 + 8 = 92.
            col.Largura = chars * charW + 8;
        }
        out.push_back(std::move(col));
    };
    if (grid.ColumnCount() > 0) {
        int mostrada = 0;
        for (int i = 0; i < grid.ColumnCount(); ++i) {
            const qk::ui::TColumn& c = grid.Columns(i);
            // The counter advances on visible columns alone: visible, hidden, visible gives 0, -1,
            // 1.
            monta(c, c.Visible ? mostrada++ : -1);
        }
    } else {
        for (int i = 0; i < grid.ShownColumnCount(); ++i) monta(grid.ShownColumn(i), i);
    }
    return out;
}

std::vector<ColunaListagem> ColunasDaView(const qk::ui::TcxGridDBTableView& view)
{
    std::vector<const qk::ui::TcxGridDBColumn*> colunas;
    for (int i = 0; i < view.ColumnCount(); ++i) colunas.push_back(view.Columns(i));
    const auto* banded = dynamic_cast<const qk::ui::TcxGridDBBandedTableView*>(&view);
    // The stable sort keeps the view's order among columns of the same band.
    if (view.Banded())
        std::stable_sort(colunas.begin(), colunas.end(),
                         [](const auto* a, const auto* b) { return a->BandIndex() < b->BandIndex(); });
    // Without a Site widget, text is measured in the default font.
    const QFontMetrics fm = view.Site() ? view.Site()->fontMetrics() : QFontMetrics(QFont());
    std::vector<ColunaListagem> out;
    for (const qk::ui::TcxGridDBColumn* c : colunas) {
        ColunaListagem col;
        qk::db::TField* f = c->Field();
        col.Titulo = c->Caption();
        col.Campo = c->FieldName();
        col.Visivel = c->Visible();
        // The range test keeps BandVisible from being asked about a band that does not exist; such
        // a column keeps its own visibility.
        if (banded && c->BandIndex() >= 0 && c->BandIndex() < banded->BandCount() && !banded->BandVisible(c->BandIndex()))
            col.Visivel = false;
        col.AlinhamentoTitulo = AlinhamentoDe(c->HeaderAlignmentHorz());
        col.Alinhamento = AlinhamentoDe(c->Alignment());
        col.Tipo = f ? f->DataType() : qk::db::TFieldType::ftUnknown;
        int mostrada = -1;
        for (int j = 0; j < view.ShownColumnCount(); ++j)
            if (view.ShownColumn(j) == c) mostrada = j;
        // A shown column whose width on the screen is still 0 falls through to its set width, then
        // to the estimate.
        if (mostrada >= 0 && view.Site() && view.Site()->columnWidth(mostrada) > 0) {
            col.Largura = view.Site()->columnWidth(mostrada);
        } else if (c->Width() > 0) {
            col.Largura = c->Width();
        } else {
            const QString caption = QString::fromStdString(c->Caption());
            const int chars = f ? std::min(f->DisplayWidth(), 40) : 10;
            // The caption is measured in pixels here: 5 characters of 7 pixels make 35, a caption
            // of 50 pixels wins, and the width is 62.
            col.Largura = std::max(fm.averageCharWidth() * chars, fm.horizontalAdvance(caption)) + 12;
        }
        out.push_back(std::move(col));
    }
    return out;
}

std::unique_ptr<TRelatorioPadrao> MontaListagem(const std::string& titulo, qk::ui::TDBGrid* Grid,
                                                qk::ui::TcxGridDBTableView* cxGridTV,
                                                qk::ui::TcxGridDBBandedTableView* cxGridBandTV)
{
    std::unique_ptr<TRelatorioPadrao> rel;
    if (Grid) {
        auto l = std::make_unique<TF_Listagem>();
        // CriaRelatorio is called on the concrete class, before the pointer moves into the base
        // type.
        l->CriaRelatorio(*Grid);
        rel = std::move(l);
    } else if (cxGridTV) {
        auto l = std::make_unique<TF_Listagem5>();
        l->CriaRelatorio(*cxGridTV);
        rel = std::move(l);
    } else if (cxGridBandTV) {
        auto l = std::make_unique<TF_Listagem5>();
        l->CriaRelatorio(*cxGridBandTV);
        rel = std::move(l);
    } else {
        return nullptr;
    }
    rel->QRLabel1->SetCaption(QString::fromStdString(titulo));
    return rel;
}

void VisualizaListagem(const std::string& titulo, qk::ui::TDBGrid* Grid,
                     qk::ui::TcxGridDBTableView* cxGridTV, qk::ui::TcxGridDBBandedTableView* cxGridBandTV,
                     QWidget* parent)
{
    std::unique_ptr<TRelatorioPadrao> rel = MontaListagem(titulo, Grid, cxGridTV, cxGridBandTV);
    // The report is destroyed when this function returns, so Visualiza must be done with it by
    // then.
    if (rel) rel->Visualiza(parent);
}

} // namespace qk::framework
