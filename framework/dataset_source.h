#pragma once
// A dataset of the database layer as the data a report walks through.
//
// Texts are the fields' own display texts (their display formats included);
// values are typed for the report's masks: null as a null QVariant, whole
// numbers as qlonglong, other numbers as double, dates (day counts in the
// dataset) as QDate when the field is a date or the value has no time of
// day, as QDateTime otherwise, booleans as bool, text as QString and bytes
// as QByteArray. A report reads a closed dataset by opening it first, as the
// report components do. An empty field name reads as an empty text (a grid
// column that no field feeds); any other unknown field raises the dataset's
// "Campo 'X' não encontrado".
#include <QHash>
#include <QString>
#include <QVariant>

#include "platform/core/variant.h"
#include "platform/db/dataset.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"

namespace qk::report {
class Report;
}

namespace qk::framework {

class DataSetReportSource final : public qk::report::ReportDataSource {
public:
    explicit DataSetReportSource(qk::db::TDataSet& dataSet) : ds_(dataSet) {}

    qk::db::TDataSet& DataSet() const { return ds_; }

    void First() override;
    void Next() override { ds_.Next(); }
    bool Eof() const override { return !ds_.Active() || ds_.Eof(); }
    int RecordCount() const override { return ds_.Active() ? ds_.RecordCount() : 0; }
    QString FieldText(const QString& name) const override;
    QVariant FieldValue(const QString& name) const override;

    // The report's typed value of a field's value (see above).
    static QVariant ToQVariant(const Variant& value, qk::db::TFieldType type);

private:
    qk::db::TField* Field(const QString& name) const;

    qk::db::TDataSet& ds_;
    // Field lookups by name: the field's position and object, trusted only
    // while the dataset still has that object at that position (reopening
    // makes new fields).
    struct Entrada {
        int index = -1;
        qk::db::TField* field = nullptr;
    };
    mutable QHash<QString, Entrada> cache_;
};

// Lays a report out over a dataset (the report's data source must already
// read it, or be null) without disturbing the screen: the controls bound to
// the dataset are disabled meanwhile, and the current record is the same
// afterwards, also when the layout fails.
qk::report::ReportPages PreparaSobreDataSet(qk::report::Report& report, qk::db::TDataSet* dataSet);

} // namespace qk::framework
