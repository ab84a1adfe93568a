#pragma once
// The plain data-aware grid (TDBGrid): one row per record of the data
// source's dataset, one column per listed field (every visible field when no
// column is listed). The grid's current row follows the dataset's current
// record and moving in the grid moves the dataset. Read-only unless
// ReadOnly is switched off. The form bases step its columns with Enter
// through TDataGridColumns.
#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control_kinds.h"
#include "platform/ui/grid_data.h"

namespace qk::ui {

class TDBGrid;

struct TColumn {
    std::string FieldName;
    std::string Title;             // empty: the field's display label
    int Width = -1;                // pixels; -1: from the field's display width
    bool Visible = true;
    bool ReadOnly = false;
    Qt::Alignment TitleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class TDBGridModel;

class TDBGrid : public QTableView, public TDataGridColumns {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* source);

    // Columns. Call ColumnsChanged after changing a column's members.
    TColumn& AddColumn(const std::string& fieldName, const std::string& title = {}, int width = -1);
    int ColumnCount() const { return int(columns_.size()); }
    TColumn& Columns(int i) { return columns_.at(size_t(i)); }
    void ClearColumns();
    void ColumnsChanged();
    // The columns shown, in order: the listed visible ones, or one per visible field.
    int ShownColumnCount() const { return int(shown_.size()); }
    const TColumn& ShownColumn(int i) const { return shown_.at(size_t(i)); }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);

    // TDataGridColumns: the selected column among the shown ones.
    int SelectedIndex() const override;
    void SetSelectedIndex(int index) override;
    int FieldCount() const override;
    // The field of the selected column (null when it has none).
    db::TField* SelectedField() const;

    // What the grid shows, for code and tests that read it without pixels.
    int RowCount() const { return link_.RecordCount(); }
    int CurrentRow() const;
    std::string CellText(int row, int column) const;
    std::string TitleText(int column) const;
    // Moves to a row as a click does.
    void SelectRow(int row);

    // Events (run under the application's guard).
    std::function<void(TColumn& column)> OnTitleClick;
    std::function<void()> OnDblClick;
    std::function<void(int& key, Qt::KeyboardModifiers mods)> OnKeyDown;
    std::function<void()> OnCellClick;

    TGridDataLink& DataLink() { return link_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class TDBGridModel;
    void RebuildColumns();
    void FitColumns();
    void FollowDataSet();
    TGridDataLink link_;
    std::vector<TColumn> columns_;
    std::vector<TColumn> shown_;
    TDBGridModel* model_ = nullptr;
    bool readOnly_ = true;
    bool following_ = false;
    int selectedCol_ = 0;
};

} // namespace qk::ui
