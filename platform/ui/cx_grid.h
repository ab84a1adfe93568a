#pragma once
// The DevExpress-like grid: a grid control (TcxGrid) showing one data-aware
// table view (TcxGridDBTableView) or banded table view
// (TcxGridDBBandedTableView) over a data source. The view's data controller
// holds every record of the dataset and shows them through a client-side
// record filter and a client-side sort by one column; the focused record
// follows the dataset's current record and vice versa. A footer can show a
// summary per column (count, sum, …) formatted with a FormatFloat mask; a
// column can be a check box, bound to a field ("1"/"0") or kept by the view
// per record. The grid's own texts (the no-data text) come from the
// process-wide localizer when one is set and active.
//
// The inner control that takes the focus carries kCxGridSiteProperty, so the
// form bases leave Enter to it.
#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/variant.h"
#include "platform/ui/control_kinds.h"
#include "platform/ui/grid_data.h"

namespace qk::ui {

class TcxLocalizer;
class TcxGrid;
class TcxGridDBTableView;
class TcxGridModel;

// --- the grid controls' own texts ------------------------------------------
// The localizer that the grids read their texts from (the data module sets
// it when it loads the translation file); null for the built-in texts.
void SetGridLocalizer(const TcxLocalizer* localizer);
const TcxLocalizer* GridLocalizer();
// A grid text: the localizer's translation when it is active, else builtIn.
std::string cxGetResourceString(const std::string& name, const std::string& builtIn);
// "scxGridNoDataInfoText", built in "<No data to display>".
std::string GridNoDataText();

enum class TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };
enum class TcxDataSortOrder { soNone, soAscending, soDescending };

class TcxGridDBColumn {
public:
    TcxGridDBColumn(TcxGridDBTableView* view, std::string name);

    std::string Name;
    int Tag = 0;
    TcxGridDBTableView* GridView() const { return view_; }
    int Index() const;                               // position among the view's columns

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // DataBinding.FieldName; empty for a column that no field feeds.
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    db::TField* Field() const;
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    int Width() const { return width_; }             // -1: from the field
    void SetWidth(int width);
    Qt::Alignment HeaderAlignmentHorz() const { return headerAlignment_; }
    void SetHeaderAlignmentHorz(Qt::Alignment alignment);
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment);
    // Options.Editing: the cell can be changed (the view must allow editing
    // for text; a check box toggles whenever this is on).
    bool Editing() const { return editing_; }
    void SetEditing(bool editing) { editing_ = editing; }
    // Check box properties: the values meaning checked and unchecked.
    bool IsCheckBox() const { return checkBox_; }
    void SetCheckBox(const std::string& valueChecked = "1", const std::string& valueUnchecked = "0");
    const std::string& ValueChecked() const { return valueChecked_; }
    const std::string& ValueUnchecked() const { return valueUnchecked_; }
    // Position.BandIndex in a banded view.
    int BandIndex() const { return bandIndex_; }
    void SetBandIndex(int index);
    TcxDataSortOrder SortOrder() const { return sortOrder_; }
    void SetSortOrder(TcxDataSortOrder order);
    // The footer summary of the column.
    void SetFooterSummary(TcxSummaryKind kind, const std::string& format = {});
    TcxSummaryKind FooterKind() const { return footerKind_; }
    const std::string& FooterFormat() const { return footerFormat_; }

private:
    friend class TcxGridDBTableView;
    friend class TcxGridDataController;
    TcxGridDBTableView* view_;
    std::string caption_;
    std::string fieldName_;
    bool visible_ = true;
    int width_ = -1;
    Qt::Alignment headerAlignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment alignment_ = Qt::Alignment();
    bool editing_ = false;
    bool checkBox_ = false;
    std::string valueChecked_ = "1";
    std::string valueUnchecked_ = "0";
    int bandIndex_ = 0;
    TcxDataSortOrder sortOrder_ = TcxDataSortOrder::soNone;
    TcxSummaryKind footerKind_ = TcxSummaryKind::skNone;
    std::string footerFormat_;
};
using TcxGridDBBandedColumn = TcxGridDBColumn;
using TcxGridColumn = TcxGridDBColumn;

// The records of a view and their order on screen.
class TcxGridDataController {
public:
    explicit TcxGridDataController(TcxGridDBTableView* view) : view_(view) {}

    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* source);

    int RecordCount() const { return link_.RecordCount(); }          // every record read
    int FilteredRecordCount() const { return int(order_.size()); }  // the rows shown
    int RowCount() const { return int(order_.size()); }
    int RowToRecord(int row) const;
    int RecordToRow(int record) const;                               // -1 when filtered out

    // The focused record is the dataset's current record.
    int FocusedRecordIndex() const { return link_.CurrentRecord(); }
    void SetFocusedRecordIndex(int record);
    int FocusedRowIndex() const { return RecordToRow(FocusedRecordIndex()); }
    void SetFocusedRowIndex(int row) { SetFocusedRecordIndex(RowToRecord(row)); }

    // Values of a record by column index (a check box column gives its mark
    // as the checked/unchecked value when unbound).
    Variant Values(int record, int column) const;
    std::string DisplayTexts(int record, int column) const;
    // Value of a record's field by name.
    Variant FieldValue(int record, const std::string& fieldName) const;

    // Client-side record filter: a record is shown when Filter (if set) and
    // OnFilterRecord (if set) accept it, while the filter is active.
    std::function<bool(int record)> Filter;
    std::function<void(int record, bool& accept)> OnFilterRecord;
    bool FilterActive() const { return filterActive_; }
    void SetFilterActive(bool active);
    // Applies the filter and the sort again (after Filter changed).
    void Refilter();

    std::function<void()> OnSortingChanged;
    void ClearSorting();
    // Sorts by one column (soNone: the dataset's order).
    void SortBy(int column, TcxDataSortOrder order);

    TGridDataLink& DataLink() { return link_; }

private:
    friend class TcxGridDBTableView;
    friend class TcxGridModel;
    void Rebuild();
    TcxGridDBTableView* view_;
    TGridDataLink link_;
    std::vector<int> order_;        // row → record
    std::vector<int> rowOf_;        // record → row or -1
    std::map<const TcxGridDBColumn*, std::vector<char>> marks_;   // unbound check marks by record
    bool filterActive_ = true;
};

// What a cell-drawing handler receives and may change.
struct TcxCustomDrawCellInfo {
    int RecordIndex = -1;
    int RowIndex = -1;
    TcxGridDBColumn* Column = nullptr;
    bool Selected = false;          // the row is selected (the focused row in single selection)
    bool Focused = false;           // the row is the focused one
    std::string Text;
    QColor Color;                   // background (Canvas.Brush.Color)
    QColor TextColor;               // Canvas.Font.Color
};

// The view's controller: scrolling and focus as the user sees them.
class TcxGridTableController {
public:
    explicit TcxGridTableController(TcxGridDBTableView* view) : view_(view) {}
    int TopRecordIndex() const;           // first row shown (row index), -1 when none
    void SetTopRecordIndex(int row);
    int FocusedRecordIndex() const;
    void SetFocusedRecordIndex(int record);
    int FocusedRowIndex() const;
    void SetFocusedRowIndex(int row);
    int VisibleRowCount() const;          // rows that fit wholly in the view (ViewInfo.VisibleRecordCount)
    int SelectedRecordCount() const;
    std::vector<int> SelectedRecords() const;
    void SelectAll();
    void ClearSelection();

private:
    TcxGridDBTableView* view_;
};

class TcxGridDBTableView : public QObject {
    Q_OBJECT
public:
    TcxGridDBTableView(TcxGrid* grid, bool banded);
    ~TcxGridDBTableView() override;

    std::string Name;
    TcxGrid* Grid() const { return grid_; }
    QTableView* Site() const;
    bool Banded() const { return banded_; }

    TcxGridDataController& DataController() { return data_; }
    const TcxGridDataController& DataController() const { return data_; }
    TcxGridTableController& Controller() { return controller_; }
    const TcxGridTableController& Controller() const { return controller_; }

    // Columns.
    TcxGridDBColumn* CreateColumn(const std::string& name = {});
    TcxGridDBColumn* AddColumn(const std::string& caption, const std::string& fieldName, int width = -1);
    int ColumnCount() const { return int(columns_.size()); }
    TcxGridDBColumn* Columns(int i) const { return columns_.at(size_t(i)).get(); }
    TcxGridDBColumn* ColumnByFieldName(const std::string& fieldName) const;
    void ClearColumns();
    // One column per field of the open dataset (DataController.CreateAllItems).
    void CreateAllItems();
    // The columns shown, in screen order (hidden ones left out; band by band in a banded view).
    int ShownColumnCount() const { return int(shown_.size()); }
    TcxGridDBColumn* ShownColumn(int i) const { return shown_.at(size_t(i)); }

    // Options.
    void SetFooter(bool on);                // OptionsView.Footer
    bool Footer() const { return footer_; }
    void SetColumnAutoWidth(bool on);       // OptionsView.ColumnAutoWidth
    bool ColumnAutoWidth() const { return autoWidth_; }
    void ApplyBestFit();                    // columns sized to their content
    void SetEditing(bool on) { editing_ = on; }   // OptionsData.Editing
    bool Editing() const { return editing_; }
    void SetMultiSelect(bool on);           // OptionsSelection.MultiSelect
    bool MultiSelect() const { return multiSelect_; }
    // Header click sorts the rows (OptionsCustomize.ColumnSorting).
    bool ColumnSorting = true;

    // What the view shows, read without pixels.
    int RowCount() const { return data_.RowCount(); }
    std::string CellText(int row, int shownColumn) const;
    std::string HeaderText(int shownColumn) const;
    bool Checked(int record, const TcxGridDBColumn* column) const;
    // Toggles a check box cell as a click does.
    void ToggleCheck(int record, TcxGridDBColumn* column);
    void SetChecked(int record, TcxGridDBColumn* column, bool checked);
    // Footer summary of a column: its value and its text.
    Variant FooterSummaryValue(const TcxGridDBColumn* column) const;
    std::string FooterSummaryText(const TcxGridDBColumn* column) const;
    // Runs the cell-drawing handler for a cell and returns what it decided.
    TcxCustomDrawCellInfo CellDrawInfo(int row, int shownColumn) const;
    // A header click as the user makes it (event, then sort toggling).
    void ClickHeader(TcxGridDBColumn* column);
    std::string NoDataText() const { return GridNoDataText(); }

    // Events (run under the application's guard).
    std::function<void()> OnDblClick;
    std::function<void(int& key, Qt::KeyboardModifiers mods)> OnKeyDown;
    std::function<void(TcxCustomDrawCellInfo& info)> OnCustomDrawCell;
    std::function<void()> OnTopRecordIndexChanged;
    std::function<void(TcxGridDBColumn& column)> OnColumnHeaderClick;
    std::function<void(int previousRecord, int record)> OnFocusedRecordChanged;
    std::function<void()> OnCellClick;

    // Applies the column settings to the screen (the setters call it).
    void LayoutChanged();

protected:
    // Bands (banded views only).
    struct Band {
        std::string Caption;
        bool Visible = true;
    };
    std::vector<Band> bands_;

private:
    friend class TcxGridDataController;
    friend class TcxGridTableController;
    friend class TcxGridModel;
    friend class TcxGrid;
    friend class TcxGridDBBandedTableView;
    friend class TcxGridDBColumn;
    void RecordsChanged();
    void ValuesChanged();
    void FollowDataSet();
    void SiteCurrentChanged(int row, int previousRow);
    void CheckTopRecord();
    void ApplyWidths();
    int DefaultWidth(const TcxGridDBColumn* c) const;

    TcxGrid* grid_;
    bool banded_;
    TcxGridDataController data_;
    TcxGridTableController controller_;
    std::vector<std::unique_ptr<TcxGridDBColumn>> columns_;
    std::vector<TcxGridDBColumn*> shown_;
    TcxGridModel* model_ = nullptr;
    bool footer_ = false;
    bool autoWidth_ = false;
    bool editing_ = false;
    bool multiSelect_ = false;
    bool following_ = false;
    bool inTopEvent_ = false;
    int lastTop_ = -1;
    int lastFocused_ = -1;
};

class TcxGridDBBandedTableView : public TcxGridDBTableView {
    Q_OBJECT
public:
    explicit TcxGridDBBandedTableView(TcxGrid* grid) : TcxGridDBTableView(grid, true) {}
    // Adds a band; returns its index.
    int AddBand(const std::string& caption);
    int BandCount() const { return int(bands_.size()); }
    std::string BandCaption(int band) const { return bands_.at(size_t(band)).Caption; }
    void SetBandCaption(int band, const std::string& caption);
    void SetBandVisible(int band, bool visible);
    bool BandVisible(int band) const { return bands_.at(size_t(band)).Visible; }
    // The shown columns of a band: first shown column and how many.
    std::pair<int, int> BandSpan(int band) const;
};

// The grid control: the view's inner table and, around it, the band
// captions and the footer.
class TcxGrid : public QWidget {
    Q_OBJECT
public:
    explicit TcxGrid(QWidget* parent = nullptr);
    ~TcxGrid() override;

    TcxGridDBTableView* CreateTableView();
    TcxGridDBBandedTableView* CreateBandedTableView();
    TcxGridDBTableView* ActiveView() const { return view_.get(); }
    QTableView* Site() const;
    QWidget* FooterPanel() const;
    QWidget* BandPanel() const;

private:
    friend class TcxGridDBTableView;
    friend class TcxGridDBBandedTableView;
    class SiteView;
    class Strip;
    SiteView* site_ = nullptr;
    Strip* bandStrip_ = nullptr;
    Strip* footerStrip_ = nullptr;
    std::unique_ptr<TcxGridDBTableView> view_;
};

} // namespace qk::ui
