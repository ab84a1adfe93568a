/*
 * Keeps a query result as rows in memory, with a current position, an edit buffer and optional
 * cached updates. Rows come from the cursor one at a time, as far as navigation needs them, and
 * stay in rows_ as shared records, so a bookmark or a saved state can recognise a row by its
 * pointer. Edit and Insert fill buf_, SetFieldData changes it, and Post copies it into the row.
 * With cached updates on, Post and Delete also record a status and a sequence number; ApplyUpdates
 * sends those changes in order, and CommitUpdates then marks the rows unchanged. Changes are
 * announced through DataEvent, which goes to the data sources and from them to their links.
 */
#include "platform/db/dataset.h"
#include <algorithm>
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace qk::db {

namespace {
// FieldData returns a reference, so "no current row" needs a null value that outlives the call.
const Variant kNull;

void Fire(const TDataSet::TDataSetNotifyEvent& ev, TDataSet& ds)
{
    if (ev)
        ev(ds);
}

// Splits at semicolons and commas, trims each name and drops empty ones: "A;; B,C" gives A, B and
// C.
std::vector<std::string> SplitFieldList(const std::string& s)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ';' || c == ',') {
            out.push_back(Trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(Trim(cur));
    out.erase(std::remove_if(out.begin(), out.end(), [](const std::string& x) { return x.empty(); }), out.end());
    return out;
}

// Takes an item off its old owner's list and puts it on its new owner's
// (either list may be missing).
template <class T>
void MoveBetweenLists(std::vector<T*>* from, std::vector<T*>* to, T* item)
{
    if (from)
        from->erase(std::remove(from->begin(), from->end(), item), from->end());
    if (to)
        to->push_back(item);
}
} // namespace

// A snapshot for RestoreUpdatesState. The pointers keep the identity and order of the rows, and
// the copies keep their content at the time of saving.
struct TUpdatesState::Data {
    // Each shared row beside a copy of its content. Restoring writes the copy back into the same
    // object, so bookmarks on that row still match.
    std::vector<std::pair<std::shared_ptr<TRecordData>, TRecordData>> copies;
    std::vector<std::shared_ptr<TRecordData>> rows;
    std::vector<std::shared_ptr<TRecordData>> deleted;
    uint64_t seq = 0;
    double nextOrdinal = 0;
    TDataSetState state = TDataSetState::dsBrowse;
    std::shared_ptr<TRecordData> current;
    std::vector<Variant> buf;
};

TDataSet::TDataSet() = default;

TDataSet::~TDataSet()
{
    // Closes without a state event, since a dataset being destroyed should not call out to its
    // listeners.
    InternalClose(false);
    // The pointers are cleared directly; SetDataSet(nullptr) would erase from sources_ during this
    // loop.
    for (auto* s : sources_)
        s->dataSet_ = nullptr;
    if (updateObject_)
        updateObject_->Detach(this);
}

// ---------------------------------------------------------------- opening

TDatabase& TDataSet::Database() const
{
    if (DatabaseName.empty())
        throw EDatabaseError(msg::NoDatabaseName);
    TSession& s = Session ? *Session : TSession::Default();
    TDatabase* db = s.FindDatabase(DatabaseName);
    if (!db)
        throw EDatabaseError(msg::DatabaseNotFound(DatabaseName));
    return *db;
}

// Opens the cursor, reads one row, builds the fields and only then registers with the database and
// turns to browse. A failure on the way undoes the partial work and leaves the dataset inactive.
void TDataSet::Open()
{
    if (Active())
        return;
    Fire(BeforeOpen, *this);
    std::vector<ColumnInfo> columns;
    try {
        cursor_ = OpenCursor(columns);
        // FetchOne takes the number of values per row from columns_, so this must be set before
        // the first fetch.
        columns_ = std::move(columns);
        rows_.clear();
        deleted_.clear();
        nextOrdinal_ = 0;
        seq_ = 0;
        // The first row is read before the fields exist, because CreateFieldForColumn is given its
        // value along with the declared column type.
        FetchOne();
        bool enableIntegers = false, enableBCD = false;
        if (!DatabaseName.empty()) {
            TDatabase& db = Database();
            openDb_ = &db;
            enableIntegers = SameText(Trim(db.Params().Values("ENABLE INTEGERS")), "TRUE");
            enableBCD = SameText(Trim(db.Params().Values("ENABLE BCD")), "TRUE");
        }
        fields_.clear();
        for (size_t i = 0; i < columns_.size(); ++i) {
            // A copy, so that a new name goes to the field while columns_ keeps the name the
            // cursor gave.
            ColumnInfo col = columns_[i];
            // a repeated name gets a suffix, as "CODIGO_1"
            if (FindField(col.name)) {
                // Tries suffixes until one is free: three columns named CODIGO become CODIGO,
                // CODIGO_1 and CODIGO_2.
                for (int k = 1;; ++k) {
                    std::string alt = col.name + "_" + std::to_string(k);
                    if (!FindField(alt)) {
                        col.name = alt;
                        break;
                    }
                }
            }
            const Variant& first = rows_.empty() ? kNull : rows_[0]->values[i];
            auto f = CreateFieldForColumn(this, col, first, enableIntegers, enableBCD);
            f->index_ = int(i);
            fields_.push_back(std::move(f));
        }
    } catch (...) {
        // Registration comes after this block, so there is no list entry to remove, only the
        // pointer to clear.
        openDb_ = nullptr;
        cursor_.reset();
        rows_.clear();
        fields_.clear();
        columns_.clear();
        CloseCursor();
        throw;
    }
    if (openDb_)
        openDb_->RegisterDataSet(this);
    ResetPosition();
    modified_ = false;
    SetState(TDataSetState::dsBrowse);
    Fire(AfterOpen, *this);
    if (!rows_.empty())
        Fire(AfterScroll, *this);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    Fire(BeforeClose, *this);
    InternalClose(true);
    Fire(AfterClose, *this);
}

// Shared by Close and the destructor; without events the state changes silently. The cursor goes
// first, then the registration, the rows and the fields.
void TDataSet::InternalClose(bool events)
{
    if (!Active())
        return;
    cursor_.reset();
    if (openDb_) {
        openDb_->UnregisterDataSet(this);
        openDb_ = nullptr;
    }
    // Row records are kept for the next open, up to 1024, to save allocating them again. A row
    // that a bookmark or saved state still holds has a use count above 1 and is left out;
    // refilling it would make the old bookmark point at a different record.
    constexpr size_t kMaxSpare = 1024;
    for (auto& row : rows_)
        if (spare_.size() < kMaxSpare && row.use_count() == 1)
            spare_.push_back(std::move(row));
    rows_.clear();
    deleted_.clear();
    ClearBuffer();
    modified_ = false;
    cur_ = -1;
    bof_ = eof_ = true;
    if (events)
        SetState(TDataSetState::dsInactive);
    else
        state_ = TDataSetState::dsInactive;
    // Cleared after the state event, so whatever reacts to that event can still reach its TField
    // objects.
    fields_.clear();
    columns_.clear();
    CloseCursor();
}

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(msg::DataSetClosed);
}

void TDataSet::SetState(TDataSetState s)
{
    if (state_ == s)
        return;
    state_ = s;
    DataEvent(TDataEvent::deUpdateState);
}

// ---------------------------------------------------------------- rows

bool TDataSet::FetchOne()
{
    // A null cursor means that the result has been read to its end, so further calls cost nothing.
    if (!cursor_)
        return false;
    if (!cursor_->Next()) {
        // Dropping the cursor at the end frees it early and makes the next call stop at the test
        // above.
        cursor_.reset();
        return false;
    }
    std::shared_ptr<TRecordData> row;
    if (spare_.empty()) {
        row = std::make_shared<TRecordData>();
    } else {
        // A recycled record must lose its old status, original values and sequence number, or a
        // freshly read row would count as a pending change.
        row = std::move(spare_.back());
        spare_.pop_back();
        TRecordData& r = *row;
        r.values.clear();   // keeps the capacity
        r.original.clear();
        r.hasOriginal = false;
        r.isNew = false;
        r.status = TUpdateStatus::usUnmodified;
        r.seq = 0;
    }
    const size_t n = columns_.size();
    row->values.reserve(n);
    for (size_t i = 0; i < n; ++i)
        row->values.push_back(cursor_->Value(i));
    // Numbers the rows 0, 1, 2 and so on as they are read. CancelUpdates sorts by this to put
    // deleted rows back in place.
    row->ordinal = nextOrdinal_;
    nextOrdinal_ += 1;
    rows_.push_back(std::move(row));
    return true;
}

// Reads on until the row exists: with 3 rows held, index 4 needs two more. False means that the
// result ended first.
bool TDataSet::EnsureRow(size_t index)
{
    while (rows_.size() <= index)
        if (!FetchOne())
            return false;
    return true;
}

void TDataSet::FetchAllRows()
{
    while (FetchOne()) {
    }
}

void TDataSet::ResetPosition()
{
    // With no rows both flags are set and cur_ is -1; otherwise the first row becomes current
    // without reading the query again.
    if (rows_.empty()) {
        cur_ = -1;
        bof_ = eof_ = true;
    } else {
        cur_ = 0;
        bof_ = true;
        eof_ = false;
    }
}

void TDataSet::ClearBuffer()
{
    buf_.clear();
    bufModified_.clear();
}

// ---------------------------------------------------------------- fields

TField* TDataSet::FindField(std::string_view name) const
{
    for (const auto& f : fields_)
        if (SameText(f->FieldName(), name))
            return f.get();
    return nullptr;
}

TField& TDataSet::FieldByName(std::string_view name) const
{
    if (auto* f = FindField(name))
        return *f;
    throw EDatabaseError(msg::FieldNotFound(std::string(name)));
}

std::vector<std::string> TDataSet::FieldNames() const
{
    std::vector<std::string> out;
    for (const auto& f : fields_)
        out.push_back(f->FieldName());
    return out;
}

// While editing, fields read the buffer, so they show values not yet posted. Otherwise they read
// the current row, or null when there is none. The checked at() raises on an index out of range.
const Variant& TDataSet::FieldData(int index) const
{
    if (InEditModes(state_))
        return buf_.at(size_t(index));
    if (cur_ < 0 || size_t(cur_) >= rows_.size())
        return kNull;
    return rows_[size_t(cur_)]->values.at(size_t(index));
}

// Picks the value before the cached changes: null for a row that was inserted, the saved original
// if there is one, and otherwise the row's own value, which has not been changed.
Variant TDataSet::RecordValue(const TRecordData& row, int index, bool old)
{
    if (!old)
        return row.values.at(size_t(index));
    if (row.isNew)
        return Variant();
    if (row.hasOriginal)
        return row.original.at(size_t(index));
    return row.values.at(size_t(index));
}

Variant TDataSet::OldFieldData(int index) const
{
    // This works during an edit too, because until Post only buf_ differs and the row still holds
    // the previous values.
    if (cur_ < 0 || size_t(cur_) >= rows_.size())
        return Variant();
    return RecordValue(*rows_[size_t(cur_)], index, true);
}

bool TDataSet::FieldModified(int index) const
{
    return InEditModes(state_) && size_t(index) < bufModified_.size() && bufModified_[size_t(index)];
}

// Converts the value, puts it in the buffer, validates it and then announces it. Only the buffer
// changes; the row is untouched until Post.
void TDataSet::SetFieldData(TField& field, const Variant& value)
{
    if (!InEditModes(state_))
        throw EDatabaseError(msg::NotEditing);
    if (field.ReadOnly)
        throw EDatabaseError(msg::FieldReadOnly(field.DisplayName()));
    // Conversion comes first, so a value that cannot be converted raises before the buffer is
    // touched.
    Variant stored = field.Convert(value);
    const size_t i = size_t(field.Index());
    Variant old = buf_.at(i);
    buf_[i] = stored;
    // The new value is already in the buffer when OnValidate runs, so the handler reads it through
    // the field. If it raises, the old value returns and neither modified flag is set.
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            buf_[i] = old;
            throw;
        }
    }
    bufModified_[i] = true;
    modified_ = true;
    DataEvent(TDataEvent::deFieldChange, &field);
    if (field.OnChange)
        field.OnChange(field);
}

// ---------------------------------------------------------------- navigation

void TDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll, *this);
    ResetPosition();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterScroll, *this);
}

void TDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll, *this);
    // The end is known only after the whole result has been read, which can be slow for a long
    // list.
    FetchAllRows();
    if (rows_.empty()) {
        cur_ = -1;
        bof_ = eof_ = true;
    } else {
        cur_ = long(rows_.size()) - 1;
        eof_ = true;
        bof_ = false;
    }
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterScroll, *this);
}

// Returns the signed number of rows really moved. From index 3 of 5 rows, MoveBy(3) stops at index
// 4, sets eof_ and returns 1.
int TDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll, *this);
    int moved = 0;
    if (distance > 0) {
        bof_ = false;
        while (moved < distance) {
            // eof_ is set only by trying to go beyond the last row, not by landing on it, so a
            // loop of Next until the end still visits that row.
            if (cur_ >= 0 && EnsureRow(size_t(cur_) + 1)) {
                ++cur_;
                ++moved;
            } else {
                eof_ = true;
                break;
            }
        }
    } else if (distance < 0) {
        eof_ = false;
        while (moved > distance) {
            if (cur_ > 0) {
                --cur_;
                --moved;
            } else {
                bof_ = true;
                break;
            }
        }
    }
    if (rows_.empty())
        bof_ = eof_ = true;
    // Data sources hear of a scroll only if the position changed, while AfterScroll fires even for
    // a move of 0 rows.
    if (moved != 0)
        DataEvent(TDataEvent::deDataSetScroll);
    Fire(AfterScroll, *this);
    return moved;
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

bool TDataSet::IsEmpty()
{
    CheckActive();
    // The record being inserted counts as a row. In other states this may read one row from the
    // cursor to find out.
    if (state_ == TDataSetState::dsInsert)
        return false;
    return !EnsureRow(0);
}

int TDataSet::RecNo() const
{
    if (!Active() || cur_ < 0)
        return 0;
    return int(cur_) + 1;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckActive();
    if (recNo < 1)
        recNo = 1;
    // Reads only as far as needed. A number past the end becomes the last row: 10 in a result of 4
    // rows gives 4.
    EnsureRow(size_t(recNo) - 1);
    // Leaving the edit may remove an unposted row and shift the position, so the target and
    // distance are worked out afterwards.
    CheckBrowseMode();
    int target = std::min<int>(recNo, int(rows_.size()));
    if (target >= 1)
        MoveBy(target - RecNo());
}

int TDataSet::RecordCount()
{
    CheckActive();
    // Counting reads the whole result. The total includes inserted rows, even one not yet posted,
    // and leaves out deleted ones.
    FetchAllRows();
    return int(rows_.size());
}

// Searches from the first row, whatever the current one, and stops at the first where all the keys
// match. When nothing matches, the position stays as it was and AfterScroll does not fire, though
// BeforeScroll already has.
bool TDataSet::Locate(const std::string& keyFields, const std::vector<Variant>& keyValues, TLocateOptions options)
{
    CheckActive();
    CheckBrowseMode();
    const auto names = SplitFieldList(keyFields);
    std::vector<TField*> keys;
    for (const auto& n : names)
        keys.push_back(&FieldByName(n));
    if (keys.size() != keyValues.size())
        throw EDatabaseError("Número de valores diferente do número de campos da pesquisa");
    Fire(BeforeScroll, *this);
    FetchAllRows();
    const bool ci = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    for (size_t r = 0; r < rows_.size(); ++r) {
        bool match = true;
        for (size_t k = 0; k < keys.size() && match; ++k) {
            TField& f = *keys[k];
            const Variant& raw = rows_[r]->values[size_t(f.Index())];
            const Variant& want = keyValues[k];
            if (raw.IsNull() || want.IsNull()) {
                // A null field matches a null key or an empty text key. A null key does not match
                // a field that has a value.
                match = raw.IsNull() && (want.IsNull() || (want.type() == Variant::Type::Text && want.AsString().empty()));
                continue;
            }
            Variant have = f.Convert(raw);
            if (f.DataType() == TFieldType::ftString || f.DataType() == TFieldType::ftMemo) {
                std::string a = have.AsString(), b = want.AsString();
                if (ci) {
                    a = AnsiUpperCase(a);
                    b = AnsiUpperCase(b);
                }
                // With the partial option the key need only begin the value: "MAR" finds "MARIA".
                // A value shorter than the key does not match.
                match = partial ? a.compare(0, b.size(), b) == 0 : a == b;
            } else if (f.DataType() == TFieldType::ftBlob) {
                match = have == want;
            } else {
                // Other types compare as numbers, so a text key is parsed first: "10" finds a
                // field holding 10. The comparison is exact, without tolerance.
                double wv = want.type() == Variant::Type::Text ? StrToFloat(Trim(want.AsString())) : want.AsFloat();
                match = have.AsFloat() == wv;
            }
        }
        if (match) {
            cur_ = long(r);
            bof_ = eof_ = false;
            DataEvent(TDataEvent::deDataSetChange);
            Fire(AfterScroll, *this);
            return true;
        }
    }
    return false;
}

// The bookmark shares ownership of the row, and its index is only a hint, since inserts and
// deletes shift the rows.
TBookmark TDataSet::GetBookmark() const
{
    TBookmark b;
    if (Active() && cur_ >= 0 && size_t(cur_) < rows_.size()) {
        b.row = rows_[size_t(cur_)];
        b.hint = size_t(cur_);
    }
    return b;
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    if (!bookmark.row)
        return false;
    // Tries the remembered index first and searches the list only if the row has moved. A deleted
    // row is no longer in rows_, so its bookmark is not valid.
    if (bookmark.hint < rows_.size() && rows_[bookmark.hint] == bookmark.row)
        return true;
    return std::find(rows_.begin(), rows_.end(), bookmark.row) != rows_.end();
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckActive();
    // Must come before the lookup: posting or cancelling may remove a row and change the indexes.
    CheckBrowseMode();
    long index = -1;
    if (bookmark.row) {
        if (bookmark.hint < rows_.size() && rows_[bookmark.hint] == bookmark.row)
            index = long(bookmark.hint);
        else {
            auto it = std::find(rows_.begin(), rows_.end(), bookmark.row);
            if (it != rows_.end())
                index = long(it - rows_.begin());
        }
    }
    // Raised before BeforeScroll, so a bookmark that is not found leaves the position alone.
    if (index < 0)
        throw EDatabaseError(msg::RecordNotFound);
    Fire(BeforeScroll, *this);
    cur_ = index;
    bof_ = eof_ = false;
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterScroll, *this);
}

void TDataSet::EnableControls()
{
    // Calls nest: after two disables, only the second enable notifies, and only if an event was
    // held back. The many events held back become one state event and one data change.
    if (disableCount_ > 0 && --disableCount_ == 0 && suppressedEvents_) {
        suppressedEvents_ = false;
        for (auto* s : std::vector<TDataSource*>(sources_))
            s->Notify(TDataEvent::deUpdateState, nullptr);
        DataEvent(TDataEvent::deDataSetChange);
    }
}

void TDataSet::DataEvent(TDataEvent event, TField* field)
{
    if (sources_.empty())
        return;
    // deUpdateRecord passes even while controls are disabled. It asks the links to hand over
    // values the user has entered, and holding it back would make Post miss them.
    if (disableCount_ > 0 && event != TDataEvent::deUpdateRecord) {
        suppressedEvents_ = true;
        return;
    }
    // Walks a copy, as a handler may attach or detach a source.
    for (auto* s : std::vector<TDataSource*>(sources_))
        s->Notify(event, field);
}

// ---------------------------------------------------------------- editing

void TDataSet::UpdateRecord()
{
    if (InEditModes(state_))
        DataEvent(TDataEvent::deUpdateRecord);
}

// Ends an open edit before the position or the row list changes. Changed records are posted; an
// untouched one is cancelled, which makes an untouched insert disappear.
void TDataSet::CheckBrowseMode()
{
    CheckActive();
    if (InEditModes(state_)) {
        // Must run before modified_ is tested, because the links may set field values here.
        UpdateRecord();
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Edit()
{
    CheckActive();
    if (InEditModes(state_))
        return;
    // Editing an empty dataset starts an insert, since there is no row to copy into the buffer.
    if (IsEmpty()) {
        Insert();
        return;
    }
    Fire(BeforeEdit, *this);
    // The edit works on a copy, so Cancel only has to throw the buffer away.
    buf_ = rows_[size_t(cur_)]->values;
    bufModified_.assign(buf_.size(), false);
    modified_ = false;
    SetState(TDataSetState::dsEdit);
    DataEvent(TDataEvent::deRecordChange);
    Fire(AfterEdit, *this);
}

// Puts an empty row into rows_ at once, before the current row or at the end, and makes it
// current. It is part of the list before Post, so Cancel and a failing OnNewRecord have to take it
// out again.
void TDataSet::BeginInsert(bool append)
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeInsert, *this);
    Fire(BeforeScroll, *this);
    if (append)
        FetchAllRows();
    auto row = std::make_shared<TRecordData>();
    row->values.assign(fields_.size(), Variant());
    row->isNew = true;
    const long oldCur = cur_;
    size_t pos;
    // Covers appending, an empty list and rows without a current one. In the last case the new row
    // goes to the front with an ordinal 1 below the first row's.
    if (append || rows_.empty() || cur_ < 0) {
        pos = append ? rows_.size() : 0;
        row->ordinal = nextOrdinal_;
        if (append || rows_.empty())
            nextOrdinal_ += 1;
        else
            row->ordinal = rows_.front()->ordinal - 1;
    } else {
        pos = size_t(cur_);
        double after = rows_[pos]->ordinal;
        // The ordinal falls halfway between the neighbours: between 2 and 3 it is 2.5, and before
        // the first row, at 0, it is -0.5. No other row has to be renumbered.
        double before = pos > 0 ? rows_[pos - 1]->ordinal : after - 1;
        row->ordinal = (before + after) / 2;
    }
    rows_.insert(rows_.begin() + long(pos), row);
    cur_ = long(pos);
    bof_ = eof_ = false;
    buf_ = row->values;
    bufModified_.assign(buf_.size(), false);
    SetState(TDataSetState::dsInsert);
    try {
        Fire(OnNewRecord, *this);
    } catch (...) {
        rows_.erase(rows_.begin() + long(pos));
        // Goes back to the earlier position, kept within the rows that remain; a position of -1
        // becomes 0 if there are rows.
        cur_ = rows_.empty() ? -1 : std::min<long>(std::max<long>(oldCur, 0), long(rows_.size()) - 1);
        if (rows_.empty())
            bof_ = eof_ = true;
        ClearBuffer();
        SetState(TDataSetState::dsBrowse);
        DataEvent(TDataEvent::deDataSetChange);
        throw;
    }
    // Values set by OnNewRecord do not count as changes, so CheckBrowseMode cancels an insert that
    // the user has not touched.
    modified_ = false;
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterInsert, *this);
    Fire(AfterScroll, *this);
}

void TDataSet::Insert() { BeginInsert(false); }
void TDataSet::Append() { BeginInsert(true); }

// Collects the links' values, checks the required fields and copies the buffer into the row. What
// is written here is the row in memory; with cached updates it also becomes a pending change.
void TDataSet::Post()
{
    CheckActive();
    UpdateRecord();
    if (!InEditModes(state_))
        return;
    DataEvent(TDataEvent::deCheckBrowseMode);
    Fire(BeforePost, *this);
    // Checked before the row is touched, so on an error the dataset stays in its edit state with
    // the buffer intact.
    for (const auto& f : fields_)
        if (f->Required && buf_[size_t(f->Index())].IsNull())
            throw EDatabaseError(msg::FieldRequired(f->DisplayName()));
    TRecordData& row = *rows_.at(size_t(cur_));
    if (cachedUpdates_) {
        if (state_ == TDataSetState::dsInsert) {
            row.status = TUpdateStatus::usInserted;
            row.seq = ++seq_;
        } else {
            // The original is saved only at the first change. If a price goes from 10 to 12 and
            // then to 15, the old value remains 10.
            if (!row.isNew && !row.hasOriginal) {
                row.original = row.values;
                row.hasOriginal = true;
            }
            // A row changed again keeps its first sequence number, so its place in the order of
            // ApplyUpdates does not move.
            if (row.status == TUpdateStatus::usUnmodified) {
                row.status = row.isNew ? TUpdateStatus::usInserted : TUpdateStatus::usModified;
                row.seq = ++seq_;
            }
        }
        row.values = buf_;
    } else {
        // Without cached updates nothing stays pending: the posted values also become the row's
        // old values.
        row.values = buf_;
        row.isNew = false;
        row.hasOriginal = false;
        row.original.clear();
    }
    ClearBuffer();
    modified_ = false;
    SetState(TDataSetState::dsBrowse);
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterPost, *this);
}

void TDataSet::Cancel()
{
    if (!InEditModes(state_))
        return;
    DataEvent(TDataEvent::deCheckBrowseMode);
    Fire(BeforeCancel, *this);
    // The inserted row stood before the former current one, so after the erase the same index
    // names that row again. After an append the index lies past the end and is moved back to the
    // last row.
    if (state_ == TDataSetState::dsInsert && cur_ >= 0 && size_t(cur_) < rows_.size()) {
        rows_.erase(rows_.begin() + cur_);
        if (rows_.empty() && EnsureRow(0))
            cur_ = 0;
        if (cur_ >= long(rows_.size()))
            cur_ = long(rows_.size()) - 1;
        if (rows_.empty()) {
            cur_ = -1;
            bof_ = eof_ = true;
        }
    }
    ClearBuffer();
    modified_ = false;
    SetState(TDataSetState::dsBrowse);
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterCancel, *this);
}

// Takes the current row out of the list; while inserting, it only cancels the insert. With cached
// updates the row moves to deleted_ until CommitUpdates or CancelUpdates.
void TDataSet::Delete()
{
    CheckActive();
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        throw EDatabaseError(msg::DataSetEmpty);
    DataEvent(TDataEvent::deCheckBrowseMode);
    Fire(BeforeDelete, *this);
    Fire(BeforeScroll, *this);
    // This shared pointer keeps the record alive after it is erased from rows_.
    auto row = rows_.at(size_t(cur_));
    // A row whose insert is still pending is dropped outright instead of being queued as a delete.
    // A row already modified keeps its earlier sequence number.
    if (cachedUpdates_ && row->status != TUpdateStatus::usInserted) {
        if (row->status == TUpdateStatus::usUnmodified)
            row->seq = ++seq_;
        row->status = TUpdateStatus::usDeleted;
        deleted_.push_back(row);
    }
    rows_.erase(rows_.begin() + cur_);
    // Reads the following row if it is not held yet, so that it becomes current. Without this,
    // deleting the last row read so far would step back although more rows wait in the cursor.
    EnsureRow(size_t(cur_));
    if (cur_ >= long(rows_.size()))
        cur_ = long(rows_.size()) - 1;
    bof_ = eof_ = false;
    if (rows_.empty()) {
        cur_ = -1;
        bof_ = eof_ = true;
    }
    ClearBuffer();
    modified_ = false;
    if (state_ != TDataSetState::dsBrowse)
        SetState(TDataSetState::dsBrowse);
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterDelete, *this);
    Fire(AfterScroll, *this);
}

// ---------------------------------------------------------------- cached updates

void TDataSet::SetCachedUpdates(bool value)
{
    if (value == cachedUpdates_)
        return;
    // Switching the cache off throws away the changes still pending.
    if (!value && Active() && UpdatesPending())
        CancelUpdates();
    cachedUpdates_ = value;
}

void TDataSet::SetUpdateObject(TUpdateSQL* updateObject)
{
    if (updateObject_ == updateObject)
        return;
    if (updateObject_)
        updateObject_->Detach(this);
    updateObject_ = updateObject;
    if (updateObject_)
        updateObject_->SetDataSet(this);
}

bool TDataSet::UpdatesPending() const
{
    if (!deleted_.empty())
        return true;
    for (const auto& r : rows_)
        if (r->status != TUpdateStatus::usUnmodified)
            return true;
    return false;
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    // The row's own status is set only by Post, so an insert in progress is reported from the
    // state.
    if (state_ == TDataSetState::dsInsert)
        return TUpdateStatus::usInserted;
    if (cur_ < 0 || size_t(cur_) >= rows_.size())
        return TUpdateStatus::usUnmodified;
    return rows_[size_t(cur_)]->status;
}

// Merges changed and deleted rows in the order in which each was first changed. The plain pointers
// are valid only while rows_ or deleted_ hold those records.
std::vector<TRecordData*> TDataSet::PendingChanges() const
{
    std::vector<TRecordData*> out;
    for (const auto& r : rows_)
        if (r->status != TUpdateStatus::usUnmodified)
            out.push_back(r.get());
    for (const auto& r : deleted_)
        out.push_back(r.get());
    std::stable_sort(out.begin(), out.end(), [](TRecordData* a, TRecordData* b) { return a->seq < b->seq; });
    return out;
}

// Sends the pending changes through the update object in one transaction. The statuses are left as
// they are, so after a failure the same changes can be applied again; after success the caller
// uses CommitUpdates to clear them.
void TDataSet::ApplyUpdates()
{
    CheckActive();
    if (!cachedUpdates_)
        throw EDatabaseError(msg::NoCachedUpdates);
    // Posts an open edit first, so that it is among the changes collected next.
    CheckBrowseMode();
    const auto changes = PendingChanges();
    if (changes.empty())
        return;
    if (!updateObject_)
        throw EDatabaseError(msg::NoUpdateObject);
    TDatabase& db = Database();
    Connection& conn = db.GetConnection();
    // Open datasets on this connection, this one included, finish reading before the first write.
    db.FetchPendingCursors();
    // Inside an outer transaction a failed apply undoes only its own statements.
    Transaction transaction(conn, "QK_APPLY");
    for (TRecordData* row : changes) {
        TUpdateKind kind = row->status == TUpdateStatus::usInserted   ? TUpdateKind::ukInsert
                           : row->status == TUpdateStatus::usDeleted ? TUpdateKind::ukDelete
                                                                      : TUpdateKind::ukModify;
        updateObject_->ApplyRecord(kind, *row);
    }
    transaction.Commit();
}

// Makes the present values the new starting point. It sends nothing to the database, so it belongs
// after a successful ApplyUpdates.
void TDataSet::CommitUpdates()
{
    CheckActive();
    for (auto& r : rows_) {
        if (r->status == TUpdateStatus::usUnmodified && !r->hasOriginal && !r->isNew)
            continue;
        if (r->status == TUpdateStatus::usUnmodified && r->isNew)
            continue;   // the record being inserted, not posted yet
        r->status = TUpdateStatus::usUnmodified;
        r->hasOriginal = false;
        r->original.clear();
        r->isNew = false;
        r->seq = 0;
    }
    deleted_.clear();
}

// Goes back to the rows as they were before the cached changes: inserted rows go, changed ones get
// their originals back and deleted ones return.
void TDataSet::CancelUpdates()
{
    CheckActive();
    Cancel();
    // Remembered by pointer, because the indexes change when the list is rebuilt.
    std::shared_ptr<TRecordData> current = cur_ >= 0 && size_t(cur_) < rows_.size() ? rows_[size_t(cur_)] : nullptr;
    std::vector<std::shared_ptr<TRecordData>> kept;
    for (auto& r : rows_) {
        if (r->status == TUpdateStatus::usInserted)
            continue;
        if (r->hasOriginal) {
            r->values = r->original;
            r->hasOriginal = false;
            r->original.clear();
        }
        r->status = TUpdateStatus::usUnmodified;
        r->seq = 0;
        kept.push_back(r);
    }
    for (auto& r : deleted_) {
        if (r->hasOriginal) {
            r->values = r->original;
            r->hasOriginal = false;
            r->original.clear();
        }
        r->status = TUpdateStatus::usUnmodified;
        r->seq = 0;
        kept.push_back(r);
    }
    // Deleted rows were added at the end, so the list must be sorted again: deleting ordinal 1
    // from 0, 1, 2 leaves 0, 2, 1 here, which sorts back to 0, 1, 2.
    const bool resort = !deleted_.empty();
    deleted_.clear();
    if (resort)
        std::stable_sort(kept.begin(), kept.end(),
                         [](const auto& a, const auto& b) { return a->ordinal < b->ordinal; });
    rows_ = std::move(kept);
    long index = -1;
    if (current) {
        auto it = std::find(rows_.begin(), rows_.end(), current);
        if (it != rows_.end())
            index = long(it - rows_.begin());
    }
    // The current row was itself a dropped insert, so the nearest index still in range is used.
    if (index < 0)
        index = std::min<long>(std::max<long>(cur_, 0), long(rows_.size()) - 1);
    cur_ = rows_.empty() ? -1 : index;
    bof_ = eof_ = rows_.empty();
    DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::RevertRecord()
{
    CheckActive();
    Cancel();
    if (cur_ < 0 || size_t(cur_) >= rows_.size())
        return;
    auto& r = rows_[size_t(cur_)];
    // Reverting an insert removes the row, and the next one, read from the cursor if need be,
    // takes its place.
    if (r->status == TUpdateStatus::usInserted) {
        rows_.erase(rows_.begin() + cur_);
        EnsureRow(size_t(cur_));
        if (cur_ >= long(rows_.size()))
            cur_ = long(rows_.size()) - 1;
        if (rows_.empty())
            bof_ = eof_ = true;
    } else if (r->status == TUpdateStatus::usModified) {
        if (r->hasOriginal)
            r->values = r->original;
        r->hasOriginal = false;
        r->original.clear();
        r->status = TUpdateStatus::usUnmodified;
        r->seq = 0;
    }
    DataEvent(TDataEvent::deDataSetChange);
}

TUpdatesState TDataSet::SaveUpdatesState()
{
    CheckActive();
    // Restoring replaces the whole of rows_, so a row fetched after the snapshot would be lost.
    // Reading everything now prevents that.
    FetchAllRows();
    TUpdatesState s;
    s.data_ = std::make_shared<TUpdatesState::Data>();
    for (const auto& r : rows_)
        s.data_->copies.emplace_back(r, *r);
    for (const auto& r : deleted_)
        s.data_->copies.emplace_back(r, *r);
    s.data_->rows = rows_;
    s.data_->deleted = deleted_;
    s.data_->seq = seq_;
    s.data_->nextOrdinal = nextOrdinal_;
    s.data_->state = state_;
    s.data_->current = cur_ >= 0 && size_t(cur_) < rows_.size() ? rows_[size_t(cur_)] : nullptr;
    s.data_->buf = buf_;
    return s;
}

// Puts rows, statuses, numbering and position back as saved, but lets the record that was being
// edited keep the values it shows now. An empty state does nothing.
void TDataSet::RestoreUpdatesState(const TUpdatesState& state)
{
    CheckActive();
    if (!state.data_)
        return;
    const auto& d = *state.data_;
    // the values the user now sees on the record that was being edited
    std::vector<Variant> live;
    // Must be taken before the copies are written back, since that overwrites the current record's
    // values.
    if (InEditModes(state_))
        live = buf_;
    else if (d.current)
        live = d.current->values;
    for (const auto& [ptr, copy] : d.copies)
        *ptr = copy;
    rows_ = d.rows;
    deleted_ = d.deleted;
    seq_ = d.seq;
    nextOrdinal_ = d.nextOrdinal;
    long index = -1;
    if (d.current) {
        auto it = std::find(rows_.begin(), rows_.end(), d.current);
        if (it != rows_.end())
            index = long(it - rows_.begin());
    }
    // If the saved current row is not in the list, the first row is used.
    cur_ = index >= 0 ? index : (rows_.empty() ? -1 : 0);
    bof_ = eof_ = rows_.empty();
    if (InEditModes(d.state) && cur_ >= 0) {
        // The live values are used only when there is one for each field; otherwise the saved
        // buffer is.
        buf_ = live.size() == fields_.size() ? live : d.buf;
        bufModified_.assign(buf_.size(), false);
        // Marks the reopened edit as changed, so that CheckBrowseMode posts it instead of
        // cancelling it.
        modified_ = true;
        SetState(d.state);
    } else {
        ClearBuffer();
        modified_ = false;
        SetState(TDataSetState::dsBrowse);
    }
    DataEvent(TDataEvent::deDataSetChange);
}

// ---------------------------------------------------------------- data sources and links

TDataLink::~TDataLink() { SetDataSource(nullptr); }

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source_ == source)
        return;
    MoveBetweenLists(source_ ? &source_->links_ : nullptr, source ? &source->links_ : nullptr, this);
    // Set before ActiveChanged, so a link that asks for its dataset there gets the new one.
    source_ = source;
    ActiveChanged();
}

TDataSet* TDataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool TDataLink::Active() const { return source_ && source_->Enabled && source_->DataSet() && source_->DataSet()->Active(); }

bool TDataLink::Editing() const
{
    return Active() && InEditModes(source_->DataSet()->State());
}

bool TDataLink::Edit()
{
    // The source may decline, for instance with AutoEdit off, so the result is the state really
    // reached.
    if (source_ && !Editing())
        source_->Edit();
    return Editing();
}

TDataSource::~TDataSource()
{
    // Done while the links are still attached, so they learn that the data has gone. Their
    // pointers are then cleared directly, leaving links_ alone.
    SetDataSet(nullptr);
    for (auto* l : std::vector<TDataLink*>(links_))
        l->source_ = nullptr;
}

void TDataSource::SetDataSet(TDataSet* ds)
{
    if (dataSet_ == ds)
        return;
    MoveBetweenLists(dataSet_ ? &dataSet_->sources_ : nullptr, ds ? &ds->sources_ : nullptr, this);
    dataSet_ = ds;
    // Takes the new dataset's state as the starting point; otherwise the next state event would be
    // compared with the previous dataset's state.
    lastState_ = State();
    for (auto* l : std::vector<TDataLink*>(links_))
        l->ActiveChanged();
}

void TDataSource::Edit()
{
    if (AutoEdit && dataSet_ && dataSet_->State() == TDataSetState::dsBrowse)
        dataSet_->Edit();
}

void TDataSource::Notify(TDataEvent event, TField* field)
{
    if (!Enabled)
        return;
    // A copy, since a link may attach or detach while it is being notified.
    const auto links = links_;
    switch (event) {
    case TDataEvent::deUpdateState: {
        const TDataSetState now = State();
        // Only real transitions reach the links: from browse to edit calls EditingChanged, while
        // from edit to insert calls neither method, as both are edit modes.
        const bool activeChanged = (lastState_ == TDataSetState::dsInactive) != (now == TDataSetState::dsInactive);
        const bool editingChanged = InEditModes(lastState_) != InEditModes(now);
        // Updated before the handlers run, so a state event raised inside one compares with the
        // right state.
        lastState_ = now;
        if (OnStateChange)
            OnStateChange(*this);
        for (auto* l : links) {
            if (activeChanged)
                l->ActiveChanged();
            if (editingChanged)
                l->EditingChanged();
        }
        // A dataset that has just opened also counts as new data. This comes after the links have
        // been told that they are active.
        if (activeChanged && OnDataChange && now != TDataSetState::dsInactive)
            OnDataChange(*this, nullptr);
        break;
    }
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
        if (OnDataChange)
            OnDataChange(*this, field);
        for (auto* l : links)
            l->RecordChanged(field);
        break;
    case TDataEvent::deDataSetChange:
        if (OnDataChange)
            OnDataChange(*this, nullptr);
        for (auto* l : links)
            l->DataSetChanged();
        break;
    case TDataEvent::deDataSetScroll:
        if (OnDataChange)
            OnDataChange(*this, nullptr);
        for (auto* l : links)
            l->DataSetScrolled(0);
        break;
    case TDataEvent::deLayoutChange:
        for (auto* l : links)
            l->LayoutChanged();
        break;
    case TDataEvent::deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(*this);
        for (auto* l : links)
            l->UpdateData();
        break;
    case TDataEvent::deCheckBrowseMode:
        break;
    }
}

} // namespace qk::db
