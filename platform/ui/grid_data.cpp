/*
 * Keeps a list of bookmarks, one for a record, in step with a dataset and reads cells through it,
 * so that a grid can draw a record other than the current one without moving the dataset. Most
 * notifications end in Sync, which compares the list with the dataset, has Reload read it again
 * when they differ and then calls the grid back: layout first, then records or values, then the
 * current record. While Reload walks the dataset, loading_ turns the notifications of that walk
 * away. Sorting and cell editing for the grids' models are served by CompareValues and EditText.
 */
#include "platform/ui/grid_data.h"

#include <QCollator>
#include <QString>

#include "platform/db/fields.h"
#include "platform/ui/db_controls.h"

namespace qk::ui {

// The callbacks are dropped first, so that what still runs during the destruction cannot reach a
// grid through them.
TGridDataLink::~TGridDataLink() {
    OnRecordsChanged = nullptr;
    OnValuesChanged = nullptr;
    OnCurrentChanged = nullptr;
    OnLayoutChanged = nullptr;
    OnEditingChanged = nullptr;
}

// RecNo counts from 1 and the list from 0: RecNo 3 gives 2, and RecNo 0 gives -1. A position past
// the end, possible while the list lags behind the dataset, gives -1 too.
int TGridDataLink::CurrentRecord() const {
    if (!Active()) return -1;
    const int r = DataSet()->RecNo() - 1;
    return r < int(rows_.size()) ? r : -1;
}

db::TField* TGridDataLink::FindField(const std::string& name) const {
    if (!Active() || name.empty()) return nullptr;
    return DataSet()->FindField(name);
}

Variant TGridDataLink::Value(int record, const db::TField& field) const {
    if (record < 0 || record >= int(rows_.size()) || !Active()) return Variant();
    // The edited values are in the field's buffer, not yet in the stored row, so the record being
    // edited is read from the field.
    if (record == CurrentRecord() && DataSet()->Editing()) return field.Value();
    const Variant raw = db::TDataSet::RecordValue(*rows_[size_t(record)].row, field.Index(), false);
    if (raw.IsNull()) return raw;
    try {
        // A stored value that will not convert to the field's type is handed out as it is, so that
        // one bad cell does not stop a grid from painting.
        return field.Convert(raw);
    } catch (const std::exception&) {
        return raw;
    }
}

std::string TGridDataLink::DisplayText(int record, const db::TField& field) const {
    if (record < 0 || record >= int(rows_.size()) || !Active()) return std::string();
    if (record == CurrentRecord() && DataSet()->Editing()) return field.DisplayText();
    return FieldDisplayText(field, db::TDataSet::RecordValue(*rows_[size_t(record)].row, field.Index(), false));
}

void TGridDataLink::GoToRecord(int record) {
    if (!Active() || record < 0 || record >= int(rows_.size())) return;
    if (record == CurrentRecord()) return;
    DataSet()->GotoBookmark(rows_[size_t(record)]);
}

void TGridDataLink::Refresh() { Sync(true); }

// loaded_ turns true only after a complete walk. If the walk fails, the rows read so far stay in
// the list, but the next Sync finds loaded_ false and does not take the list as current.
void TGridDataLink::Reload() {
    rows_.clear();
    loaded_ = false;
    if (!Active()) return;
    db::TDataSet* ds = DataSet();
    // Reading the rows moves the dataset; its scroll events and the other
    // controls stay out of it, and the current record comes back.
    loading_ = true;
    const bool read = VisitRecordsQuietly(*ds, [&] { rows_.push_back(ds->GetBookmark()); });
    loading_ = false;
    loaded_ = read;
}

bool VisitRecordsQuietly(db::TDataSet& ds, const std::function<void()>& visit) {
    const db::TBookmark keep = ds.GetBookmark();
    auto before = std::move(ds.BeforeScroll);
    auto after = std::move(ds.AfterScroll);
    ds.BeforeScroll = nullptr;
    ds.AfterScroll = nullptr;
    ds.DisableControls();
    bool failed = false;
    try {
        for (ds.First(); !ds.Eof(); ds.Next()) visit();
        // An empty dataset may have no bookmark to return to, and the record may be gone by now,
        // so both are checked before the jump.
        if (keep && ds.BookmarkValid(keep)) ds.GotoBookmark(keep);
    } catch (...) {
        failed = true;
    }
    // The handlers go back on success and on failure alike, and before the controls are enabled,
    // so that they are in place for whatever that sets off.
    ds.BeforeScroll = std::move(before);
    ds.AfterScroll = std::move(after);
    ds.EnableControls();
    return !failed;
}

void TGridDataLink::Sync(bool layout) {
    // A handler run from here may change the dataset again (a paged list
    // re-opens it): that change is followed at once, to a limited depth.
    if (loading_ || syncDepth_ >= 4) return;
    ++syncDepth_;
    // The destructor lowers the depth on each way out, the early return and a throwing handler
    // included; otherwise a few errors would use up the limit and stop Sync for good.
    struct Reset {
        int& depth;
        ~Reset() { --depth; }
    } reset{syncDepth_};

    if (!Active()) {
        // Tells the grid about the closing once: a further notification from a closed dataset
        // finds nothing left to clear and stays silent.
        const bool had = loaded_ || !rows_.empty() || !fieldNames_.empty();
        rows_.clear();
        loaded_ = false;
        fieldNames_.clear();
        // -2 differs from the -1 that stands for no record, so the first Sync after opening
        // reports the current record even when there is none.
        lastCurrent_ = -2;
        if (had) {
            if (OnLayoutChanged) OnLayoutChanged();
            if (OnRecordsChanged) OnRecordsChanged();
        }
        return;
    }
    db::TDataSet* ds = DataSet();
    const std::vector<std::string> names = ds->FieldNames();
    const bool fieldsChanged = names != fieldNames_;
    if (fieldsChanged) {
        fieldNames_ = names;
        layout = true;
    }
    const int n = ds->RecordCount();
    const int cur = ds->RecNo() - 1;
    const db::TBookmark bm = ds->GetBookmark();
    // The count alone would miss a dataset read again with as many records, so the row under the
    // cursor must also be the very same row object. With no current record the count decides.
    bool same = loaded_ && int(rows_.size()) == n && (cur < 0 || (cur < n && rows_[size_t(cur)].row == bm.row));
    bool recordsChanged = false;
    if (!same) {
        if (ds->Editing()) {
            // A record being inserted: the others are where they were.
            if (loaded_ && n == int(rows_.size()) + 1 && cur >= 0 && bm) {
                // With 5 rows and a new record at RecNo 3, n is 6 and cur is 2: the bookmark goes
                // in at index 2 and the old rows 2 to 4 become 3 to 5.
                rows_.insert(rows_.begin() + cur, bm);
                recordsChanged = true;
            } else if (!loaded_ || n != int(rows_.size())) {
                // Cannot read the rows while a record is edited; they are
                // read when the dataset is back in browse state.
                recordsChanged = true;
                loaded_ = false;
            }
        } else {
            Reload();
            recordsChanged = true;
        }
    }
    if (layout && OnLayoutChanged) OnLayoutChanged();
    // One pass reports either the record set or the values. Without an OnRecordsChanged handler,
    // the values handler is called in its place.
    if ((recordsChanged || layout) && OnRecordsChanged) OnRecordsChanged();
    else if (OnValuesChanged) OnValuesChanged();
    // Asked again here, not taken from cur, because the handlers above may have moved the dataset.
    const int now = CurrentRecord();
    if (now != lastCurrent_ || recordsChanged || layout) {
        lastCurrent_ = now;
        if (OnCurrentChanged) OnCurrentChanged();
    }
}

void TGridDataLink::ActiveChanged() { Sync(true); }

void TGridDataLink::EditingChanged() {
    if (OnEditingChanged) OnEditingChanged();
}

void TGridDataLink::DataSetChanged() { Sync(false); }

void TGridDataLink::DataSetScrolled(int) { Sync(false); }

// A changed field leaves the set of records as it was, so this goes straight to the values
// callback without Sync.
void TGridDataLink::RecordChanged(db::TField*) {
    if (loading_) return;
    if (OnValuesChanged) OnValuesChanged();
}

void TGridDataLink::LayoutChanged() { Sync(true); }

// Two nulls are equal. Numbers, dates and booleans compare as doubles, so 2 comes before 10; if
// either side is of another type, both compare as text, where "10" comes before "2" because the
// collator's numeric mode is off. Case is ignored: "abc" and "ABC" give 0.
int CompareValues(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
    const auto num = [](const Variant& v) {
        return v.type() == Variant::Type::Integer || v.type() == Variant::Type::Float ||
               v.type() == Variant::Type::DateTime || v.type() == Variant::Type::Boolean;
    };
    if (num(a) && num(b)) {
        const double x = a.AsFloat(), y = b.AsFloat();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    const auto text = [](const Variant& v) {
        if (const Blob* b = v.AsBlob()) return QString::fromStdString(b->bytes);
        return QString::fromStdString(v.AsString());
    };
    const int c = collator.compare(text(a), text(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The text goes to the dataset's current record, so the caller must have moved to the cell's
// record first. True means that the field took the text, not that the record was posted.
bool TGridTableModel::EditText(TGridDataLink& link, db::TField* field, const QVariant& value) {
    if (!field || !link.Edit()) return false;
    field->SetText(value.toString().toStdString());
    return true;
}

} // namespace qk::ui
