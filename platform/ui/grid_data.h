#pragma once
// The records of a dataset as a grid shows them: every row of the dataset in
// its order, read once per opening (as the grids of the original load their
// data), with the values read straight from the rows, so that painting a
// grid never moves the dataset. The record being edited shows the edit
// buffer.
#include <QAbstractTableModel>
#include <QVariant>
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

// Runs `visit` on every record of a dataset without disturbing anyone: its
// scroll events are held back and the other controls stay out of it, and the
// record that was current comes back. An error ends the walk quietly: false.
bool VisitRecordsQuietly(db::TDataSet& ds, const std::function<void()>& visit);

// Compares two values for sorting: nulls first, numbers and dates by value,
// text by its characters.
int CompareValues(const Variant& a, const Variant& b);

// The table model under both grids: the resets and value refreshes that the
// grid's data link asks for, and the edit of a cell.
class TGridTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The set of records changed.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    // Values of shown records changed.
    void Values() {
        if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

protected:
    // Puts the typed text into a field of the dataset's current record, the
    // dataset put into edit first. False when there is no field or the
    // dataset will not edit.
    static bool EditText(TGridDataLink& link, db::TField* field, const QVariant& value);
};

} // namespace qk::ui
