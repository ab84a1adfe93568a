/*
 * Shows a dataset in a QTableView through three layers: a data controller that maps grid rows to
 * dataset records, a view that holds the columns and events, and a Qt model and delegate that ask
 * the view for every cell. Rows are what remains after filter and sort; records are dataset
 * positions, and the two must not be mixed. Changes from the data link rebuild the row map first,
 * then reset the model, then move the table's cursor. Focus belongs to the dataset: a cursor move
 * by the user is sent there, and a move of the dataset is copied back to the table.
 */
#include "platform/ui/cx_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <exception>

#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/translation.h"

namespace qk::ui {

// ---------------------------------------------------------------- texts

namespace {
// The pointer is borrowed, not owned, so a localizer must stay alive as long as it is set here.
std::atomic<const TcxLocalizer*> gLocalizer{nullptr};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Decides only the default alignment: these types go to the right, others and columns without a
// field to the left.
bool NumericField(const db::TField* f) {
    if (!f) return false;
    switch (f->DataType()) {
    case db::TFieldType::ftSmallint:
    case db::TFieldType::ftInteger:
    case db::TFieldType::ftFloat:
    case db::TFieldType::ftBCD:
        return true;
    default:
        return false;
    }
}
} // namespace

void SetGridLocalizer(const TcxLocalizer* localizer) { gLocalizer = localizer; }
const TcxLocalizer* GridLocalizer() { return gLocalizer; }

std::string cxGetResourceString(const std::string& name, const std::string& builtIn) {
    // Read once, so the test and the call use the same localizer even if another one is set in
    // between.
    const TcxLocalizer* l = gLocalizer;
    if (l && l->Active()) return l->Translate(name, builtIn);
    return builtIn;
}

std::string GridNoDataText() { return cxGetResourceString("scxGridNoDataInfoText", "<No data to display>"); }

// ---------------------------------------------------------------- columns

TcxGridDBColumn::TcxGridDBColumn(TcxGridDBTableView* view, std::string name) : Name(std::move(name)), view_(view) {}

// The position among all columns, hidden ones included, which is what Values and SortBy expect. It
// differs from the table's section number as soon as a column before it is hidden or bands reorder
// the columns.
int TcxGridDBColumn::Index() const {
    for (int i = 0; i < view_->ColumnCount(); ++i)
        if (view_->Columns(i) == this) return i;
    return -1;
}

void TcxGridDBColumn::SetCaption(const std::string& caption) {
    caption_ = caption;
    // A full layout pass is needed because the caption takes part in the column's default width.
    view_->LayoutChanged();
}

void TcxGridDBColumn::SetFieldName(const std::string& name) {
    fieldName_ = name;
    view_->LayoutChanged();
}

// Looked up by name at each call, so the column holds no field pointer that could go stale. The
// result is null when no field matches.
db::TField* TcxGridDBColumn::Field() const { return view_->DataController().DataLink().FindField(fieldName_); }

void TcxGridDBColumn::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    view_->LayoutChanged();
}

void TcxGridDBColumn::SetWidth(int width) {
    // Zero or less means the default width computed from field and caption; see ApplyWidths.
    width_ = width;
    view_->ApplyWidths();
}

void TcxGridDBColumn::SetHeaderAlignmentHorz(Qt::Alignment alignment) {
    headerAlignment_ = alignment;
    view_->LayoutChanged();
}

void TcxGridDBColumn::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    // Alignment changes neither the shown columns nor the widths, so a repaint of the values is
    // enough.
    view_->ValuesChanged();
}

void TcxGridDBColumn::SetCheckBox(const std::string& valueChecked, const std::string& valueUnchecked) {
    checkBox_ = true;
    valueChecked_ = valueChecked;
    valueUnchecked_ = valueUnchecked;
    // The layout pass also creates the mark list of a check box column that has no field name, so
    // the check box flag must be set before it.
    view_->LayoutChanged();
}

void TcxGridDBColumn::SetBandIndex(int index) {
    bandIndex_ = index;
    view_->LayoutChanged();
}

void TcxGridDBColumn::SetSortOrder(TcxDataSortOrder order) {
    // Goes through the controller, because setting one column's order must clear that of the
    // others and rebuild the row map.
    view_->DataController().SortBy(Index(), order);
}

void TcxGridDBColumn::SetFooterSummary(TcxSummaryKind kind, const std::string& format) {
    footerKind_ = kind;
    footerFormat_ = format;
    view_->ValuesChanged();
}

// ---------------------------------------------------------------- data controller

void TcxGridDataController::SetDataSource(db::TDataSource* source) {
    link_.SetDataSource(source);
    link_.Refresh();
}

// Suppose five records of which the filter accepts 1, 3 and 4, unsorted: order_ is {1, 3, 4} and
// rowOf_ is {-1, 0, -1, 1, 2}. Row 1 is then record 3, record 3 is row 1, and record 0 has no row.
// Anything out of range gives -1.
int TcxGridDataController::RowToRecord(int row) const {
    return row >= 0 && row < int(order_.size()) ? order_[size_t(row)] : -1;
}

int TcxGridDataController::RecordToRow(int record) const {
    return record >= 0 && record < int(rowOf_.size()) ? rowOf_[size_t(record)] : -1;
}

void TcxGridDataController::SetFocusedRecordIndex(int record) {
    // An index out of range is ignored, so the -1 that RowToRecord returns for a missing row moves
    // nothing.
    if (record < 0 || record >= RecordCount()) return;
    link_.GoToRecord(record);
}

Variant TcxGridDataController::FieldValue(int record, const std::string& fieldName) const {
    db::TField* f = link_.FindField(fieldName);
    return f ? link_.Value(record, *f) : Variant();
}

Variant TcxGridDataController::Values(int record, int column) const {
    if (column < 0 || column >= view_->ColumnCount()) return Variant();
    const TcxGridDBColumn* c = view_->Columns(column);
    // A check box column without a field name keeps its marks in the grid, not in the dataset.
    // They are translated to the column's checked and unchecked values here, so sorting treats
    // them like field values.
    if (c->IsCheckBox() && c->FieldName().empty()) {
        auto it = marks_.find(c);
        // A column without a mark list, or a record beyond its end, counts as unchecked.
        const bool on = it != marks_.end() && record >= 0 && record < int(it->second.size()) && it->second[size_t(record)];
        return Variant(on ? c->ValueChecked() : c->ValueUnchecked());
    }
    return FieldValue(record, c->FieldName());
}

std::string TcxGridDataController::DisplayTexts(int record, int column) const {
    if (column < 0 || column >= view_->ColumnCount()) return std::string();
    const TcxGridDBColumn* c = view_->Columns(column);
    if (c->IsCheckBox() && c->FieldName().empty()) return Values(record, column).AsString();
    db::TField* f = link_.FindField(c->FieldName());
    return f ? link_.DisplayText(record, *f) : std::string();
}

void TcxGridDataController::SetFilterActive(bool active) {
    filterActive_ = active;
    Refilter();
}

void TcxGridDataController::Refilter() {
    // The row map must be new before the view resets its model, since the model translates rows
    // through it.
    Rebuild();
    view_->RecordsChanged();
}

// Column -1 fails the range test in SortBy, so the call only clears the orders and restores record
// order.
void TcxGridDataController::ClearSorting() { SortBy(-1, TcxDataSortOrder::soNone); }

void TcxGridDataController::SortBy(int column, TcxDataSortOrder order) {
    // At most one column carries a sort order after this. Rebuild relies on it when it looks for
    // the sorted column.
    for (int i = 0; i < view_->ColumnCount(); ++i) view_->Columns(i)->sortOrder_ = TcxDataSortOrder::soNone;
    if (column >= 0 && column < view_->ColumnCount()) view_->Columns(column)->sortOrder_ = order;
    Rebuild();
    view_->RecordsChanged();
}

// Builds order_ (row to record) in three steps: filter, sort, then the inverse map rowOf_. It
// touches neither model nor table, so callers follow it with RecordsChanged or their own model
// reset.
void TcxGridDataController::Rebuild() {
    const int n = RecordCount();
    // Marks are kept by record index. When the number of records changes, an index may stand for
    // another record, so the marks are all cleared; with the same number they stay.
    for (auto& [col, marks] : marks_)
        if (int(marks.size()) != n) marks.assign(size_t(n), 0);
    order_.clear();
    std::exception_ptr error;
    for (int r = 0; r < n; ++r) {
        bool accept = true;
        if (filterActive_) {
            try {
                if (Filter) accept = Filter(r);
                // Runs after Filter and is handed its verdict, so both can be set together.
                if (OnFilterRecord) OnFilterRecord(r, accept);
            } catch (...) {
                // A record whose filter fails stays visible. Only the first error is kept, so a
                // filter that fails on 100 records gives one report, not 100.
                if (!error) error = std::current_exception();
                accept = true;
            }
        }
        if (accept) order_.push_back(r);
    }
    const TcxGridDBColumn* sorted = nullptr;
    for (int i = 0; i < view_->ColumnCount(); ++i)
        if (view_->Columns(i)->SortOrder() != TcxDataSortOrder::soNone) sorted = view_->Columns(i);
    if (sorted) {
        const int ci = sorted->Index();
        const bool desc = sorted->SortOrder() == TcxDataSortOrder::soDescending;
        // Keys are read once, before the sort, so the comparisons never go back to the dataset.
        // The list is indexed by record number and therefore has n entries; those of filtered-out
        // records stay empty and are not read.
        std::vector<Variant> keys(static_cast<size_t>(n));
        for (int r : order_) keys[size_t(r)] = Values(r, ci);
        // Equal keys keep record order in both directions, because descending swaps the comparison
        // instead of reversing the result. With keys 5, 3, 5 for records 0, 1, 2, ascending gives
        // 1, 0, 2 and descending gives 0, 2, 1.
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            const int c = CompareValues(keys[size_t(a)], keys[size_t(b)]);
            return desc ? c > 0 : c < 0;
        });
    }
    rowOf_.assign(size_t(n), -1);
    for (size_t i = 0; i < order_.size(); ++i) rowOf_[size_t(order_[i])] = int(i);
    // Reported last, when both maps are complete, so a handler that looks at the grid finds it
    // consistent.
    if (error) GuardFor(view_->Site(), [&] { std::rethrow_exception(error); });
}

// ---------------------------------------------------------------- model and delegate

class TcxGridModel : public TGridTableModel {
public:
    explicit TcxGridModel(TcxGridDBTableView* view) : TGridTableModel(view), view_(view) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : view_->RowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : view_->ShownColumnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        TcxGridDBColumn* c = view_->ShownColumn(index.column());
        const int record = view_->data_.RowToRecord(index.row());
        switch (role) {
        case Qt::DisplayRole:
            // The cell's only content is its box, delivered under CheckStateRole, so there is no
            // text to draw beside it.
            if (c->IsCheckBox()) return {};
            return Q(view_->CellText(index.row(), index.column()));
        case Qt::EditRole: {
            db::TField* f = c->Field();
            // A field reads the dataset's current record, so its edit text is right only for the
            // focused one. Other rows fall back to the displayed text.
            return f && record == view_->data_.FocusedRecordIndex() ? Q(f->Text()) : Q(view_->CellText(index.row(), index.column()));
        }
        case Qt::CheckStateRole:
            if (!c->IsCheckBox()) return {};
            return view_->Checked(record, c) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole: {
            // The column's own alignment wins, then centre for check boxes, then right for numeric
            // fields and left for the rest.
            if (c->Alignment() != Qt::Alignment()) return int(c->Alignment());
            if (c->IsCheckBox()) return int(Qt::AlignCenter);
            return int(NumericField(c->Field()) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        }
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= view_->ShownColumnCount()) return {};
        if (role == Qt::DisplayRole) return Q(view_->HeaderText(section));
        if (role == Qt::TextAlignmentRole) return int(view_->ShownColumn(section)->HeaderAlignmentHorz());
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!index.isValid()) return fl;
        TcxGridDBColumn* c = view_->ShownColumn(index.column());
        // A check box obeys only its column's Editing and never opens an editor. A text cell needs
        // Editing on both the view and the column, and a field that is not read only.
        if (c->IsCheckBox()) {
            if (c->Editing()) fl |= Qt::ItemIsUserCheckable;
        } else if (view_->Editing() && c->Editing()) {
            db::TField* f = c->Field();
            if (f && !f->ReadOnly) fl |= Qt::ItemIsEditable;
        }
        return fl;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid()) return false;
        TcxGridDBColumn* c = view_->ShownColumn(index.column());
        const int record = view_->data_.RowToRecord(index.row());
        if (role == Qt::CheckStateRole && c->IsCheckBox()) {
            view_->SetChecked(record, c, value.toInt() == Qt::Checked);
            return true;
        }
        if (role != Qt::EditRole) return false;
        bool ok = false;
        GuardFor(view_->Site(), [&] {
            // The edit goes into the dataset's current record, so the dataset must stand on the
            // edited row first. If either step throws, ok stays false and Qt is told that the
            // value was not taken.
            view_->data_.SetFocusedRecordIndex(record);
            ok = EditText(view_->data_.link_, c->Field(), value);
        });
        return ok;
    }
private:
    TcxGridDBTableView* view_;
};

namespace {
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(TcxGridDBTableView* view, QObject* parent) : QStyledItemDelegate(parent), view_(view) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // Fetched for each cell painted, and this is where the custom draw handler runs; the
        // handler should therefore be quick.
        const TcxCustomDrawCellInfo info = view_->CellDrawInfo(index.row(), index.column());
        opt.backgroundBrush = QBrush(info.Color);
        // Normal and highlight colours are set alike, so the style cannot put its own selection
        // colour over the one the view or the handler chose.
        opt.palette.setColor(QPalette::Base, info.Color);
        opt.palette.setColor(QPalette::Highlight, info.Color);
        opt.palette.setColor(QPalette::Text, info.TextColor);
        opt.palette.setColor(QPalette::HighlightedText, info.TextColor);
        if (!info.Column || !info.Column->IsCheckBox()) opt.text = Q(info.Text);
        // Without the focus flag no frame is drawn round a single cell, which suits a grid that
        // selects whole rows.
        opt.state &= ~QStyle::State_HasFocus;
        painter->fillRect(opt.rect, info.Color);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : nullptr;
        if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    }

private:
    TcxGridDBTableView* view_;
};
} // namespace

// ---------------------------------------------------------------- grid widgets

// The band captions above the header, or the footer below the rows.
class TcxGrid::Strip : public QWidget {
public:
    // One class serves as band strip above the table and as footer below it. It starts hidden; the
    // view shows it when it has bands or a footer.
    Strip(TcxGrid* grid, bool footer) : QWidget(grid), grid_(grid), footer_(footer) {
        setFixedHeight(fontMetrics().height() + 8);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        TcxGridDBTableView* v = grid_->ActiveView();
        if (!v) return;
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        QHeaderView* h = grid_->Site()->horizontalHeader();
        // Section positions count from the table's viewport, so they are shifted by where that
        // viewport begins, seen from the strip. With the viewport 1 pixel in and the table
        // scrolled 30 to the right, the first section is at -30 and is drawn from -29.
        const int x0 = grid_->Site()->viewport()->mapTo(grid_, QPoint(0, 0)).x() - x();
        p.setPen(palette().color(QPalette::Mid));
        if (footer_) {
            for (int i = 0; i < v->ShownColumnCount(); ++i) {
                const QRect r(x0 + h->sectionViewportPosition(i), 0, h->sectionSize(i), height() - 1);
                const TcxGridDBColumn* c = v->ShownColumn(i);
                if (c->FooterKind() == TcxSummaryKind::skNone) continue;
                p.setPen(palette().color(QPalette::Mid));
                p.drawRect(r.adjusted(1, 1, -2, -1));
                p.setPen(palette().color(QPalette::ButtonText));
                p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, Q(v->FooterSummaryText(c)));
            }
        } else {
            // The cast relies on the band strip being shown only for a view built as banded; the
            // view's constructor sees to that.
            auto* bv = static_cast<TcxGridDBBandedTableView*>(v);
            for (int b = 0; b < bv->BandCount(); ++b) {
                const auto [first, count] = bv->BandSpan(b);
                if (count <= 0) continue;
                // A band is as wide as its sections together: 60, 80 and 40 make a caption box of
                // 180, starting at the first one. This works because LayoutChanged puts the
                // columns of a band side by side.
                int w = 0;
                for (int i = first; i < first + count; ++i) w += h->sectionSize(i);
                const QRect r(x0 + h->sectionViewportPosition(first), 0, w, height() - 1);
                p.setPen(palette().color(QPalette::Mid));
                p.drawRect(r.adjusted(0, 0, -1, 0));
                p.setPen(palette().color(QPalette::ButtonText));
                p.drawText(r, Qt::AlignCenter, Q(bv->BandCaption(b)));
            }
        }
    }

private:
    TcxGrid* grid_;
    bool footer_;
};

// The inner table that takes the focus and turns Qt's events into calls on the active view. The
// view can be absent while the grid swaps or drops it, so each event tests for null.
class TcxGrid::SiteView : public QTableView {
public:
    explicit SiteView(TcxGrid* grid) : QTableView(grid), grid_(grid) {
        // KindOfControl recognises the grid by this mark when a form decides what Enter does.
        setProperty(kCxGridSiteProperty, true);
        // With scrolling per item the scroll bar's value is a row number, on which
        // SetTopRecordIndex depends.
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        horizontalHeader()->setSectionsClickable(true);
        horizontalHeader()->setHighlightSections(false);
        setShowGrid(true);
        setAlternatingRowColors(false);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QTableView::paintEvent(e);
        TcxGridDBTableView* v = grid_->ActiveView();
        if (v && v->RowCount() == 0) {
            QPainter p(viewport());
            p.setPen(palette().color(QPalette::PlaceholderText));
            p.drawText(viewport()->rect().adjusted(0, 10, 0, 0), Qt::AlignHCenter | Qt::AlignTop, Q(v->NoDataText()));
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        TcxGridDBTableView* v = grid_->ActiveView();
        if (v && v->OnKeyDown) {
            int key = e->key();
            GuardFor(this, [&] { v->OnKeyDown(key, e->modifiers()); });
            // A handler consumes a key by setting it to 0. Any other value lets the table handle
            // the original event, so replacing the key with another one has no effect.
            if (key == 0) return;
        }
        QTableView::keyPressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QTableView::mouseDoubleClickEvent(e);
        if (TcxGridDBTableView* v = grid_->ActiveView()) GuardFor(this, v->OnDblClick);
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QTableView::currentChanged(current, previous);
        if (TcxGridDBTableView* v = grid_->ActiveView())
            v->SiteCurrentChanged(current.isValid() ? current.row() : -1, previous.isValid() ? previous.row() : -1);
    }
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        // The strips take their column positions from the header, so they must be redrawn whenever
        // it moves sideways.
        if (dx) grid_->update();
        if (grid_->bandStrip_) grid_->bandStrip_->update();
        if (grid_->footerStrip_) grid_->footerStrip_->update();
    }

private:
    TcxGrid* grid_;
};

TcxGrid::TcxGrid(QWidget* parent) : QWidget(parent) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    bandStrip_ = new Strip(this, false);
    site_ = new SiteView(this);
    footerStrip_ = new Strip(this, true);
    lay->addWidget(bandStrip_);
    lay->addWidget(site_, 1);
    lay->addWidget(footerStrip_);
    // Giving the focus to the grid gives it to the table, so keys reach SiteView.
    setFocusProxy(site_);
}

TcxGrid::~TcxGrid() {
    // The view goes first, so nothing it handles runs while the grid goes.
    view_.reset();
    site_->setModel(nullptr);
}

QTableView* TcxGrid::Site() const { return site_; }
QWidget* TcxGrid::FooterPanel() const { return footerStrip_; }
QWidget* TcxGrid::BandPanel() const { return bandStrip_; }

TcxGridDBTableView* TcxGrid::CreateTableView() {
    // The old view goes before the new one is built, because both work on the same table and a new
    // view installs its model, delegate and signals at once. Pointers to the old view and its
    // columns are invalid from here on.
    view_.reset();
    site_->setModel(nullptr);
    view_ = std::make_unique<TcxGridDBTableView>(this, false);
    return view_.get();
}

TcxGridDBBandedTableView* TcxGrid::CreateBandedTableView() {
    view_.reset();
    site_->setModel(nullptr);
    // Built under its own type so that the caller gets the banded interface; the grid keeps it as
    // a plain view and still owns it.
    auto v = std::make_unique<TcxGridDBBandedTableView>(this);
    TcxGridDBBandedTableView* raw = v.get();
    view_ = std::move(v);
    return raw;
}

// ---------------------------------------------------------------- controller

int TcxGridTableController::TopRecordIndex() const {
    // The result is a row of the grid, not a dataset record, and -1 when there are no rows. If the
    // table finds no row at its top edge, row 0 is assumed.
    if (view_->RowCount() == 0) return -1;
    const int r = view_->Site()->rowAt(0);
    return r < 0 ? 0 : r;
}

void TcxGridTableController::SetTopRecordIndex(int row) {
    // The scroll bar clamps the value: if its maximum is 90, asking for row 95 ends at 90.
    // CheckTopRecord then compares the real top row, and does nothing if the scroll signal has
    // already reported it.
    view_->Site()->verticalScrollBar()->setValue(row);
    view_->CheckTopRecord();
}

int TcxGridTableController::FocusedRecordIndex() const { return view_->data_.FocusedRecordIndex(); }
void TcxGridTableController::SetFocusedRecordIndex(int record) { view_->data_.SetFocusedRecordIndex(record); }
int TcxGridTableController::FocusedRowIndex() const { return view_->data_.FocusedRowIndex(); }
void TcxGridTableController::SetFocusedRowIndex(int row) { view_->data_.SetFocusedRowIndex(row); }

int TcxGridTableController::VisibleRowCount() const {
    const int rows = view_->RowCount();
    if (rows == 0) return 0;
    // Rows are counted as laid out, so that at the end of the scroll range
    // the rows from the top one to the last are all counted.
    QTableView* site = view_->Site();
    const int top = std::max(0, TopRecordIndex());
    const int height = site->viewport()->height();
    int whole = 0;
    for (int r = top; r < rows; ++r) {
        // Only rows that fit whole are counted. In a viewport 100 high with rows of 22, four fit,
        // ending at 88; the fifth would end at 110.
        if (site->rowViewportPosition(r) + site->rowHeight(r) > height) break;
        ++whole;
    }
    // At least one row is reported when there is one, even if the viewport is too low for it, so a
    // caller paging by this number always moves on.
    return std::max(whole, std::min(1, rows - top));
}

std::vector<int> TcxGridTableController::SelectedRecords() const {
    std::vector<int> out;
    if (!view_->Site()->selectionModel()) return out;
    for (const QModelIndex& i : view_->Site()->selectionModel()->selectedRows()) out.push_back(view_->data_.RowToRecord(i.row()));
    // The result is in dataset order, whatever the order of selection or the sorting on screen.
    std::sort(out.begin(), out.end());
    return out;
}

int TcxGridTableController::SelectedRecordCount() const { return int(SelectedRecords().size()); }

void TcxGridTableController::SelectAll() { view_->Site()->selectAll(); }

void TcxGridTableController::ClearSelection() {
    if (view_->Site()->selectionModel()) view_->Site()->selectionModel()->clearSelection();
}

// ---------------------------------------------------------------- view

TcxGridDBTableView::TcxGridDBTableView(TcxGrid* grid, bool banded)
    : grid_(grid), banded_(banded), data_(this), controller_(this) {
    model_ = new TcxGridModel(this);
    QTableView* site = grid_->site_;
    site->setModel(model_);
    // The delegate is a child of the model, and the connections below use the model as their
    // context, so all of them end with it.
    site->setItemDelegate(new CellDelegate(this, model_));
    site->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(site->verticalScrollBar(), &QScrollBar::valueChanged, model_, [this](int) { CheckTopRecord(); });
    connect(site->horizontalHeader(), &QHeaderView::sectionClicked, model_, [this](int section) {
        // The header reports a section number, which is an index into the shown columns only, and
        // is translated before use.
        if (section >= 0 && section < ShownColumnCount()) ClickHeader(shown_[size_t(section)]);
    });
    connect(site->horizontalHeader(), &QHeaderView::sectionResized, model_, [this](int, int, int) {
        grid_->bandStrip_->update();
        grid_->footerStrip_->update();
    });
    connect(site, &QTableView::clicked, model_, [this](const QModelIndex&) { GuardFor(Site(), OnCellClick); });
    data_.link_.OnLayoutChanged = [this] { LayoutChanged(); };
    // A change of records needs the row map rebuilt first. LayoutChanged does that itself, so its
    // callback above does not.
    data_.link_.OnRecordsChanged = [this] {
        data_.Rebuild();
        RecordsChanged();
    };
    data_.link_.OnValuesChanged = [this] { ValuesChanged(); };
    data_.link_.OnCurrentChanged = [this] { FollowDataSet(); };
    grid_->bandStrip_->setVisible(banded_);
}

// Cuts all ties before the members go. Signals and callbacks are cleared first, because detaching
// the data source afterwards could otherwise call back into a view that is being destroyed.
TcxGridDBTableView::~TcxGridDBTableView() {
    QTableView* site = grid_->site_;
    QObject::disconnect(site->verticalScrollBar(), nullptr, model_, nullptr);
    QObject::disconnect(site->horizontalHeader(), nullptr, model_, nullptr);
    QObject::disconnect(site, nullptr, model_, nullptr);
    OnTopRecordIndexChanged = nullptr;
    OnFocusedRecordChanged = nullptr;
    OnCustomDrawCell = nullptr;
    data_.link_.OnLayoutChanged = nullptr;
    data_.link_.OnRecordsChanged = nullptr;
    data_.link_.OnValuesChanged = nullptr;
    data_.link_.OnCurrentChanged = nullptr;
    data_.link_.SetDataSource(nullptr);
    // The table's model is removed only if it is still this view's own.
    if (grid_->site_->model() == model_) grid_->site_->setModel(nullptr);
}

QTableView* TcxGridDBTableView::Site() const { return grid_->site_; }

TcxGridDBColumn* TcxGridDBTableView::CreateColumn(const std::string& name) {
    // Columns are held by pointer, so the one returned stays valid while others are added, until
    // ClearColumns or the end of the view.
    columns_.push_back(std::make_unique<TcxGridDBColumn>(this, name));
    if (banded_ && bands_.empty()) bands_.push_back({});
    LayoutChanged();
    return columns_.back().get();
}

TcxGridDBColumn* TcxGridDBTableView::AddColumn(const std::string& caption, const std::string& fieldName, int width) {
    auto c = std::make_unique<TcxGridDBColumn>(this, std::string());
    // The members are set directly, not through their setters, so that one layout pass at the end
    // replaces one for each setting.
    c->caption_ = caption;
    c->fieldName_ = fieldName;
    c->width_ = width;
    // In a banded view the column joins the band added last, so bands and their columns are best
    // added in turn.
    if (!bands_.empty()) c->bandIndex_ = int(bands_.size()) - 1;
    columns_.push_back(std::move(c));
    LayoutChanged();
    return columns_.back().get();
}

TcxGridDBColumn* TcxGridDBTableView::ColumnByFieldName(const std::string& fieldName) const {
    for (const auto& c : columns_)
        if (SameText(c->FieldName(), fieldName)) return c.get();
    return nullptr;
}

void TcxGridDBTableView::ClearColumns() {
    // The shown list and the marks hold bare pointers to the columns. Both are emptied, and the
    // model reset in between, before the columns themselves are deleted, so nothing can reach a
    // deleted one.
    shown_.clear();
    model_->Reset();
    data_.marks_.clear();
    columns_.clear();
    LayoutChanged();
}

// Does nothing without an open dataset. The new columns are added after those already there; call
// ClearColumns first to replace them.
void TcxGridDBTableView::CreateAllItems() {
    db::TDataSet* ds = data_.link_.DataSet();
    if (!ds || !ds->Active()) return;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const db::TField& f = ds->Fields(i);
        auto c = std::make_unique<TcxGridDBColumn>(this, std::string());
        c->caption_ = f.DisplayLabel();
        c->fieldName_ = f.FieldName();
        c->visible_ = f.Visible;
        columns_.push_back(std::move(c));
    }
    LayoutChanged();
}

void TcxGridDBTableView::SetFooter(bool on) {
    footer_ = on;
    grid_->footerStrip_->setVisible(on);
}

void TcxGridDBTableView::SetColumnAutoWidth(bool on) {
    autoWidth_ = on;
    ApplyWidths();
}

void TcxGridDBTableView::ApplyBestFit() {
    // Automatic width must be off, since the header's stretch mode sets the section sizes itself
    // and would not keep the fitted ones.
    autoWidth_ = false;
    Site()->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Site()->resizeColumnsToContents();
}

void TcxGridDBTableView::SetMultiSelect(bool on) {
    multiSelect_ = on;
    Site()->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

int TcxGridDBTableView::DefaultWidth(const TcxGridDBColumn* c) const {
    const QFontMetrics fm = Site()->fontMetrics();
    if (c->IsCheckBox()) return std::max(24, fm.horizontalAdvance(Q(c->Caption())) + 12);
    db::TField* f = c->Field();
    // With an average character of 7 pixels, a field 60 characters wide is cut to 40 and gives 280
    // + 12 = 292. Without a field 10 characters are assumed: 70, or the caption if that is wider,
    // plus 12.
    const int chars = f ? std::min(f->DisplayWidth(), 40) : 10;
    return std::max(fm.averageCharWidth() * chars, fm.horizontalAdvance(Q(c->Caption()))) + 12;
}

void TcxGridDBTableView::ApplyWidths() {
    QHeaderView* h = Site()->horizontalHeader();
    // While the table shows another model or none, its sections are not this view's columns and
    // must be left alone.
    if (Site()->model() != model_) return;
    if (autoWidth_) {
        h->setSectionResizeMode(QHeaderView::Stretch);
    } else {
        h->setSectionResizeMode(QHeaderView::Interactive);
        for (int i = 0; i < int(shown_.size()); ++i) {
            const TcxGridDBColumn* c = shown_[size_t(i)];
            Site()->setColumnWidth(i, c->Width() > 0 ? c->Width() : DefaultWidth(c));
        }
    }
    grid_->bandStrip_->update();
    grid_->footerStrip_->update();
}

// The full refresh after any change to columns or bands. The order matters: the shown list first,
// then marks and row map, then the model reset that makes Qt ask for them, and last the widths and
// the cursor, which need the new sections.
void TcxGridDBTableView::LayoutChanged() {
    shown_.clear();
    for (const auto& c : columns_) {
        if (!c->Visible()) continue;
        // Only a valid index of a hidden band hides the column; a column whose band index is out
        // of range is still shown.
        if (banded_ && c->BandIndex() >= 0 && c->BandIndex() < int(bands_.size()) && !bands_[size_t(c->BandIndex())].Visible)
            continue;
        shown_.push_back(c.get());
    }
    // Brings the columns of each band together and keeps their own order within it. Columns A, B,
    // C, D in bands 1, 0, 1, 0 are shown as B, D, A, C.
    if (banded_)
        std::stable_sort(shown_.begin(), shown_.end(),
                         [](const TcxGridDBColumn* a, const TcxGridDBColumn* b) { return a->BandIndex() < b->BandIndex(); });
    // Only columns that have no mark list yet get one, so marks already set survive a layout
    // change.
    for (const auto& c : columns_)
        if (c->IsCheckBox() && c->FieldName().empty() && !data_.marks_.count(c.get()))
            data_.marks_[c.get()].assign(size_t(data_.RecordCount()), 0);
    data_.Rebuild();
    model_->Reset();
    ApplyWidths();
    FollowDataSet();
}

void TcxGridDBTableView::RecordsChanged() {
    // Expects the row map to be rebuilt already. After the reset the widths and the cursor are set
    // again, and the top row is checked because the number of rows may have changed.
    model_->Reset();
    ApplyWidths();
    FollowDataSet();
    grid_->footerStrip_->update();
    Site()->viewport()->update();
    CheckTopRecord();
}

void TcxGridDBTableView::ValuesChanged() {
    model_->Values();
    Site()->viewport()->update();
    grid_->footerStrip_->update();
}

void TcxGridDBTableView::FollowDataSet() {
    if (Site()->model() != model_) return;
    const int record = data_.FocusedRecordIndex();
    const int row = data_.RecordToRow(record);
    // Moving the table's cursor triggers SiteCurrentChanged; the flag makes it ignore the move, so
    // the dataset is not told to go where it already is.
    following_ = true;
    if (row >= 0 && !shown_.empty()) {
        // The cursor keeps its column when it follows to another row, and falls back to the first
        // if that column is no longer shown.
        int col = Site()->currentIndex().isValid() ? Site()->currentIndex().column() : 0;
        if (col >= int(shown_.size())) col = 0;
        const QModelIndex idx = model_->index(row, col);
        // With multiple selection the cursor moves without touching the selected rows; otherwise
        // following the dataset would drop what the user selected.
        if (multiSelect_) Site()->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
        else Site()->setCurrentIndex(idx);
        Site()->scrollTo(idx);
    } else if (Site()->selectionModel()) {
        // The focused record may have no row, for example when the filter hides it; the table then
        // has no current cell.
        Site()->selectionModel()->clearCurrentIndex();
    }
    following_ = false;
    if (record != lastFocused_) {
        const int prev = lastFocused_;
        // Stored before the handler runs, so a handler that causes another call here does not get
        // the same change twice.
        lastFocused_ = record;
        if (OnFocusedRecordChanged) GuardFor(Site(), [&] { OnFocusedRecordChanged(prev, record); });
    }
}

void TcxGridDBTableView::SiteCurrentChanged(int row, int previousRow) {
    // Moves made by FollowDataSet, a lost cursor and moves within one row do not concern the
    // dataset.
    if (following_ || row < 0 || row == previousRow) return;
    const int record = data_.RowToRecord(row);
    GuardFor(Site(), [&] { data_.SetFocusedRecordIndex(record); });
    // If the dataset did not go to the record, for example because an error stopped it, the
    // table's cursor is put back on the record it really stands on.
    if (data_.FocusedRecordIndex() != record) FollowDataSet();
}

void TcxGridDBTableView::CheckTopRecord() {
    const int top = controller_.TopRecordIndex();
    if (top == lastTop_) return;
    lastTop_ = top;
    // A handler that scrolls comes back here; the new top row is noted, but no second event is
    // raised inside the first.
    if (inTopEvent_ || !OnTopRecordIndexChanged) return;
    inTopEvent_ = true;
    GuardFor(Site(), OnTopRecordIndexChanged);
    inTopEvent_ = false;
    lastTop_ = controller_.TopRecordIndex();
}

std::string TcxGridDBTableView::CellText(int row, int shownColumn) const {
    if (shownColumn < 0 || shownColumn >= int(shown_.size())) return {};
    // Translates both indexes: the row to a record and the shown column to its place among all
    // columns. With the middle one of three columns hidden, shown column 1 is column 2.
    return data_.DisplayTexts(data_.RowToRecord(row), shown_[size_t(shownColumn)]->Index());
}

std::string TcxGridDBTableView::HeaderText(int shownColumn) const {
    if (shownColumn < 0 || shownColumn >= int(shown_.size())) return {};
    const TcxGridDBColumn* c = shown_[size_t(shownColumn)];
    // A check box column without a caption keeps an empty header; other columns fall back to the
    // field's label, then to the field name.
    if (!c->Caption().empty() || c->IsCheckBox()) return c->Caption();
    if (db::TField* f = c->Field()) return f->DisplayLabel();
    return c->FieldName();
}

bool TcxGridDBTableView::Checked(int record, const TcxGridDBColumn* column) const {
    if (!column || record < 0 || record >= data_.RecordCount()) return false;
    if (column->FieldName().empty()) {
        auto it = data_.marks_.find(column);
        return it != data_.marks_.end() && record < int(it->second.size()) && it->second[size_t(record)];
    }
    db::TField* f = column->Field();
    if (!f) return false;
    // A bound box is checked only when the displayed text matches the checked value. Any other
    // text, not just the unchecked value, shows as unchecked.
    return SameText(data_.link_.DisplayText(record, *f), column->ValueChecked());
}

void TcxGridDBTableView::SetChecked(int record, TcxGridDBColumn* column, bool checked) {
    if (!column || !column->IsCheckBox() || record < 0 || record >= data_.RecordCount()) return;
    if (column->FieldName().empty()) {
        auto& marks = data_.marks_[column];
        // The list must cover every record before it is indexed; one of the wrong size is started
        // anew with all marks off.
        if (int(marks.size()) != data_.RecordCount()) marks.assign(size_t(data_.RecordCount()), 0);
        marks[size_t(record)] = checked ? 1 : 0;
        ValuesChanged();
        return;
    }
    // A bound mark is stored in the record at once.
    GuardFor(Site(), [&] {
        data_.SetFocusedRecordIndex(record);
        db::TField* f = column->Field();
        if (!f) return;
        db::TDataSet* ds = f->DataSet();
        // A dataset already in edit mode is not put into it again. The Post below then also stores
        // the other changes pending in that record.
        if (!ds->Editing()) ds->Edit();
        f->SetAsString(checked ? column->ValueChecked() : column->ValueUnchecked());
        ds->Post();
    });
    // Runs even when storing failed, so that the box shows what the record holds, not what was
    // clicked.
    ValuesChanged();
}

void TcxGridDBTableView::ToggleCheck(int record, TcxGridDBColumn* column) {
    // The column's Editing is tested here because SetChecked does not test it and can be used from
    // code on a column closed to the user.
    if (!column || !column->Editing()) return;
    SetChecked(record, column, !Checked(record, column));
}

// Works on the rows that pass the filter. For the values 4, null, "abc" and 10 the count is 4, but
// sum 14, minimum 4, maximum 10 and average 7 use only the two numbers. With no numbers the sum is
// 0 and the other three are null.
Variant TcxGridDBTableView::FooterSummaryValue(const TcxGridDBColumn* column) const {
    if (!column) return Variant();
    const int rows = data_.RowCount();
    if (column->FooterKind() == TcxSummaryKind::skCount) return Variant(int64_t(rows));
    if (column->FooterKind() == TcxSummaryKind::skNone) return Variant();
    double sum = 0, mn = 0, mx = 0;
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        const Variant v = data_.Values(data_.RowToRecord(r), column->Index());
        if (v.IsNull()) continue;
        double x = 0;
        try {
            x = v.AsFloat();
        } catch (const std::exception&) {
            // A value that cannot be read as a number is left out like a null, so one bad text
            // does not cost the whole footer.
            continue;
        }
        if (n == 0) mn = mx = x;
        sum += x;
        mn = std::min(mn, x);
        mx = std::max(mx, x);
        ++n;
    }
    switch (column->FooterKind()) {
    case TcxSummaryKind::skSum: return Variant(sum);
    case TcxSummaryKind::skMin: return n ? Variant(mn) : Variant();
    case TcxSummaryKind::skMax: return n ? Variant(mx) : Variant();
    case TcxSummaryKind::skAverage: return n ? Variant(sum / n) : Variant();
    default: return Variant();
    }
}

std::string TcxGridDBTableView::FooterSummaryText(const TcxGridDBColumn* column) const {
    const Variant v = FooterSummaryValue(column);
    if (v.IsNull()) return std::string();
    return FormatFloat(column->FooterFormat(), v.AsFloat());
}

TcxCustomDrawCellInfo TcxGridDBTableView::CellDrawInfo(int row, int shownColumn) const {
    TcxCustomDrawCellInfo info;
    info.RowIndex = row;
    info.RecordIndex = data_.RowToRecord(row);
    info.Column = shownColumn >= 0 && shownColumn < int(shown_.size()) ? shown_[size_t(shownColumn)] : nullptr;
    info.Focused = info.RecordIndex >= 0 && info.RecordIndex == data_.FocusedRecordIndex();
    const QItemSelectionModel* sel = Site()->selectionModel();
    // With single selection the highlight follows the dataset's focused record, not Qt's
    // selection, so it is right even before the table's cursor has caught up.
    info.Selected = multiSelect_ ? (sel && sel->isRowSelected(row, QModelIndex())) : info.Focused;
    info.Text = CellText(row, shownColumn);
    const QPalette pal = Site()->palette();
    info.Color = info.Selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
    info.TextColor = info.Selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
    // The handler runs last, on a record already filled with text and colours, so it need change
    // only what differs. The delegate paints from what is returned here.
    if (OnCustomDrawCell) GuardFor(Site(), [&] { OnCustomDrawCell(info); });
    return info;
}

void TcxGridDBTableView::ClickHeader(TcxGridDBColumn* column) {
    if (!column) return;
    // The header event comes before the sort and is raised even when sorting is off or the column
    // is a check box.
    if (OnColumnHeaderClick) GuardFor(Site(), [&] { OnColumnHeaderClick(*column); });
    if (!ColumnSorting || column->IsCheckBox()) return;
    // The first click sorts ascending, and each further click on the same column reverses it. A
    // click never returns to the unsorted state; ClearSorting does that.
    const TcxDataSortOrder next =
        column->SortOrder() == TcxDataSortOrder::soAscending ? TcxDataSortOrder::soDescending : TcxDataSortOrder::soAscending;
    data_.SortBy(column->Index(), next);
    // Raised for clicks on a header only; a sort order set from code does not come through here.
    if (data_.OnSortingChanged) GuardFor(Site(), data_.OnSortingChanged);
}

// ---------------------------------------------------------------- banded view

int TcxGridDBBandedTableView::AddBand(const std::string& caption) {
    bands_.push_back({caption, true});
    LayoutChanged();
    // The index is the band's position, 0 for the first, and is what SetBandIndex and the other
    // band methods take.
    return int(bands_.size()) - 1;
}

void TcxGridDBBandedTableView::SetBandCaption(int band, const std::string& caption) {
    // An unknown band makes at() throw std::out_of_range. A caption affects no column, so only the
    // strip is redrawn, while visibility needs a layout pass.
    bands_.at(size_t(band)).Caption = caption;
    grid_->bandStrip_->update();
}

void TcxGridDBBandedTableView::SetBandVisible(int band, bool visible) {
    bands_.at(size_t(band)).Visible = visible;
    LayoutChanged();
}

// Gives the first shown section and the number of columns of a band. With shown columns in bands
// 0, 0, 1, band 1 gives {2, 1}. A band without shown columns gives {-1, 0}, which the strip skips.
std::pair<int, int> TcxGridDBBandedTableView::BandSpan(int band) const {
    int first = -1, count = 0;
    for (int i = 0; i < int(shown_.size()); ++i)
        if (shown_[size_t(i)]->BandIndex() == band) {
            if (first < 0) first = i;
            ++count;
        }
    return {first, count};
}

} // namespace qk::ui
