#pragma once
// TF_Listagem5: the listing of a grid's columns on TF_Relatorio_Default5 (one
// page even for an empty dataset). Which columns it takes and how it aligns
// them depends on where they come from:
//
//   data-aware grid       every column, visible or not; right-justified for
//                         whole and decimal numbers, left for the rest
//   table view            every column, visible or not; right-justified for
//                         text, numbers and date-times, left for the rest
//   banded table view     the visible columns, aligned as the table view's
//
// The header and the text of a column take the same alignment.
#include <vector>

#include "framework/listagem.h"
#include "framework/relatorio_padrao.h"

namespace qk::ui {
class TDBGrid;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
}

namespace qk::framework {

enum class OrigemColunas { Grid, TableView, BandedTableView };

// The alignment TF_Listagem5 gives a column of a field type.
qk::report::Alignment AlinhamentoListagem5(OrigemColunas origem, qk::db::TFieldType tipo);

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    TF_Listagem5();

    qk::report::ReportBand* DetailBand1 = nullptr;         // white, Arial 9 pt
    qk::report::ReportBand* ColumnHeaderBand1 = nullptr;   // silver

    void CriaRelatorio(qk::ui::TDBGrid& Grid);
    void CriaRelatorio(qk::ui::TcxGridDBTableView& cxGridTV);          // a banded view goes as banded
    void CriaRelatorio(qk::ui::TcxGridDBBandedTableView& cxGridBDTV);
    // The same from a plain description of the columns.
    void CriaRelatorio(qk::db::TDataSet* dataSet, const std::vector<ColunaListagem>& colunas, OrigemColunas origem);

    std::vector<qk::report::ReportLabel*> TitulosColunas() const;
};

} // namespace qk::framework
