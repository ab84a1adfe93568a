/*
 * Builds the report's object tree and does its small calculations: a report owns its bands, a band
 * owns its controls, and callers receive bare pointers into that tree. Additions go through
 * Report::AddBand and ReportBand::Add, which set the back links that later calls such as
 * restacking rely on. Aggregates carry running state, fed value by value and read back through
 * Value. FormatMasked and the page geometry functions turn stored values into text and design
 * units, while the ReportPage lookups search the items of a laid-out page.
 */
#include "platform/report/report.h"

#include <QDate>
#include <algorithm>

#include "platform/core/format.h"

namespace qk::report {

// ---- controls --------------------------------------------------------------

void ReportControl::BringToFront()
{
    if (band_) band_->Restack(this, true);
}

void ReportControl::SendToBack()
{
    if (band_) band_->Restack(this, false);
}

void ReportImage::SetPicture(const QImage& img)
{
    picture_ = img;
    // A null picture leaves the box as it was, so clearing the image does not collapse the control
    // to zero size.
    if (autoSize_ && !picture_.isNull()) {
        SetWidth(picture_.width());
        SetHeight(picture_.height());
    }
}

void ReportImage::SetAutoSize(bool on)
{
    autoSize_ = on;
    // Setting the same picture again applies the size at once when the option is turned on;
    // turning it off keeps the current box.
    SetPicture(picture_);
}

void ReportAggregate::Accumulate(const QVariant& v)
{
    // Counting comes before the null test because Count counts records, not values: a record with
    // a null field still adds one.
    if (fn_ == AggregateKind::Count) {
        ++count_;
        any_ = true;
        return;
    }
    if (v.isNull() || !v.isValid()) return;   // nulls do not take part, as in SQL
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok) {
        QString s = v.toString();
        // Text with a decimal comma fails the first conversion; "12,5" becomes "12.5" here and
        // adds 12.5.
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        d = s.toDouble(&ok);
        if (!ok) return;
    }
    sum_ += d;
    ++count_;
    // The first value must seed both extremes. Without any_, the initial 0 would remain the
    // minimum of 5 and 8.
    if (!any_ || d < min_) min_ = d;
    if (!any_ || d > max_) max_ = d;
    any_ = true;
}

double ReportAggregate::Value() const
{
    switch (fn_) {
    case AggregateKind::Sum: return sum_;
    case AggregateKind::Count: return double(count_);
    // Only values that converted are in count_, so 10, null and 20 average to 15; with no values
    // the result is 0 rather than a division by zero.
    case AggregateKind::Average: return count_ ? sum_ / double(count_) : 0.0;
    case AggregateKind::Min: return min_;
    case AggregateKind::Max: return max_;
    }
    return 0.0;
}

// ---- bands -----------------------------------------------------------------

template <class T, class... A>
T* ReportBand::Add(A&&... args)
{
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    c->band_ = this;
    // The font is copied now, so a later change of the report's default does not reach controls
    // already added.
    if (report_) c->SetFont(report_->DefaultFont());
    // The control lives on the heap, so this pointer stays valid when the vector grows or is
    // reordered, until the control is removed or the band is destroyed.
    T* raw = c.get();
    controls_.push_back(std::move(c));
    return raw;
}

ReportLabel* ReportBand::AddLabel(const QString& name, const QRectF& r, const QString& caption)
{
    return Add<ReportLabel>(name, r, caption);
}

ReportDataText* ReportBand::AddDataText(const QString& name, const QRectF& r, const QString& field)
{
    return Add<ReportDataText>(name, r, field);
}

ReportMemo* ReportBand::AddMemo(const QString& name, const QRectF& r, const QStringList& lines)
{
    return Add<ReportMemo>(name, r, lines);
}

ReportImage* ReportBand::AddImage(const QString& name, const QRectF& r)
{
    return Add<ReportImage>(name, r);
}

ReportShape* ReportBand::AddShape(const QString& name, const QRectF& r, ShapeKind shape)
{
    return Add<ReportShape>(name, r, shape);
}

ReportSysData* ReportBand::AddSysData(const QString& name, const QRectF& r, SysDataKind what)
{
    return Add<ReportSysData>(name, r, what);
}

ReportAggregate* ReportBand::AddAggregate(const QString& name, const QRectF& r, AggregateKind fn,
                                          const QString& field)
{
    auto* a = Add<ReportAggregate>(name, r, fn, field);
    a->SetResetAfterPrint(type_ == BandType::GroupFooter);
    return a;
}

void ReportBand::RemoveControl(ReportControl* c)
{
    // Only addresses are compared and c is never dereferenced, so null or another band's control
    // simply finds no match.
    auto it = std::find_if(controls_.begin(), controls_.end(), [c](const auto& p) { return p.get() == c; });
    if (it != controls_.end()) controls_.erase(it);
}

ReportControl* ReportBand::FindControl(const QString& name) const
{
    for (const auto& c : controls_)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

double ReportBand::RightmostEdge() const
{
    double r = 0;
    for (const auto& c : controls_)
        if (c->Enabled()) r = std::max(r, c->Left() + c->Width());
    return r;
}

void ReportBand::Restack(ReportControl* c, bool front)
{
    auto it = std::find_if(controls_.begin(), controls_.end(), [c](const auto& p) { return p.get() == c; });
    if (it == controls_.end()) return;
    // Ownership is taken out before the erase, which would otherwise destroy the control. Moving
    // elements invalidates iterators, so do not restack while looping over Controls().
    std::unique_ptr<ReportControl> hold = std::move(*it);
    controls_.erase(it);
    if (front)
        controls_.push_back(std::move(hold));
    else
        controls_.insert(controls_.begin(), std::move(hold));
}

// ---- masks -----------------------------------------------------------------

QString FormatMasked(const QString& mask, const QVariant& value)
{
    if (value.isNull() || !value.isValid()) return {};
    const std::string m = mask.toStdString();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::Long:
        return QString::fromStdString(qk::FormatFloat(m, value.toDouble()));
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime dt = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        // The date mask works on a day number counted from 30 December 1899, with the time as a
        // fraction of a day: 1 January 1900 at 18:00 gives 2.75.
        const double days = double(QDate(1899, 12, 30).daysTo(dt.date())) +
                            double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
        return QString::fromStdString(qk::FormatDateTime(m, days));
    }
    default:
        // Other types, such as strings and booleans, ignore the mask.
        return value.toString();
    }
}

// ---- report ----------------------------------------------------------------

Report::Report() = default;
Report::~Report() = default;

QSizeF Report::PageSize() const
{
    const double w = MmToUnits(paperMm_[0]);
    const double h = MmToUnits(paperMm_[1]);
    // Paper sizes are stored as portrait, so landscape only swaps them here; switching orientation
    // back and forth loses nothing.
    return orientation_ == PageOrientation::Portrait ? QSizeF(w, h) : QSizeF(h, w);
}

void Report::SetPaperSizeMm(double widthMm, double heightMm)
{
    paperMm_[0] = widthMm;
    paperMm_[1] = heightMm;
}

void Report::SetMarginsMm(double left, double top, double right, double bottom)
{
    marginMm_[0] = left;
    marginMm_[1] = top;
    marginMm_[2] = right;
    marginMm_[3] = bottom;
}

double Report::BandWidth() const
{
    // Margins do not turn with the paper. A4 with 10 mm margins gives about 718.1 units in
    // portrait and 1046.9 in landscape.
    return PageSize().width() - LeftMargin() - RightMargin();
}

ReportBand* Report::AddBand(BandType type, const QString& name, double height)
{
    bands_.push_back(std::make_unique<ReportBand>(this, type, name, height));
    return bands_.back().get();
}

ReportBand* Report::AddGroup(const QString& headerName, double headerHeight, const QString& field,
                             const QString& footerName, double footerHeight)
{
    ReportBand* h = AddBand(BandType::GroupHeader, headerName, headerHeight);
    h->SetGroupField(field);
    // The header refers to its footer by a bare pointer; the report owns both bands.
    if (!footerName.isEmpty()) h->SetFooterBand(AddBand(BandType::GroupFooter, footerName, footerHeight));
    return h;
}

ReportBand* Report::AddSubDetail(const QString& name, double height, ReportDataSource* source)
{
    ReportBand* b = AddBand(BandType::SubDetail, name, height);
    b->SetDataSource(source);
    return b;
}

ReportBand* Report::FindBand(const QString& name) const
{
    for (const auto& b : bands_)
        if (b->Name().compare(name, Qt::CaseInsensitive) == 0) return b.get();
    return nullptr;
}

ReportControl* Report::FindControl(const QString& name) const
{
    // The first band in definition order wins when names repeat, and Find<T> casts only that
    // match, so it can return null although a later band holds a T of that name.
    for (const auto& b : bands_)
        if (ReportControl* c = b->FindControl(name)) return c;
    return nullptr;
}

// ---- page model ------------------------------------------------------------

const PageItem* ReportPage::Find(const QString& name) const
{
    // Unlike the band and control lookups, this match is case-sensitive.
    for (const auto& it : items)
        if (it.name == name) return &it;
    return nullptr;
}

std::vector<const PageItem*> ReportPage::FindAll(const QString& name) const
{
    std::vector<const PageItem*> r;
    for (const auto& it : items)
        if (it.name == name) r.push_back(&it);
    return r;
}

std::vector<const PageItem*> ReportPage::OfBand(const QString& band) const
{
    std::vector<const PageItem*> r;
    // The band's own item is left out, so the result holds just what was printed inside it, in
    // item order.
    for (const auto& it : items)
        if (it.band == band && it.kind != ItemKind::Band) r.push_back(&it);
    return r;
}

} // namespace qk::report
