/*
 * Shows a dataset as a table and keeps the view's current row and the dataset's current record in
 * step, in both directions. A table model answers the view from the data link and from shown_, a
 * list of column copies that RebuildColumns refills from the listed columns or the dataset's
 * fields. Link notifications reach the view through callbacks set in the constructor, while user
 * moves reach the dataset through currentChanged. The following_ flag marks moves made by the grid
 * itself, so they are not sent back as record moves. The model indexes shown_ by the view's column
 * numbers, so a change to shown_ must be followed by a model reset.
 */
#include "platform/ui/db_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include "platform/db/fields.h"
#include "platform/ui/db_controls.h"

namespace qk::ui {

class TDBGridModel : public TGridTableModel {
public:
    explicit TDBGridModel(TDBGrid* grid) : TGridTableModel(grid), grid_(grid) {}

    // The table is flat: a valid parent is a cell, and cells have no child rows or columns.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : grid_->link_.RecordCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(grid_->shown_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const TColumn& c = grid_->shown_[size_t(index.column())];
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            db::TField* f = grid_->link_.FindField(c.FieldName);
            if (!f) return {};
            // Text() takes no row, so it can serve only the dataset's current record. An edit
            // value asked for another row falls through to that row's display text.
            if (role == Qt::EditRole && index.row() == grid_->link_.CurrentRecord()) return QString::fromStdString(f->Text());
            return QString::fromStdString(grid_->link_.DisplayText(index.row(), *f));
        }
        if (role == Qt::TextAlignmentRole) return int(c.Alignment);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= int(grid_->shown_.size())) return {};
        if (role == Qt::DisplayRole) return QString::fromStdString(grid_->TitleText(section));
        if (role == Qt::TextAlignmentRole) return int(grid_->shown_[size_t(section)].TitleAlignment);
        return {};
    }
    // A cell is editable only when the grid, its column and its field all allow it. A column whose
    // name finds no field can still be selected.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.isValid() && !grid_->readOnly_ && !grid_->shown_[size_t(index.column())].ReadOnly) {
            db::TField* field = grid_->link_.FindField(grid_->shown_[size_t(index.column())].FieldName);
            if (field && !field->ReadOnly) f |= Qt::ItemIsEditable;
        }
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !index.isValid()) return false;
        bool ok = false;
        // The edit is written through the field, which has no row argument, so the dataset must
        // first move to the edited row. ok stays false unless EditText is reached and reports
        // success.
        GuardFor(grid_, [&] {
            grid_->link_.GoToRecord(index.row());
            ok = EditText(grid_->link_, grid_->link_.FindField(grid_->shown_[size_t(index.column())].FieldName), value);
        });
        return ok;
    }
private:
    TDBGrid* grid_;
};

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
    model_ = new TDBGridModel(this);
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Matches the initial readOnly_ = true; SetReadOnly changes the flag and the triggers
    // together.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    link_.OnLayoutChanged = [this] { RebuildColumns(); };
    link_.OnRecordsChanged = [this] {
        model_->Reset();
        FitColumns();
    };
    link_.OnValuesChanged = [this] { model_->Values(); viewport()->update(); };
    link_.OnCurrentChanged = [this] { FollowDataSet(); };
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section < 0 || section >= int(shown_.size()) || !OnTitleClick) return;
        // The handler gets the listed column when there is one.
        TColumn* col = nullptr;
        // A listed column is passed by reference, so what the handler changes stays in columns_
        // and shows after ColumnsChanged. With automatic columns nothing is found here, and the
        // handler gets a temporary copy whose changes are dropped.
        for (auto& c : columns_)
            if (c.FieldName == shown_[size_t(section)].FieldName) col = &c;
        TColumn copy = shown_[size_t(section)];
        GuardFor(this, [&] { OnTitleClick(col ? *col : copy); });
    });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex&) { GuardFor(this, OnCellClick); });
}

// link_ is declared before columns_ and shown_, so it is destroyed after them. Clearing the
// callbacks first keeps a late notification from running code that uses members already gone.
TDBGrid::~TDBGrid() {
    link_.OnLayoutChanged = nullptr;
    link_.OnRecordsChanged = nullptr;
    link_.OnValuesChanged = nullptr;
    link_.OnCurrentChanged = nullptr;
}

void TDBGrid::SetDataSource(db::TDataSource* source) {
    link_.SetDataSource(source);
    link_.Refresh();
}

// The returned reference points into columns_, so another AddColumn or ClearColumns may invalidate
// it. shown_ already holds a copy by then, which is why later changes through the reference need
// ColumnsChanged.
TColumn& TDBGrid::AddColumn(const std::string& fieldName, const std::string& title, int width) {
    TColumn c;
    c.FieldName = fieldName;
    c.Title = title;
    c.Width = width;
    columns_.push_back(c);
    RebuildColumns();
    return columns_.back();
}

void TDBGrid::ClearColumns() {
    columns_.clear();
    RebuildColumns();
}

void TDBGrid::ColumnsChanged() { RebuildColumns(); }

void TDBGrid::SetReadOnly(bool value) {
    readOnly_ = value;
    setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                          : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
}

void TDBGrid::RebuildColumns() {
    // Must be read before shown_ is emptied, because SelectedIndex returns -1 without shown
    // columns.
    const int sel = SelectedIndex();
    model_->Reset();
    shown_.clear();
    // Listed columns win even when all of them are hidden: the grid is then empty and does not
    // fall back to the dataset's fields. With no listed columns and an inactive link, shown_ also
    // stays empty.
    if (!columns_.empty()) {
        for (const auto& c : columns_)
            if (c.Visible) shown_.push_back(c);
    } else if (link_.Active()) {
        db::TDataSet* ds = link_.DataSet();
        for (int i = 0; i < ds->FieldCount(); ++i) {
            const db::TField& f = ds->Fields(i);
            if (!f.Visible) continue;
            TColumn c;
            c.FieldName = f.FieldName();
            // Every field type except these four is right-aligned; these keep the left alignment
            // TColumn starts with.
            if (f.DataType() != db::TFieldType::ftString && f.DataType() != db::TFieldType::ftMemo &&
                f.DataType() != db::TFieldType::ftDate && f.DataType() != db::TFieldType::ftDateTime)
                c.Alignment = Qt::AlignRight | Qt::AlignVCenter;
            shown_.push_back(c);
        }
    }
    model_->Reset();
    FitColumns();
    FollowDataSet();
    // FollowDataSet may have put the selection on column 0, so it is restored last. With column 4
    // selected and only 3 columns left, FollowDataSet picks 0 and this line then picks min(4, 2) =
    // 2. If no columns are left the index is -1 and SetSelectedIndex ignores it.
    if (sel >= 0) SetSelectedIndex(std::min(sel, int(shown_.size()) - 1));
}

void TDBGrid::FitColumns() {
    // A column without a width of its own is as wide as its title and the
    // longest text of the rows it holds (the first kRowsMeasured), up to a
    // limit; never narrower than the field's display width.
    constexpr int kRowsMeasured = 200;
    constexpr int kMaxWidth = 480;
    const QFontMetrics fm = fontMetrics();
    const QFontMetrics titleFm = horizontalHeader()->fontMetrics();
    const int pad = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    const int rows = std::min(link_.RecordCount(), kRowsMeasured);
    for (int i = 0; i < int(shown_.size()); ++i) {
        const TColumn& c = shown_[size_t(i)];
        // A width of 0 or more is used as given, without the kMaxWidth limit; only negative widths
        // are measured.
        if (c.Width >= 0) {
            setColumnWidth(i, c.Width);
            continue;
        }
        db::TField* f = link_.FindField(c.FieldName);
        int w = titleFm.horizontalAdvance(QString::fromStdString(TitleText(i))) + pad + 8;
        if (f) {
            // The display width counts for at most 40 characters. With a field width of 60, an
            // average character of 7 pixels and a pad of 12, the minimum is 40 * 7 + 12 = 292
            // pixels, not 432.
            w = std::max(w, std::min(f->DisplayWidth(), 40) * fm.averageCharWidth() + pad);
            for (int r = 0; r < rows; ++r)
                w = std::max(w, fm.horizontalAdvance(QString::fromStdString(link_.DisplayText(r, *f))) + pad);
        }
        setColumnWidth(i, std::min(w, kMaxWidth));
    }
}

// Falls back from the column's own title to the field's label, then to the field name, so a
// heading remains even when no field is found. FitColumns measures this same text.
std::string TDBGrid::TitleText(int column) const {
    if (column < 0 || column >= int(shown_.size())) return {};
    const TColumn& c = shown_[size_t(column)];
    if (!c.Title.empty()) return c.Title;
    if (db::TField* f = link_.FindField(c.FieldName)) return f->DisplayLabel();
    return c.FieldName;
}

std::string TDBGrid::CellText(int row, int column) const {
    if (column < 0 || column >= int(shown_.size())) return {};
    db::TField* f = link_.FindField(shown_[size_t(column)].FieldName);
    return f ? link_.DisplayText(row, *f) : std::string();
}

int TDBGrid::CurrentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

// Moves the view to the dataset's record. following_ is up meanwhile, so currentChanged notes the
// column but does not call GoToRecord.
void TDBGrid::FollowDataSet() {
    following_ = true;
    const int row = link_.CurrentRecord();
    int col = selectedCol_;
    if (col >= int(shown_.size())) col = 0;
    if (row >= 0 && !shown_.empty()) {
        const QModelIndex idx = model_->index(row, col);
        setCurrentIndex(idx);
        scrollTo(idx);
    } else {
        // With no current record or no columns, the view has no current cell. currentChanged
        // ignores the invalid index, so selectedCol_ survives for the next record.
        selectionModel()->clearCurrentIndex();
    }
    following_ = false;
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid()) selectedCol_ = current.column();
    if (following_ || !current.isValid()) return;
    // A sideways step within a row only updates selectedCol_; the dataset is not asked to move.
    if (previous.isValid() && current.row() == previous.row()) return;
    GuardFor(this, [&] { link_.GoToRecord(current.row()); });
    // A refused move (a failed post) leaves the grid on the dataset's record.
    if (link_.CurrentRecord() != current.row()) FollowDataSet();
}

// Leaves following_ down on purpose: currentChanged then treats this as a user move and takes the
// dataset along, including the way back if the move is refused.
void TDBGrid::SelectRow(int row) {
    if (row < 0 || row >= link_.RecordCount()) return;
    setCurrentIndex(model_->index(row, std::max(0, std::min(selectedCol_, int(shown_.size()) - 1))));
}

int TDBGrid::SelectedIndex() const {
    if (shown_.empty()) return -1;
    return std::min(selectedCol_, int(shown_.size()) - 1);
}

void TDBGrid::SetSelectedIndex(int index) {
    if (index < 0 || index >= int(shown_.size())) return;
    selectedCol_ = index;
    const int row = currentIndex().isValid() ? currentIndex().row() : link_.CurrentRecord();
    if (row >= 0) {
        // Only the column is meant to change. Without the flag, a view that had no current cell
        // would pass an invalid previous index to currentChanged and trigger a record move.
        following_ = true;
        setCurrentIndex(model_->index(row, index));
        following_ = false;
    }
}

db::TField* TDBGrid::SelectedField() const {
    const int i = SelectedIndex();
    return i < 0 ? nullptr : link_.FindField(shown_[size_t(i)].FieldName);
}

// Columns without a field name are not counted, so the result can be lower than ShownColumnCount.
int TDBGrid::FieldCount() const {
    int n = 0;
    for (const auto& c : shown_)
        if (!c.FieldName.empty()) ++n;
    return n;
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown) {
        int key = event->key();
        // The handler takes key by reference and swallows the keystroke by setting it to 0. Any
        // other new value has no effect, since the base class reads the unchanged event.
        GuardFor(this, [&] { OnKeyDown(key, event->modifiers()); });
        if (key == 0) return;
    }
    QTableView::keyPressEvent(event);
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    GuardFor(this, OnDblClick);
}

} // namespace qk::ui
