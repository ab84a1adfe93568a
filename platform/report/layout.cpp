// Lays a report out into pages (Report::Prepare).
#include <QHash>
#include <QSet>
#include <algorithm>

#include "platform/report/fonts.h"
#include "platform/report/report.h"

namespace qk::report {

namespace {

// Word-wraps one paragraph into lines no wider than width. Lines break at
// blanks; a word wider than the box is broken between characters.
void WrapParagraph(const QString& para, double width, const TextFace& face, QStringList& out)
{
    // Splitting at single blanks yields empty words, so doubled blanks inside a line survive;
    // started tells a line not yet begun from one that holds an empty word.
    QString line;
    bool started = false;
    for (QString word : para.split(QLatin1Char(' '))) {
        const QString candidate = started ? line + QLatin1Char(' ') + word : word;
        if (face.Width(candidate) <= width) {
            line = candidate;
            started = true;
            continue;
        }
        if (started) out << line;
        while (word.size() > 1 && face.Width(word) > width) {
            // Taking at least one character ends the loop even in a box narrower than a character.
            // With 10-unit characters and a 35-unit box, a 7-character word gives pieces of 3 and
            // 3 and leaves 1 to open the next line.
            int n = 1;
            while (n < word.size() && face.Width(word.left(n + 1)) <= width) ++n;
            out << word.left(n);
            word = word.mid(n);
        }
        line = word;
        started = true;
    }
    // The last line goes out even when empty, so a blank paragraph keeps its height.
    out << line;
}

// Wraps each paragraph on its own. The \r\n pairs are folded before the lone \r, or each pair
// would turn into two line breaks.
QStringList WrapText(const QString& text, double width, const TextFace& fm)
{
    QStringList out;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& para : t.split(QLatin1Char('\n'))) WrapParagraph(para, width, fm, out);
    return out;
}

double TextWidth(const QStringList& lines, const TextFace& fm)
{
    double w = 0;
    for (const QString& l : lines) w = std::max(w, fm.Width(l));
    return w;
}

} // namespace

// Run walks the records and picks the bands; PrintBand builds a band's items, breaks the page when
// needed and has Place put them at y_, the write position these methods share. One object serves
// one Prepare call and refers to the Report throughout.
class LayoutEngine {
public:
    explicit LayoutEngine(Report& r) : r_(r) {}
    ReportPages Run();

private:
    // A text that waits for the total page count. It is held by index, since the page and item
    // lists still grow and may move their elements.
    struct PendingCount {
        size_t page, item;
        const ReportSysData* ctl;
    };

    // Field access: live, or from the snapshot of the previous record of the
    // report's data source while group footers and the summary print.
    QString Text(ReportDataSource* src, const QString& field) const;
    QVariant Value(ReportDataSource* src, const QString& field) const;
    ReportDataSource* SourceOf(const ReportBand& band, ReportDataSource* own) const;
    void TakeSnapshot();

    void StartPage();
    void EndPage(bool last);
    // True once something stands below the page's headers. Page breaks are taken only then, as a
    // band too tall for a bare page would not fit on the next one either. The tolerance absorbs
    // rounding in summed heights.
    bool HasBody() const { return y_ > bodyTop_ + 1e-9; }
    // Prints a band at the current position. fit: move it to a new page when
    // it does not fit. Returns whether it printed.
    bool PrintBand(ReportBand& band, bool fit = true);
    // Builds the items of a band at top, returns its (possibly grown) height.
    double BuildItems(ReportBand& band, std::vector<PageItem>& items, std::vector<const ReportSysData*>& counts);
    void Place(std::vector<PageItem>& items, const std::vector<const ReportSysData*>& counts, double top);
    QString SysText(const ReportSysData& s, bool& needsCount) const;
    void FinishText(PageItem& it, const TextControl& c, const QString& text);
    void AutoSizeWidth(PageItem& it, const QRectF& box, Alignment a);
    double FooterHeight() const;
    void PrintGroupHeaders(size_t from);
    void PrintGroupFooters(size_t downTo);
    void AccumulateMain();
    void PrintSubDetails();
    QString GroupKeyOf(const ReportBand& g) const;

    Report& r_;
    ReportPages out_;
    // Points into out_.pages; StartPage sets it again because adding a page may move the others.
    ReportPage* page_ = nullptr;
    double y_ = 0, bodyTop_ = 0, limit_ = 0;
    int pageNo_ = 0;
    int detailNo_ = 0;
    // Set while records print, so that page starts repeat the open group headers then, but not on
    // pages begun for a summary.
    bool inDetail_ = false;
    std::vector<PendingCount> pendingCounts_;
    std::vector<ReportBand*> groups_;      // group headers, outer to inner
    size_t openGroups_ = 0;                // groups_[0 .. openGroups_) have begun and not ended
    std::vector<ReportAggregate*> aggregates_;
    QStringList snapshotFields_;
    QHash<QString, std::pair<QString, QVariant>> snapshot_;
    bool useSnapshot_ = false;
    QDateTime printDateTime_;
};

ReportPages Report::Prepare()
{
    EnsureReportFonts();
    LayoutEngine e(*this);
    return e.Run();
}

// A control's own source wins, then that of its sub-detail band, then the report's. The result may
// be null, which Text and Value answer with an empty result.
ReportDataSource* LayoutEngine::SourceOf(const ReportBand& band, ReportDataSource* own) const
{
    if (own) return own;
    if (band.Type() == BandType::SubDetail && band.DataSource()) return band.DataSource();
    return r_.DataSource();
}

QString LayoutEngine::Text(ReportDataSource* src, const QString& field) const
{
    if (!src) return {};
    // The snapshot covers the report's own source alone; other sources, and fields Run did not
    // collect, are read live.
    if (useSnapshot_ && src == r_.DataSource()) {
        auto it = snapshot_.find(field.toUpper());
        if (it != snapshot_.end()) return it->first;
    }
    return src->FieldText(field);
}

QVariant LayoutEngine::Value(ReportDataSource* src, const QString& field) const
{
    if (!src) return {};
    if (useSnapshot_ && src == r_.DataSource()) {
        auto it = snapshot_.find(field.toUpper());
        if (it != snapshot_.end()) return it->second;
    }
    return src->FieldValue(field);
}

// Has to run before Next, while the printed record is still current. Text and value are both kept,
// because masked controls format the value and plain ones show the text.
void LayoutEngine::TakeSnapshot()
{
    ReportDataSource* src = r_.DataSource();
    snapshot_.clear();
    if (!src || src->Eof()) return;
    for (const QString& f : snapshotFields_) snapshot_.insert(f.toUpper(), {src->FieldText(f), src->FieldValue(f)});
}

// A band with neither callback nor field has a constant empty key, so its group closes only with
// an outer group or at the end of the data. Field keys are display texts: values that look alike
// fall into one group.
QString LayoutEngine::GroupKeyOf(const ReportBand& g) const
{
    if (g.GroupKey()) return g.GroupKey()();
    if (g.GroupField().isEmpty()) return {};
    return Text(r_.DataSource(), g.GroupField());
}

// Sums design heights, since the room must be reserved before the footers are built. StartPage and
// EndPage subtract the same sum, so the footers begin where the body has to stop.
double LayoutEngine::FooterHeight() const
{
    double h = 0;
    for (const auto& b : r_.Bands())
        if (b->Type() == BandType::PageFooter && b->Enabled()) h += b->Height();
    return h;
}

void LayoutEngine::StartPage()
{
    ReportPage p;
    p.size = r_.PageSize();
    p.orientation = r_.Orientation();
    out_.pages.push_back(std::move(p));
    page_ = &out_.pages.back();
    ++pageNo_;
    y_ = r_.TopMargin();
    // On a 1000-unit page with a bottom margin of 40 and footers of 60, the body ends at 900,
    // which is also where EndPage puts the first footer.
    limit_ = page_->size.height() - r_.BottomMargin() - FooterHeight();
    bodyTop_ = y_;
    for (const auto& b : r_.Bands())
        if (b->Type() == BandType::PageHeader && (pageNo_ > 1 || r_.FirstPageHeader())) PrintBand(*b, false);
    if (pageNo_ == 1)
        for (const auto& b : r_.Bands())
            if (b->Type() == BandType::Title) PrintBand(*b, false);
    for (const auto& b : r_.Bands())
        if (b->Type() == BandType::ColumnHeader) PrintBand(*b, false);
    bodyTop_ = y_;
    if (inDetail_ && pageNo_ > 1)
        for (size_t i = 0; i < openGroups_; ++i)
            if (groups_[i]->ReprintOnNewPage()) PrintBand(*groups_[i], false);
    // Repeated group headers count as page head, not as body. Otherwise a band forced onto this
    // page and too tall for it would start yet another page.
    bodyTop_ = y_;
}

void LayoutEngine::EndPage(bool last)
{
    if (last && !r_.LastPageFooter()) return;
    y_ = page_->size.height() - r_.BottomMargin() - FooterHeight();
    for (const auto& b : r_.Bands())
        if (b->Type() == BandType::PageFooter) PrintBand(*b, false);
}

QString LayoutEngine::SysText(const ReportSysData& s, bool& needsCount) const
{
    needsCount = false;
    const QDateTime& dt = printDateTime_;
    switch (s.Data()) {
    case SysDataKind::Date: return dt.toString(QStringLiteral("dd/MM/yyyy"));
    case SysDataKind::Time: return dt.toString(QStringLiteral("HH:mm:ss"));
    case SysDataKind::DateTime: return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case SysDataKind::PageNumber: return QString::number(pageNo_);
    // The total is unknown until the last page ends, so the item is noted as pending and Run
    // completes its text.
    case SysDataKind::PageCount:
    case SysDataKind::PageOfPages: needsCount = true; return {};
    case SysDataKind::ReportTitle: return r_.Title();
    case SysDataKind::DetailCount: return QString::number(r_.DataSource() ? r_.DataSource()->RecordCount() : 0);
    case SysDataKind::DetailNumber: return QString::number(detailNo_);
    }
    return {};
}

// Fits the item to its longest line while holding the edge or centre its alignment fixes. For a
// box from 100 to 180 and a text 50 wide, right gives 130 to 180, centre 115 to 165 and left 100
// to 150. As that anchor stays put, Run can apply it again once page counts are known.
void LayoutEngine::AutoSizeWidth(PageItem& it, const QRectF& box, Alignment a)
{
    const double w = TextWidth(it.lines, Face(it.font));
    QRectF r = it.rect;
    switch (a) {
    case Alignment::Right: r.setLeft(r.right() - w); break;
    case Alignment::Center: r = QRectF(box.center().x() - w / 2, r.top(), w, r.height()); break;
    default: r.setWidth(w); break;
    }
    it.rect = r;
    it.clip = false;
}

void LayoutEngine::FinishText(PageItem& it, const TextControl& c, const QString& text)
{
    it.text = text;
    it.alignment = c.GetAlignment();
    it.clip = c.Clip();
    const TextFace& fm = Face(it.font);
    // An auto-sized text takes its width from its lines, so it has no box width to wrap to.
    if (c.WordWrap() && !c.AutoSize()) {
        it.lines = WrapText(text, it.rect.width(), fm);
    } else {
        QString t = text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        it.lines = t.split(QLatin1Char('\n'));
    }
    if (c.AutoSize()) AutoSizeWidth(it, it.rect, c.GetAlignment());
    // Stretching only adds height: three lines of 12 units turn a 20-unit box into 36, while one
    // line leaves it at 20.
    if (c.AutoStretch()) {
        const double need = fm.LineHeight() * it.lines.size();
        if (need > it.rect.height()) it.rect.setHeight(need);
    }
}

// items and counts grow in step, the band's own item first, so that Place can match them by index.
// Vertical positions are relative to the band's top because its page is not settled yet. Nothing
// is printed or reset here, which lets Run call it just to measure.
double LayoutEngine::BuildItems(ReportBand& band, std::vector<PageItem>& items,
                                std::vector<const ReportSysData*>& counts)
{
    const double left = r_.LeftMargin();
    double height = band.Height();
    PageItem b;
    b.kind = ItemKind::Band;
    b.name = band.Name();
    b.band = band.Name();
    b.background = band.Background();
    b.frame = band.FrameEdges();
    items.push_back(b);
    counts.push_back(nullptr);

    for (const auto& cp : band.Controls()) {
        ReportControl& c = *cp;
        if (!c.Enabled()) continue;
        PageItem it;
        const ReportSysData* sysCount = nullptr;
        it.name = c.Name();
        it.band = band.Name();
        it.rect = QRectF(left + c.Left(), c.Top(), c.Width(), c.Height());
        it.font = c.Font();
        it.frame = c.FrameEdges();
        it.background = c.Background();
        switch (c.Kind()) {
        case ControlKind::Label: {
            auto& l = static_cast<ReportLabel&>(c);
            it.kind = ItemKind::Label;
            FinishText(it, l, l.Caption());
            break;
        }
        case ControlKind::DataText: {
            auto& d = static_cast<ReportDataText&>(c);
            it.kind = ItemKind::DataText;
            ReportDataSource* src = SourceOf(band, d.DataSource());
            const QString t = d.Mask().isEmpty() ? Text(src, d.Field()) : FormatMasked(d.Mask(), Value(src, d.Field()));
            FinishText(it, d, t);
            break;
        }
        case ControlKind::Memo: {
            auto& m = static_cast<ReportMemo&>(c);
            it.kind = ItemKind::Memo;
            const QString t = m.Field().isEmpty() ? m.Lines().join(QLatin1Char('\n'))
                                                  : Text(SourceOf(band, m.DataSource()), m.Field());
            FinishText(it, m, t);
            break;
        }
        case ControlKind::Image: {
            auto& im = static_cast<ReportImage&>(c);
            it.kind = ItemKind::Image;
            it.image = im.Picture();
            it.stretch = im.Stretch();
            it.center = im.Center();
            it.keepAspect = im.KeepAspect();
            break;
        }
        case ControlKind::Shape: {
            auto& s = static_cast<ReportShape&>(c);
            it.kind = ItemKind::Shape;
            it.shape = s.Shape();
            it.penWidth = s.PenWidth();
            it.penStyle = s.Style();
            it.penColor = s.PenColor();
            it.brush = s.Brush();
            break;
        }
        case ControlKind::SysData: {
            auto& s = static_cast<ReportSysData&>(c);
            it.kind = ItemKind::SysData;
            bool needsCount = false;
            const QString v = SysText(s, needsCount);
            FinishText(it, s, s.Text() + v);
            if (needsCount) sysCount = &s;
            break;
        }
        case ControlKind::Aggregate: {
            // The value is a double even for a count, which is therefore cut to a whole number;
            // without a mask, other results go through DisplayText, so 1234.5 prints as 1234,5.
            auto& a = static_cast<ReportAggregate&>(c);
            it.kind = ItemKind::Aggregate;
            const double v = a.Value();
            QString t;
            if (!a.Mask().isEmpty())
                t = FormatMasked(a.Mask(), QVariant(v));
            else if (a.Function() == AggregateKind::Count)
                t = QString::number(qlonglong(v));
            else
                t = MemoryDataSource::DisplayText(QVariant(v));
            FinishText(it, a, t);
            break;
        }
        }
        // A growing control makes its band grow.
        height = std::max(height, it.rect.bottom());
        items.push_back(std::move(it));
        counts.push_back(sysCount);
    }
    // Set last, when the final height is known: a 20-unit band whose text starts at 4 and
    // stretched to 36 becomes 40 high.
    items.front().rect = QRectF(left, 0, r_.BandWidth(), height);
    return height;
}

// Shifts the items to their page position and moves them out, so the vector's contents are spent
// afterwards. A pending count records the list's size before the append, which is the index its
// item gets.
void LayoutEngine::Place(std::vector<PageItem>& items, const std::vector<const ReportSysData*>& counts, double top)
{
    for (size_t i = 0; i < items.size(); ++i) {
        PageItem& it = items[i];
        it.rect.translate(0, top);
        if (counts[i]) pendingCounts_.push_back({out_.pages.size() - 1, page_->items.size(), counts[i]});
        page_->items.push_back(std::move(it));
    }
}

bool LayoutEngine::PrintBand(ReportBand& band, bool fit)
{
    if (!band.Enabled()) return false;
    bool print = true;
    // Runs before BuildItems, so changes a handler makes to the band show in this printing.
    if (band.BeforePrint()) band.BeforePrint()(band, print);
    if (!print) return false;
    std::vector<PageItem> items;
    std::vector<const ReportSysData*> counts;
    const double h = BuildItems(band, items, counts);
    // After a forced break HasBody is false, so the second check does not break again. A band
    // taller than the whole body is printed past limit_ instead of being moved on forever.
    if (fit) {
        if (band.ForceNewPage() && HasBody()) {
            EndPage(false);
            StartPage();
        }
        if (y_ + h > limit_ + 1e-9 && HasBody()) {
            EndPage(false);
            StartPage();
        }
    }
    Place(items, counts, y_);
    y_ += h;
    // Totals are cleared only after BuildItems has read them, and AfterPrint then sees the cleared
    // ones.
    for (const auto& c : band.Controls())
        if (c->Kind() == ControlKind::Aggregate) {
            auto* a = static_cast<ReportAggregate*>(c.get());
            if (a->ResetAfterPrint()) a->Reset();
        }
    if (band.AfterPrint()) band.AfterPrint()(band);
    return true;
}

void LayoutEngine::PrintGroupHeaders(size_t from)
{
    for (size_t i = from; i < groups_.size(); ++i) {
        // While header i prints, only the groups outside it count as open. If it moves to a new
        // page, StartPage repeats those and not header i, which would otherwise appear twice.
        openGroups_ = i;
        PrintBand(*groups_[i]);
    }
    openGroups_ = groups_.size();
}

// Closes groups from the innermost outwards: with three groups and downTo 1, group 2 and then
// group 1. The source has already moved past the group's last record, so the snapshot stays on
// throughout, also for page headers and footers printed by a break in between.
void LayoutEngine::PrintGroupFooters(size_t downTo)
{
    useSnapshot_ = true;
    for (size_t i = groups_.size(); i-- > downTo;) {
        openGroups_ = i;
        ReportBand* f = groups_[i]->FooterBand();
        if (!f) continue;
        PrintBand(*f);
        // A group's totals start again with the next group, also when its
        // footer did not print.
        for (const auto& c : f->Controls())
            if (c->Kind() == ControlKind::Aggregate) {
                auto* a = static_cast<ReportAggregate*>(c.get());
                if (a->ResetAfterPrint()) a->Reset();
            }
    }
    useSnapshot_ = false;
}

// Feeds the current record to aggregates bound to the report's source or to none; the others are
// fed in PrintSubDetails.
void LayoutEngine::AccumulateMain()
{
    ReportDataSource* main = r_.DataSource();
    for (ReportAggregate* a : aggregates_) {
        ReportDataSource* src = a->DataSource() ? a->DataSource() : main;
        if (src != main) continue;
        a->Accumulate(main ? main->FieldValue(a->Field()) : QVariant());
    }
}

// Called once per main record, so a sub-detail source is walked from its start each time. The walk
// leaves it at its end, so it must not be the report's own source, whose position drives the loop
// in Run.
void LayoutEngine::PrintSubDetails()
{
    for (const auto& bp : r_.Bands()) {
        ReportBand& b = *bp;
        if (b.Type() != BandType::SubDetail || !b.Enabled()) continue;
        ReportDataSource* src = b.DataSource();
        if (!src) {
            PrintBand(b);
            continue;
        }
        for (src->First(); !src->Eof(); src->Next()) {
            // Fed before the band prints, so a running total includes the record it stands beside.
            for (ReportAggregate* a : aggregates_)
                if (a->DataSource() == src) a->Accumulate(src->FieldValue(a->Field()));
            PrintBand(b);
        }
    }
}

ReportPages LayoutEngine::Run()
{
    out_.title = r_.Title();
    printDateTime_ = r_.printDateTime_.isValid() ? r_.printDateTime_ : QDateTime::currentDateTime();

    bool print = true;
    if (r_.beforePrint_) r_.beforePrint_(r_, print);
    if (!print) return out_;

    ReportDataSource* src = r_.DataSource();
    groups_.clear();
    aggregates_.clear();
    QSet<QString> seen;
    auto addField = [&](const QString& f) {
        if (!f.isEmpty() && !seen.contains(f.toUpper())) {
            seen.insert(f.toUpper());
            snapshotFields_ << f;
        }
    };
    ReportBand* detail = nullptr;
    std::vector<ReportBand*> summaries;
    bool footerFields = false;
    for (const auto& b : r_.Bands()) {
        if (b->Type() == BandType::GroupHeader) {
            groups_.push_back(b.get());
            addField(b->GroupField());
        }
        if (b->Type() == BandType::Detail && !detail) detail = b.get();
        if (b->Type() == BandType::Summary) summaries.push_back(b.get());
        for (const auto& c : b->Controls()) {
            if (c->Kind() == ControlKind::Aggregate) {
                auto* a = static_cast<ReportAggregate*>(c.get());
                a->Reset();
                aggregates_.push_back(a);
            }
            // These fields come live from the band's source and need no snapshot. The check
            // follows the aggregate branch because aggregates in such bands must still be
            // registered.
            if (b->Type() == BandType::SubDetail && b->DataSource()) continue;
            QString field;
            if (c->Kind() == ControlKind::DataText) {
                auto* d = static_cast<ReportDataText*>(c.get());
                if (!d->DataSource() || d->DataSource() == src) field = d->Field();
            } else if (c->Kind() == ControlKind::Memo) {
                auto* m = static_cast<ReportMemo*>(c.get());
                if (!m->DataSource() || m->DataSource() == src) field = m->Field();
            }
            addField(field);
            if (!field.isEmpty() && b->Type() == BandType::PageFooter) footerFields = true;
        }
    }

    // The previous record is kept only when group footers or a summary may
    // print after the data source has moved past it.
    bool needSnapshot = !summaries.empty() || footerFields;
    for (ReportBand* g : groups_) needSnapshot = needSnapshot || g->FooterBand();

    bool empty = false;
    if (src) {
        src->First();
        empty = src->Eof();
    }
    if (empty && !r_.PrintIfEmpty()) return out_;

    StartPage();
    inDetail_ = true;
    if (!src) {
        detailNo_ = 1;
        PrintGroupHeaders(0);
        AccumulateMain();
        if (detail) PrintBand(*detail);
        PrintSubDetails();
        PrintGroupFooters(0);
    } else if (!empty) {
        std::vector<QString> prevKeys;
        bool first = true;
        while (!src->Eof()) {
            ++detailNo_;
            std::vector<QString> keys;
            keys.reserve(groups_.size());
            for (ReportBand* g : groups_) keys.push_back(GroupKeyOf(*g));
            // Index of the outermost group whose key differs; the groups inside it close and
            // reopen too, even with equal keys. After (North, A), a record (North, B) gives 1 and
            // (South, A) gives 0. Without a difference it stays at groups_.size(), and no header
            // or footer prints.
            size_t changed = groups_.size();
            if (first)
                changed = 0;
            else
                for (size_t i = 0; i < keys.size(); ++i)
                    if (keys[i] != prevKeys[i]) {
                        changed = i;
                        break;
                    }
            // Footers print before AccumulateMain adds the new record, or it would count in the
            // old group's totals. Headers also come before it, so the detail band is the first to
            // show totals with this record in them.
            if (!first && changed < groups_.size()) PrintGroupFooters(changed);
            PrintGroupHeaders(changed);
            AccumulateMain();
            if (detail) PrintBand(*detail);
            PrintSubDetails();
            if (needSnapshot) TakeSnapshot();
            prevKeys = std::move(keys);
            first = false;
            src->Next();
        }
        PrintGroupFooters(0);
    }
    inDetail_ = false;

    // The source has run to its end, so the summaries and the last page footer take the last
    // record from the snapshot.
    useSnapshot_ = true;
    for (ReportBand* s : summaries) {
        if (s->AlignToBottom() && s->Enabled()) {
            // Measure it, then place it just above the footer (on a new page if
            // it does not fit below what is printed).
            std::vector<PageItem> probe;
            std::vector<const ReportSysData*> probeCounts;
            const double h = BuildItems(*s, probe, probeCounts);
            if (y_ + h > limit_ + 1e-9 && HasBody()) {
                EndPage(false);
                StartPage();
            }
            // With limit_ at 900 and a height of 100, a page filled to 300 puts the band at 800.
            // Taking the larger value keeps a very tall band from rising over the headers. The
            // break was decided above, so PrintBand is told not to fit.
            y_ = std::max(y_, limit_ - h);
            PrintBand(*s, false);
        } else {
            PrintBand(*s);
        }
    }
    EndPage(true);
    useSnapshot_ = false;

    // Page counts are known now.
    const int total = out_.Count();
    // All pages exist now, footers included, so the stored indices are final. The page index plus
    // one is the page's number: index 1 of 5 pages gives "2 de 5".
    for (const PendingCount& pc : pendingCounts_) {
        PageItem& it = out_.pages[pc.page].items[pc.item];
        const QString num = QString::number(int(pc.page) + 1);
        const QString v = pc.ctl->Data() == SysDataKind::PageCount
                              ? QString::number(total)
                              : num + QStringLiteral(" de ") + QString::number(total);
        const QRectF box = it.rect;
        it.text = pc.ctl->Text() + v;
        it.lines = QStringList{it.text};
        if (pc.ctl->AutoSize()) AutoSizeWidth(it, box, pc.ctl->GetAlignment());
    }
    return out_;
}

} // namespace qk::report
