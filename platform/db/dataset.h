#pragma once
// Datasets: rows of a result with a current record, states (browse, edit,
// insert), events, cached updates and the data links through which controls
// follow a dataset.
//
// Rows are read from the cursor when navigation needs them (opening reads
// only the first row); RecordCount and Last read them all.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/db_types.h"
#include "platform/db/fields.h"

namespace qk::db {

class TDatabase;
class TSession;
class TDataSource;
class TUpdateSQL;

// One record of a dataset as kept in memory.
struct TRecordData {
    std::vector<Variant> values;      // current values
    std::vector<Variant> original;    // values before the cached change (when hasOriginal)
    bool hasOriginal = false;
    bool isNew = false;               // inserted here, not read from the database
    TUpdateStatus status = TUpdateStatus::usUnmodified;
    uint64_t seq = 0;                 // order of the first cached change
    double ordinal = 0;               // position among the rows, for restoring deleted ones
};

// A remembered record position. Empty when default-constructed.
struct TBookmark {
    std::shared_ptr<TRecordData> row;
    size_t hint = 0;
    explicit operator bool() const { return bool(row); }
};

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

enum class TDataEvent {
    deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord,
    deUpdateState, deCheckBrowseMode
};

// A saved picture of a dataset's rows and cache (SaveUpdatesState).
class TUpdatesState {
public:
    bool Empty() const { return !data_; }
private:
    friend class TDataSet;
    struct Data;
    std::shared_ptr<Data> data_;
};

class TDataSet {
public:
    using TDataSetNotifyEvent = std::function<void(TDataSet&)>;

    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    std::string Name;
    int Tag = 0;

    // --- opening ---
    void Open();
    void Close();
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool value) { value ? Open() : Close(); }
    TDataSetState State() const { return state_; }
    // A record is being edited or inserted (not yet posted or cancelled).
    bool Editing() const { return InEditModes(state_); }

    // --- fields ---
    int FieldCount() const { return int(fields_.size()); }
    TField& Fields(int i) const { return *fields_.at(size_t(i)); }
    TField* FindField(std::string_view name) const;
    TField& FieldByName(std::string_view name) const;     // raises "Campo 'X' não encontrado"
    std::vector<std::string> FieldNames() const;

    // --- navigation ---
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty();
    int RecNo() const;                 // 1-based; 0 when there is no record
    void SetRecNo(int recNo);
    int RecordCount();                 // reads every row
    bool Locate(const std::string& keyFields, const std::vector<Variant>& keyValues, TLocateOptions options = 0);
    bool Locate(const std::string& keyField, const Variant& keyValue, TLocateOptions options = 0)
    {
        return Locate(keyField, std::vector<Variant>{keyValue}, options);
    }
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);
    void FreeBookmark(TBookmark& bookmark) { bookmark = TBookmark(); }
    bool BookmarkValid(const TBookmark& bookmark) const;
    TBookmark Bookmark() const { return GetBookmark(); }
    void SetBookmark(const TBookmark& b) { GotoBookmark(b); }

    void DisableControls() { ++disableCount_; }
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // --- editing ---
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();            // posts a changed record, cancels an unchanged one
    void UpdateRecord();               // asks the controls to store what they hold
    bool Modified() const { return modified_; }

    // --- cached updates ---
    bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool value);
    TUpdateSQL* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(TUpdateSQL* updateObject);
    bool UpdatesPending() const;
    TUpdateStatus UpdateStatus() const;   // of the current record
    // Sends the cached changes through the update object's statements, in the
    // order they were made, as one unit (a transaction of its own, or a
    // savepoint inside the caller's). Raises when a statement touches other
    // than exactly one row or fails; the cache and the rows stay as they were
    // in every case (CommitUpdates empties the cache).
    void ApplyUpdates();
    void CommitUpdates();              // forgets the cached changes, keeping the rows as they are
    void CancelUpdates();              // undoes the cached changes in the rows
    void RevertRecord();               // undoes the current record's cached change
    // Saves and restores the rows with their cache, the state and the record
    // being edited, so that a save whose transaction rolled back can put
    // everything back as it was before the save, keeping the values the user
    // typed in the record being edited.
    TUpdatesState SaveUpdatesState();
    void RestoreUpdatesState(const TUpdatesState& state);

    // --- database ---
    std::string DatabaseName;
    TSession* Session = nullptr;       // registry the name is looked up in (the default session when null)
    // The database named by DatabaseName (raises when there is none).
    TDatabase& Database() const;

    // --- events ---
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, OnNewRecord;
    TDataSetNotifyEvent BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost;
    TDataSetNotifyEvent BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete;

    // --- for fields, update objects and data sources ---
    const Variant& FieldData(int index) const;
    Variant OldFieldData(int index) const;
    bool FieldModified(int index) const;
    void SetFieldData(TField& field, const Variant& value);
    // Value of a field in a cached record: the new or the old value.
    static Variant RecordValue(const TRecordData& row, int index, bool old);
    void FetchAllRows();               // reads the rest of the result
    void DataEvent(TDataEvent event, TField* field = nullptr);

protected:
    // Runs the statement: fills the columns and returns the cursor.
    virtual std::unique_ptr<Cursor> OpenCursor(std::vector<ColumnInfo>& columns) = 0;
    virtual void CloseCursor() {}

private:
    friend class TDataSource;
    void CheckActive() const;
    void SetState(TDataSetState s);
    bool FetchOne();
    bool EnsureRow(size_t index);
    void ResetPosition();
    void InternalClose(bool events);
    void BeginInsert(bool append);
    std::vector<TRecordData*> PendingChanges() const;
    void ClearBuffer();

    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<ColumnInfo> columns_;
    std::vector<std::shared_ptr<TRecordData>> rows_;
    // Records of the last opening that nothing else holds, kept for reuse so
    // that reopening a query (paging, refreshing) does not allocate per row.
    std::vector<std::shared_ptr<TRecordData>> spare_;
    std::vector<std::shared_ptr<TRecordData>> deleted_;
    std::unique_ptr<Cursor> cursor_;
    double nextOrdinal_ = 0;
    long cur_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    TDataSetState state_ = TDataSetState::dsInactive;
    std::vector<Variant> buf_;
    std::vector<bool> bufModified_;
    bool modified_ = false;
    int disableCount_ = 0;
    bool suppressedEvents_ = false;
    bool cachedUpdates_ = false;
    TUpdateSQL* updateObject_ = nullptr;
    uint64_t seq_ = 0;
    TDatabase* openDb_ = nullptr;
    std::vector<TDataSource*> sources_;
};

// A data-aware control's tie to a data source. Override what the control needs.
class TDataLink {
public:
    virtual ~TDataLink();
    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    bool Active() const;
    bool Editing() const;
    bool Edit();                        // puts the dataset in edit state when the source allows it

    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void DataSetChanged() {}
    virtual void DataSetScrolled(int) { DataSetChanged(); }
    virtual void RecordChanged(TField*) { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void UpdateData() {}        // store the control's text into its field

private:
    friend class TDataSource;
    TDataSource* source_ = nullptr;
};

class TDataSource {
public:
    TDataSource() = default;
    explicit TDataSource(TDataSet* ds) { SetDataSet(ds); }
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    std::string Name;
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* ds);
    TDataSetState State() const { return dataSet_ ? dataSet_->State() : TDataSetState::dsInactive; }
    bool Enabled = true;
    bool AutoEdit = true;
    void Edit();                        // AutoEdit: browse → edit

    std::function<void(TDataSource&, TField*)> OnDataChange;
    std::function<void(TDataSource&)> OnStateChange;
    std::function<void(TDataSource&)> OnUpdateData;

    const std::vector<TDataLink*>& Links() const { return links_; }

private:
    friend class TDataSet;
    friend class TDataLink;
    void Notify(TDataEvent event, TField* field);
    std::vector<TDataLink*> links_;
    TDataSet* dataSet_ = nullptr;
    TDataSetState lastState_ = TDataSetState::dsInactive;
};

} // namespace qk::db
