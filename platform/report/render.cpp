#include "platform/report/render.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/report/fonts.h"

namespace qk::report {

namespace {

// Device resolution of PDF output: texts are placed on its whole units
// (1/1200 inch, far below what the eye or a printer tells apart).
constexpr int kPdfDpi = 1200;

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

// What the renderer keeps of a face while it paints a page: the glyph and
// advance of every Latin-1 character (so that most texts are set without
// asking the font engine, with the same result as TextFace::Run, which sets
// every glyph by its own advance), the blank's glyph and the face at device
// size for PDF output.
struct FaceGlyphs {
    const TextFace* face = nullptr;
    quint32 glyph[256] = {};
    double advance[256] = {};
    bool known[256] = {};
    quint32 blank = quint32(-1);
    QRawFont device;          // the face at device size (PDF output)
    double deviceScale = 0;

    explicit FaceGlyphs(const TextFace& f) : face(&f)
    {
        QString chars;
        for (int u = 32; u < 256; ++u) chars.append(QChar(u));
        const QList<quint32> g = f.Raw().glyphIndexesForString(chars);
        if (g.size() != chars.size()) return;   // no table: every text goes through the face
        const QList<QPointF> adv = f.Raw().advancesForGlyphIndexes(g, QRawFont::UseDesignMetrics);
        for (int u = 32; u < 256; ++u) {
            const qsizetype i = u - 32;
            if (g[i] == 0) continue;   // not in the font
            glyph[u] = g[i];
            advance[u] = adv[i].x();
            known[u] = true;
        }
        if (known[int(' ')]) blank = glyph[int(' ')];
    }
};

// The glyphs of one laid-out line: a slice of the page's glyph buffers.
struct LineGlyphs {
    size_t start = 0, count = 0;
    double x = 0;
};

// Consecutive texts of one font and colour are sent to the paint engine as
// one glyph run: far fewer text objects and state changes in PDF output.
// For PDF the glyphs are placed on whole device units with the font at its
// device size, so that the writer puts down each glyph's offset as a short
// whole number instead of a nine-digit fraction. Blanks draw nothing and
// are left out (in PDF every glyph is an operator of its own).
class TextBatch {
public:
    TextBatch(QPainter& p, bool deviceGlyphs) : p_(p), deviceGlyphs_(deviceGlyphs) {}
    ~TextBatch() { Flush(); }

    FaceGlyphs& Glyphs(const TextFace& face)
    {
        if (last_ && last_->face == &face) return *last_;
        for (auto& f : faces_)
            if (f->face == &face) return *(last_ = f.get());
        faces_.push_back(std::make_unique<FaceGlyphs>(face));
        return *(last_ = faces_.back().get());
    }

    // Sets a text from x = 0 into the line buffers; returns its width.
    double Set(const FaceGlyphs& fg, const QString& text, double gap, LineGlyphs& line)
    {
        line.start = glyphBuf.size();
        double x = 0;
        bool fast = true;
        for (const QChar c : text)
            if (c.unicode() >= 256 || !fg.known[c.unicode()]) {
                fast = false;
                break;
            }
        if (fast) {
            for (const QChar c : text) {
                const ushort u = c.unicode();
                glyphBuf.push_back(fg.glyph[u]);
                xBuf.push_back(x);
                x += fg.advance[u];
                if (u == ' ') x += gap;
            }
        } else {
            const QGlyphRun run = fg.face->Run(text, gap, &x);
            const QList<quint32> g = run.glyphIndexes();
            const QList<QPointF> pos = run.positions();
            for (qsizetype i = 0; i < g.size(); ++i) {
                glyphBuf.push_back(g[i]);
                xBuf.push_back(pos[i].x());
            }
        }
        line.count = glyphBuf.size() - line.start;
        return x;
    }

    void Add(FaceGlyphs& fg, const QColor& color, const LineGlyphs& line, const QPointF& origin)
    {
        if (&fg != current_ || color != color_) Flush();
        current_ = &fg;
        color_ = color;
        for (size_t i = line.start; i < line.start + line.count; ++i) {
            if (glyphBuf[i] == fg.blank) continue;
            glyphs_.append(glyphBuf[i]);
            positions_.append(QPointF(origin.x() + xBuf[i], origin.y()));
        }
    }

    // A line drawn on its own (clipped or underlined texts).
    void DrawAlone(const FaceGlyphs& fg, bool underline, const LineGlyphs& line, const QPointF& origin)
    {
        QList<quint32> g;
        QList<QPointF> pos;
        g.reserve(qsizetype(line.count));
        pos.reserve(qsizetype(line.count));
        for (size_t i = line.start; i < line.start + line.count; ++i) {
            g.append(glyphBuf[i]);
            pos.append(QPointF(xBuf[i], 0));
        }
        QGlyphRun run;
        run.setRawFont(fg.face->Raw());
        run.setGlyphIndexes(g);
        run.setPositions(pos);
        run.setUnderline(underline);
        p_.drawGlyphRun(origin, run);
    }

    void Flush()
    {
        if (glyphs_.isEmpty()) return;
        QGlyphRun run;
        p_.setPen(color_);
        const QTransform t = p_.worldTransform();
        if (deviceGlyphs_ && t.type() == QTransform::TxScale && t.m11() == t.m22() && t.m11() > 1) {
            const double k = t.m11();
            if (current_->deviceScale != k) {
                current_->device = current_->face->Raw();
                current_->device.setPixelSize(current_->face->Raw().pixelSize() * k);
                current_->deviceScale = k;
            }
            for (QPointF& pos : positions_) {
                const QPointF d = t.map(pos);
                pos = QPointF(std::round(d.x()), std::round(d.y()));
            }
            run.setRawFont(current_->device);
            run.setGlyphIndexes(glyphs_);
            run.setPositions(positions_);
            p_.setWorldTransform(QTransform());
            p_.drawGlyphRun(QPointF(0, 0), run);
            p_.setWorldTransform(t);
        } else {
            run.setRawFont(current_->face->Raw());
            run.setGlyphIndexes(glyphs_);
            run.setPositions(positions_);
            p_.drawGlyphRun(QPointF(0, 0), run);
        }
        glyphs_.clear();
        positions_.clear();
    }

    // Glyphs and their x positions of the lines of the text being drawn.
    std::vector<quint32> glyphBuf;
    std::vector<double> xBuf;

private:
    QPainter& p_;
    bool deviceGlyphs_;
    std::vector<std::unique_ptr<FaceGlyphs>> faces_;
    FaceGlyphs* last_ = nullptr;
    FaceGlyphs* current_ = nullptr;
    QColor color_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

void DrawText(QPainter& p, const PageItem& it, TextBatch& batch)
{
    if (it.lines.isEmpty()) return;
    const TextFace& face = Face(it.font);
    FaceGlyphs& fg = batch.Glyphs(face);
    const double lh = face.LineHeight();
    batch.glyphBuf.clear();
    batch.xBuf.clear();
    LineGlyphs single;
    std::vector<LineGlyphs> many;
    const bool one = it.lines.size() == 1;
    if (!one) many.resize(size_t(it.lines.size()));
    bool overflow = double(it.lines.size() - 1) * lh + face.Ascent() > it.rect.height() + 0.01;
    for (qsizetype n = 0; n < it.lines.size(); ++n) {
        const QString& line = it.lines[n];
        LineGlyphs& l = one ? single : many[size_t(n)];
        double w = 0;
        double x = it.rect.left();
        if (it.alignment == Alignment::Justify) {
            // Spread the line over the box: the spare width goes to its blanks.
            const QString t = line.trimmed();
            const int blanks = int(t.count(QLatin1Char(' ')));
            const double gap = blanks > 0 ? std::max(0.0, (it.rect.width() - face.Width(t)) / blanks) : 0.0;
            w = batch.Set(fg, t, gap, l);
        } else {
            w = batch.Set(fg, line, 0, l);
            if (it.alignment == Alignment::Right)
                x = it.rect.right() - w;
            else if (it.alignment == Alignment::Center)
                x = it.rect.left() + (it.rect.width() - w) / 2;
        }
        l.x = x;
        if (x < it.rect.left() - 0.01 || x + w > it.rect.right() + 0.01) overflow = true;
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
    for (qsizetype n = 0; n < it.lines.size(); ++n) {
        const LineGlyphs& l = one ? single : many[size_t(n)];
        if (clip && baseline - face.Ascent() > it.rect.bottom()) break;
        if (l.count > 0) {
            if (alone)
                batch.DrawAlone(fg, it.font.underline, l, QPointF(l.x, baseline));
            else
                batch.Add(fg, it.font.color, l, QPointF(l.x, baseline));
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

// Paints a page in design units. deviceGlyphs: texts are placed on whole
// device units (PDF output, see TextBatch).
void PaintPageImpl(QPainter& p, const ReportPage& page, bool deviceGlyphs)
{
    EnsureReportFonts();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TextBatch batch(p, deviceGlyphs);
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

void PaintOnDevice(QPainter& p, const ReportPage& page, double dpi, bool deviceGlyphs = false)
{
    p.save();
    p.scale(dpi / kDesignDpi, dpi / kDesignDpi);
    PaintPageImpl(p, page, deviceGlyphs);
    p.restore();
}

} // namespace

void PaintPage(QPainter& p, const ReportPage& page) { PaintPageImpl(p, page, false); }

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

struct PdfStream::Impl {
    QString path;
    QSaveFile file;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    int count = 0;

    [[noreturn]] void Fail() const { throw std::runtime_error("Não foi possível gravar o arquivo " + path.toStdString()); }
};

PdfStream::PdfStream(const QString& path, const QString& title) : d_(std::make_unique<Impl>())
{
    d_->path = path;
    d_->file.setFileName(path);
    if (!d_->file.open(QIODevice::WriteOnly)) d_->Fail();
    d_->writer = std::make_unique<QPdfWriter>(&d_->file);
    d_->writer->setTitle(title);
    d_->writer->setCreator(QStringLiteral("TALVO - Sistemas Corporativos"));
    d_->writer->setResolution(kPdfDpi);
}

PdfStream::~PdfStream()
{
    if (d_->painter.isActive()) d_->painter.end();
    d_->file.cancelWriting();   // nothing is left under the file's name unless Finish() succeeded
}

void PdfStream::Add(const ReportPage& page)
{
    d_->writer->setPageLayout(LayoutFor(page));
    if (d_->count == 0) {
        if (!d_->painter.begin(d_->writer.get())) d_->Fail();
    } else {
        d_->writer->newPage();
    }
    PaintOnDevice(d_->painter, page, d_->writer->logicalDpiY(), true);
    ++d_->count;
}

void PdfStream::Add(const ReportPages& pages)
{
    for (const ReportPage& page : pages.pages) Add(page);
}

void PdfStream::Finish()
{
    if (d_->count == 0 && !d_->painter.begin(d_->writer.get())) d_->Fail();
    if (!d_->painter.end() || !d_->file.commit()) d_->Fail();
}

int PdfStream::Count() const { return d_->count; }

qint64 PdfStream::Size() const { return d_->file.size(); }

void SavePdf(const ReportPages& pages, const QString& path)
{
    PdfStream pdf(path, pages.title);
    pdf.Add(pages);
    pdf.Finish();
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
