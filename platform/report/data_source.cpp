/*
 * Serves the current row of a table held in memory: FieldText reads through FieldValue, which
 * resolves the name before it looks at the row, and the static DisplayText formats the result,
 * also for values that come from no row.
 */
#include "platform/report/data_source.h"

#include <QDate>
#include <QDateTime>
#include <stdexcept>

namespace qk::report {

void MemoryDataSource::AddRow(std::vector<QVariant> values)
{
    // Fits the row to the fields known at this call: with three fields, two values gain an invalid
    // QVariant and a fourth value is dropped.
    values.resize(size_t(fields_.size()));
    rows_.push_back(std::move(values));
}

int MemoryDataSource::FieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    throw std::out_of_range("Field '" + name.toStdString() + "' not found");
}

QVariant MemoryDataSource::FieldValue(const QString& name) const
{
    int i = FieldIndex(name);
    if (Eof()) return {};
    return rows_[size_t(pos_)][size_t(i)];
}

QString MemoryDataSource::FieldText(const QString& name) const
{
    return DisplayText(FieldValue(name));
}

QString MemoryDataSource::DisplayText(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen digits hide binary noise: 0.1 + 0.2 gives "0,3".
        QString s = QString::number(v.toDouble(), 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return v.toString();
    }
}

} // namespace qk::report
