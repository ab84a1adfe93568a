#pragma once
// The records of a dataset as a grid shows them: every row of the dataset in
// its order, read once per opening (as the grids of the original load their
// data), with the values read straight from the rows, so that painting a
// grid never moves the dataset. The record being edited shows the edit
// buffer.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/dataset.h"

namespace qk::ui {

class TGridDataLink : public db::TDataLink {
public:
    TGridDataLink() = default;
    ~TGridDataLink() override;

    // Number of records and the dataset's current record (-1 when none).
    int RecordCount() const { return int(rows_.size()); }
    int CurrentRecord() const;
    // The value and the display text of a field in a record.
    Variant Value(int record, const db::TField& field) const;
    std::string DisplayText(int record, const db::TField& field) const;
    db::TField* FindField(const std::string& name) const;
    // Makes a record the dataset's current one (posts a pending edit first,
    // as leaving a row of a grid does). Does nothing for the current one.
    void GoToRecord(int record);
    // Reads the rows again.
    void Refresh();

    // Callbacks to the grid.
    std::function<void()> OnRecordsChanged;   // the set of records changed
    std::function<void()> OnValuesChanged;    // values of shown records changed
    std::function<void()> OnCurrentChanged;   // the dataset moved to another record
    std::function<void()> OnLayoutChanged;    // fields changed (opened or closed)
    std::function<void()> OnEditingChanged;

    void ActiveChanged() override;
    void EditingChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int) override;
    void RecordChanged(db::TField* field) override;
    void LayoutChanged() override;

private:
    void Sync(bool layout);
    void Reload();
    std::vector<db::TBookmark> rows_;
    bool loaded_ = false;
    bool loading_ = false;
    int syncDepth_ = 0;
    int lastCurrent_ = -2;
    std::vector<std::string> fieldNames_;
};

// Compares two values for sorting: nulls first, numbers and dates by value,
// text by its characters.
int CompareValues(const Variant& a, const Variant& b);

} // namespace qk::ui
