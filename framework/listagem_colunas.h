#pragma once
// From a grid to a listing: the plain description of a grid's columns and
// the listing print of the list forms.
#include <memory>
#include <string>
#include <vector>

#include <Qt>

#include "framework/listagem.h"

class QWidget;

namespace qk::ui {
class TDBGrid;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
}

namespace qk::framework {

qk::report::Alignment AlinhamentoDe(Qt::Alignment a);

// Every column of a data-aware grid in the grid's order (its listed columns,
// or one per visible field when none is listed): title (the field's display
// label when the column has none), field, width on the screen (for a hidden
// column the width it would have), visibility, alignments and field type.
std::vector<ColunaListagem> ColunasDoGrid(qk::ui::TDBGrid& grid);
// Every column of a table view in the view's order (a banded view: band by
// band); a column of a hidden band counts as hidden.
std::vector<ColunaListagem> ColunasDaView(const qk::ui::TcxGridDBTableView& view);

// The dataset of the grid's data source or of the view's data controller.
qk::db::TDataSet* DataSetDoGrid(const qk::ui::TDBGrid& grid);
qk::db::TDataSet* DataSetDaView(const qk::ui::TcxGridDBTableView& view);

// The listing a list form prints: TF_Listagem over Grid when it is set,
// else TF_Listagem5 over cxGridTV, else over cxGridBandTV, titled `titulo`
// (the list form gives "Listagem " + its caption). Null when none of the
// three is set.
std::unique_ptr<TRelatorioPadrao> MontaListagem(const std::string& titulo, qk::ui::TDBGrid* Grid,
                                                qk::ui::TcxGridDBTableView* cxGridTV,
                                                qk::ui::TcxGridDBBandedTableView* cxGridBandTV);
// Builds that listing, shows it in the preview and frees it when the
// preview closes.
void VisualizaListagem(const std::string& titulo, qk::ui::TDBGrid* Grid,
                     qk::ui::TcxGridDBTableView* cxGridTV, qk::ui::TcxGridDBBandedTableView* cxGridBandTV,
                     QWidget* parent = nullptr);

} // namespace qk::framework
