#pragma once
// The data a report walks through. The engine knows datasets only through this
// interface; the database layer supplies an adapter for its queries, tests use
// the in-memory table below.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace qk::report {

class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual int RecordCount() const = 0;
    // The field's display text on the current record (the dataset's own
    // formatting); empty for a null value.
    virtual QString FieldText(const QString& name) const = 0;
    // The field's value on the current record: a null QVariant for null,
    // numbers as int/qlonglong/double, dates as QDate/QDateTime, text as QString.
    virtual QVariant FieldValue(const QString& name) const = 0;
};

// A table held in memory. Field names are case-insensitive, as dataset field
// names are. Display texts: text as stored, whole numbers in plain digits,
// fractions with the decimal comma (shortest form), dates "dd/mm/yyyy",
// date-times "dd/mm/yyyy hh:mm:ss". A field that does not exist throws
// std::out_of_range with its name.
class MemoryDataSource final : public ReportDataSource {
public:
    MemoryDataSource() = default;
    explicit MemoryDataSource(QStringList fields) : fields_(std::move(fields)) {}

    void SetFields(QStringList fields) { fields_ = std::move(fields); }
    const QStringList& Fields() const { return fields_; }
    // Appends a record; values in field order (missing values are null).
    void AddRow(std::vector<QVariant> values);
    void Clear() { rows_.clear(); pos_ = 0; }

    void First() override { pos_ = 0; }
    void Next() override { if (pos_ < int(rows_.size())) ++pos_; }
    bool Eof() const override { return pos_ >= int(rows_.size()); }
    int RecordCount() const override { return int(rows_.size()); }
    QString FieldText(const QString& name) const override;
    QVariant FieldValue(const QString& name) const override;

    int RecNo() const { return pos_ + 1; }   // 1-based, as datasets count

    static QString DisplayText(const QVariant& value);

private:
    int FieldIndex(const QString& name) const;

    QStringList fields_;
    std::vector<std::vector<QVariant>> rows_;
    int pos_ = 0;
};

} // namespace qk::report
