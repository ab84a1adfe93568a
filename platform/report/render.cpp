#include "platform/report/render.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <stdexcept>

#include "platform/report/fonts.h"

namespace qk::report {

namespace {

Qt::PenStyle QtStyle(PenStyle s)
{
    switch (s) {
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::Dash: return Qt::DashLine;
    default: return Qt::SolidLine;
    }
}

QPen MakePen(const QColor& c, double width, PenStyle style)
{
    QPen pen(c, width, QtStyle(style));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void DrawFrame(QPainter& p, const QRectF& r, const Frame& f)
{
    if (!f.Any()) return;
    p.setPen(MakePen(f.color, f.width, f.style));
    p.setBrush(Qt::NoBrush);
    // The pen sits inside the box on the top and left edges, so that a
    // one-unit line at y covers y..y+1 as on screen.
    const double h = f.width / 2;
    if (f.top) p.drawLine(QPointF(r.left(), r.top() + h), QPointF(r.right(), r.top() + h));
    if (f.bottom) p.drawLine(QPointF(r.left(), r.bottom() - h), QPointF(r.right(), r.bottom() - h));
    if (f.left) p.drawLine(QPointF(r.left() + h, r.top()), QPointF(r.left() + h, r.bottom()));
    if (f.right) p.drawLine(QPointF(r.right() - h, r.top()), QPointF(r.right() - h, r.bottom()));
}

// Consecutive texts of one font and colour are sent to the paint engine as
// one glyph run: far fewer text objects and state changes in PDF output.
class TextBatch {
public:
    explicit TextBatch(QPainter& p) : p_(p) {}
    ~TextBatch() { Flush(); }
    void Add(const TextFace& face, const QColor& color, const QGlyphRun& run, const QPointF& origin)
    {
        if (&face != face_ || color != color_) Flush();
        face_ = &face;
        color_ = color;
        glyphs_ += run.glyphIndexes();
        for (const QPointF& pos : run.positions()) positions_.append(pos + origin);
    }
    void Flush()
    {
        if (glyphs_.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(face_->Raw());
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        p_.setPen(color_);
        p_.drawGlyphRun(QPointF(0, 0), run);
        glyphs_.clear();
        positions_.clear();
    }

private:
    QPainter& p_;
    const TextFace* face_ = nullptr;
    QColor color_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

void DrawText(QPainter& p, const PageItem& it, TextBatch& batch)
{
    if (it.lines.isEmpty()) return;
    const TextFace& face = Face(it.font);
    const double lh = face.LineHeight();
    struct Line {
        QGlyphRun run;
        double x;
    };
    std::vector<Line> runs;
    runs.reserve(size_t(it.lines.size()));
    bool overflow = double(it.lines.size() - 1) * lh + face.Ascent() > it.rect.height() + 0.01;
    for (const QString& line : it.lines) {
        double w = 0;
        QGlyphRun run;
        double x = it.rect.left();
        if (it.alignment == Alignment::Justify) {
            // Spread the line over the box: the spare width goes to its blanks.
            const QString t = line.trimmed();
            const int blanks = int(t.count(QLatin1Char(' ')));
            const double gap = blanks > 0 ? std::max(0.0, (it.rect.width() - face.Width(t)) / blanks) : 0.0;
            run = face.Run(t, gap, &w);
        } else {
            run = face.Run(line, 0, &w);
            if (it.alignment == Alignment::Right)
                x = it.rect.right() - w;
            else if (it.alignment == Alignment::Center)
                x = it.rect.left() + (it.rect.width() - w) / 2;
        }
        if (x < it.rect.left() - 0.01 || x + w > it.rect.right() + 0.01) overflow = true;
        runs.push_back({std::move(run), x});
    }
    const bool clip = it.clip && overflow;
    const bool alone = clip || it.font.underline;   // underlines and clips are drawn on their own
    if (alone) {
        batch.Flush();
        p.save();
        if (clip) p.setClipRect(it.rect, Qt::IntersectClip);
        p.setPen(it.font.color);
    }
    double baseline = it.rect.top() + face.Ascent();
    for (const Line& l : runs) {
        if (clip && baseline - face.Ascent() > it.rect.bottom()) break;
        if (!l.run.glyphIndexes().isEmpty()) {
            if (alone)
                p.drawGlyphRun(QPointF(l.x, baseline), l.run);
            else
                batch.Add(face, it.font.color, l.run, QPointF(l.x, baseline));
        }
        baseline += lh;
    }
    if (alone) p.restore();
}

void DrawImage(QPainter& p, const PageItem& it)
{
    if (it.image.isNull()) return;
    const QRectF r = it.rect;
    if (it.stretch) {
        QRectF target = r;
        if (it.keepAspect) {
            QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            target = QRectF(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                            s.width(), s.height());
        }
        p.drawImage(target, it.image);
        return;
    }
    QRectF target(r.topLeft(), QSizeF(it.image.size()));
    if (it.center) target.moveCenter(r.center());
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.drawImage(target, it.image);
    p.restore();
}

void DrawShape(QPainter& p, const PageItem& it)
{
    const QRectF r = it.rect;
    p.setPen(MakePen(it.penColor, it.penWidth, it.penStyle));
    p.setBrush(it.brush.isValid() ? QBrush(it.brush) : QBrush(Qt::NoBrush));
    const double h = it.penWidth / 2;
    switch (it.shape) {
    case ShapeKind::HorizontalLine:
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case ShapeKind::VerticalLine:
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    case ShapeKind::Rectangle: p.drawRect(r.adjusted(h, h, -h, -h)); break;
    case ShapeKind::Ellipse: p.drawEllipse(r.adjusted(h, h, -h, -h)); break;
    }
}

QPageLayout LayoutFor(const ReportPage& page)
{
    // The page model's sizes are in design units; the paper is matched by its
    // size in points (A4 stays A4).
    const double w = UnitsToPoints(page.size.width());
    const double h = UnitsToPoints(page.size.height());
    const QSizeF portrait(std::min(w, h), std::max(w, h));
    QPageSize ps(QPageSize::id(portrait, QPageSize::Point, QPageSize::FuzzyMatch));
    if (ps.id() == QPageSize::Custom) ps = QPageSize(portrait, QPageSize::Point);
    return QPageLayout(ps, page.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

void PaintOnDevice(QPainter& p, const ReportPage& page, double dpi)
{
    p.save();
    p.scale(dpi / kDesignDpi, dpi / kDesignDpi);
    PaintPage(p, page);
    p.restore();
}

} // namespace

void PaintPage(QPainter& p, const ReportPage& page)
{
    EnsureReportFonts();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TextBatch batch(p);
    for (const PageItem& it : page.items) {
        if (it.background.isValid() && it.kind != ItemKind::Shape) {
            batch.Flush();
            p.fillRect(it.rect, it.background);
        }
        switch (it.kind) {
        case ItemKind::Band: break;
        case ItemKind::Image:
            batch.Flush();
            DrawImage(p, it);
            break;
        case ItemKind::Shape:
            batch.Flush();
            DrawShape(p, it);
            break;
        default: DrawText(p, it, batch); break;
        }
        if (it.frame.Any()) {
            batch.Flush();
            DrawFrame(p, it.rect, it.frame);
        }
    }
    batch.Flush();
}

void PrintPages(const ReportPages& pages, QPrinter& printer, int first, int last)
{
    if (pages.Count() == 0) return;
    if (first <= 0) first = 1;
    if (last <= 0 || last > pages.Count()) last = pages.Count();
    printer.setDocName(pages.title);
    printer.setFullPage(true);
    printer.setPageLayout(LayoutFor(pages[first - 1]));
    QPainter p;
    if (!p.begin(&printer)) throw std::runtime_error("Não foi possível iniciar a impressão.");
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            printer.setPageLayout(LayoutFor(pages[i - 1]));
            printer.newPage();
        }
        PaintOnDevice(p, pages[i - 1], printer.logicalDpiY());
    }
    p.end();
}

void SavePdf(const ReportPages& pages, const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(pages.title);
    writer.setCreator(QStringLiteral("TALVO - Sistemas Corporativos"));
    writer.setResolution(int(kDesignDpi));   // device units = design units
    if (pages.Count() > 0) writer.setPageLayout(LayoutFor(pages[0]));
    QPainter p;
    if (!p.begin(&writer)) throw std::runtime_error("Não foi possível gravar o arquivo " + path.toStdString());
    for (int i = 0; i < pages.Count(); ++i) {
        if (i > 0) {
            writer.setPageLayout(LayoutFor(pages[i]));
            writer.newPage();
        }
        PaintOnDevice(p, pages[i], writer.logicalDpiY());
    }
    if (!p.end()) throw std::runtime_error("Não foi possível gravar o arquivo " + path.toStdString());
}

QImage RenderPageImage(const ReportPages& pages, int index, double dpi)
{
    const ReportPage& page = pages[index];
    const QSize px(qRound(UnitsToPixels(page.size.width(), dpi)), qRound(UnitsToPixels(page.size.height(), dpi)));
    QImage img(px, QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintOnDevice(p, page, dpi);
    return img;
}

} // namespace qk::report
