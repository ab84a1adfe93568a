/*
 * Feeds a report from a dataset: the report steps through the rows and asks for each field by
 * name, as display text or as a typed value. Both reads go through one cached field lookup, and
 * typed values then pass through a conversion that turns day counts into Qt dates. Laying out
 * moves the shared cursor, so a wrapper around the whole run saves the position and puts it back.
 */
#include "framework/dataset_source.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

#include "platform/db/fields.h"
#include "platform/report/report.h"

namespace qk::framework {

namespace {

QDateTime DiaParaQDateTime(TDateTime d, bool& temHora)
{
    // Day counts run from 1899-12-30; before it the fraction still counts
    // forwards from midnight (-1.25 is 1899-12-29 06:00).
    const double dias = std::trunc(d);
    double fracao = std::fabs(d - dias);
    qint64 ms = qint64(std::llround(fracao * 86400000.0));
    qint64 diaInteiro = qint64(dias);
    // Rounding can reach a full day: 2.9999999999 gives 86400000 ms, which is no valid QTime, so
    // it becomes day 3 at 00:00.
    if (ms >= 86400000) {
        ms -= 86400000;
        diaInteiro += d < 0 ? -1 : 1;
    }
    temHora = ms != 0;
    const QDate data = QDate(1899, 12, 30).addDays(diaInteiro);
    return QDateTime(data, QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

} // namespace

QVariant DataSetReportSource::ToQVariant(const Variant& v, qk::db::TFieldType type)
{
    using T = Variant::Type;
    using qk::db::TFieldType;
    switch (v.type()) {
    case T::Null: return QVariant();
    case T::Integer: return QVariant(qlonglong(v.AsInteger()));
    case T::Float:
        // A date field may deliver its day count as a plain float; it takes the date path below.
        if (type == TFieldType::ftDate || type == TFieldType::ftDateTime) break;
        return QVariant(v.AsFloat());
    case T::Boolean: return QVariant(v.AsBoolean());
    case T::Text: return QVariant(QString::fromStdString(v.AsString()));
    case T::Blob: {
        const std::string& b = v.AsBlob()->bytes;
        return QVariant(QByteArray(b.data(), qsizetype(b.size())));
    }
    case T::DateTime: break;
    }
    bool temHora = false;
    const QDateTime dt = DiaParaQDateTime(v.AsDateTime(), temHora);
    // In an ftDateTime field 1.5 gives 1899-12-31 12:00 as QDateTime, while 1.0 gives only the
    // QDate.
    if (type == TFieldType::ftDate || !temHora) return QVariant(dt.date());
    return QVariant(dt);
}

void DataSetReportSource::First()
{
    if (!ds_.Active()) ds_.Open();
    ds_.First();
}

qk::db::TField* DataSetReportSource::Field(const QString& name) const
{
    auto it = cache_.constFind(name);
    // The cached pointer is only compared here, so one left from before a reopening leads to a new
    // lookup.
    if (it != cache_.constEnd() && it->index >= 0 && it->index < ds_.FieldCount() &&
        &ds_.Fields(it->index) == it->field)
        return it->field;
    qk::db::TField& f = ds_.FieldByName(name.toStdString());   // raises for an unknown field
    cache_.insert(name, Entrada{f.Index(), &f});
    return &f;
}

QString DataSetReportSource::FieldText(const QString& name) const
{
    if (name.isEmpty() || Eof()) return {};
    return QString::fromStdString(Field(name)->DisplayText());
}

QVariant DataSetReportSource::FieldValue(const QString& name) const
{
    if (name.isEmpty() || Eof()) return {};
    qk::db::TField* f = Field(name);
    return ToQVariant(f->Value(), f->DataType());
}

qk::report::ReportPages PreparaSobreDataSet(qk::report::Report& report, qk::db::TDataSet* ds)
{
    if (!ds) return report.Prepare();
    // A dataset closed until now has no position to save, so the bookmark stays empty and the
    // restore skips it.
    qk::db::TBookmark marca = ds->Active() ? ds->GetBookmark() : qk::db::TBookmark();
    ds->DisableControls();
    auto restaura = [&] {
        try {
            // The position goes back before the controls are enabled, so they never show the
            // report's last row. An error here is swallowed so that it cannot replace the layout's
            // own.
            if (marca && ds->Active() && ds->BookmarkValid(marca)) ds->GotoBookmark(marca);
        } catch (...) {
        }
        ds->EnableControls();
    };
    qk::report::ReportPages paginas;
    try {
        paginas = report.Prepare();
    } catch (...) {
        restaura();
        throw;
    }
    restaura();
    return paginas;
}

} // namespace qk::framework
