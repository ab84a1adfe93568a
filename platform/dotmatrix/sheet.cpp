#include "platform/dotmatrix/sheet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <map>

#include "platform/core/utf8.h"

namespace qk::dotmatrix {

namespace {

// A pica character is 1/6 inch tall; at 8 lines per inch the printer keeps
// the glyph and the lines nearly touch, so the glyph is cut to the line.
double LetterHeight(const PageSettings& c) { return std::min(1.0 / 6.0, 1.0 / int(c.lpp)) * 0.92; }

int LastLine(const Report& r) {
    int lines = r.config.lines;
    for (const Page& p : r.pages)
        for (const Text& t : p.texts) lines = std::max(lines, t.line);
    return lines;
}

// The monospaced face in the attributes' style, at `pixels` per em.
QFont Font(unsigned attributes, double pixels) {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(std::max(1, int(pixels + 0.5)));
    f.setBold(attributes & kBold);
    f.setItalic(attributes & kItalic);
    f.setUnderline(attributes & kUnderline);
    // Characters go one by one into their cells: no kerning between them.
    f.setKerning(false);
    return f;
}

} // namespace

double CharsPerInch(const PageSettings& c, unsigned attributes) {
    const int pitch = PitchOfAttributes(attributes);
    const double cpi = pitch ? pitch : int(c.pitch);
    return attributes & kExpanded ? cpi / 2 : cpi;
}

double ColumnX(const PageSettings& c, int column) { return kSheetMargin + double(column - 1) / int(c.pitch); }

double LineY(const PageSettings& c, int line) { return kSheetMargin + double(line - 1) / int(c.lpp); }

double FormEndX(const PageSettings& c) { return ColumnX(c, c.columns + 1); }

QSizeF SheetSize(const Report& r) {
    return {FormEndX(r.config) + kSheetMargin, LineY(r.config, LastLine(r) + 1) + kSheetMargin};
}

void PaintSheet(QPainter& p, const Report& r, size_t page, double dpi) {
    const QSizeF sheet = SheetSize(r);
    p.save();
    p.fillRect(QRectF(0, 0, sheet.width() * dpi, sheet.height() * dpi), Qt::white);
    p.setPen(Qt::black);
    const PageSettings& c = r.config;
    const double lineHeight = dpi / int(c.lpp), end = FormEndX(c) * dpi;
    const double pixels = LetterHeight(c) * dpi;
    std::map<unsigned, std::pair<QFont, QFontMetricsF>> fonts;
    for (const Text& t : r.pages.at(page).texts) {
        const unsigned style = t.attributes & (kBold | kItalic | kUnderline);
        auto it = fonts.find(style);
        if (it == fonts.end()) {
            QFont f = Font(style, pixels);
            it = fonts.emplace(style, std::make_pair(f, QFontMetricsF(f, p.device()))).first;
        }
        const auto& [pitch, metrics] = it->second;
        p.setFont(pitch);
        const double width = dpi / CharsPerInch(c, t.attributes);
        // The glyph box centred on the line's height.
        const double base = LineY(c, t.line) * dpi + (lineHeight - metrics.height()) / 2 + metrics.ascent();
        double x = ColumnX(c, t.column) * dpi;
        for (size_t i = 0; i < t.text.size(); x += width) {
            if (x >= end - 0.01) break;   // past the form's last column, as the printer loses it
            char32_t cp;
            if (!utf8::Next(t.text, i, cp)) cp = U'?';
            if (cp < U' ') cp = U' ';
            if (cp == U' ' && !(t.attributes & kUnderline)) continue;   // a blank underlined prints its line
            const QString letter = QString::fromUcs4(&cp, 1);
            const double advance = metrics.horizontalAdvance(letter);
            p.save();
            p.translate(x, base);
            // Every glyph fills its cell's width: narrow in condensed print, wide when expanded.
            if (advance > 0) p.scale(width / advance, 1.0);
            p.drawText(QPointF(0, 0), letter);
            p.restore();
        }
    }
    p.restore();
}

} // namespace qk::dotmatrix
