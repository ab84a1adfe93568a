#pragma once
// The laid-out pages of a report: what each page holds and where. The layout
// produces it, the renderers (preview, printer, PDF, page images) paint it.
// Rectangles are in design units (report_types.h), relative to the page's
// top-left corner.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <vector>

#include "platform/report/report_types.h"

namespace qk::report {

enum class ItemKind {
    Band,       // a printed band: its box, background colour and frame
    Label,
    DataText,
    Memo,
    Image,
    Shape,
    SysData,
    Aggregate,
};

enum class ShapeKind { HorizontalLine, VerticalLine, Rectangle, Ellipse };

struct PageItem {
    ItemKind kind = ItemKind::Label;
    QString name;          // the control's (or band's) name
    QString band;          // the band it was printed in
    QRectF rect;           // page coordinates, design units
    QString text;          // texts: the whole text (lines joined with "\n")
    QStringList lines;     // texts: the lines as laid out in the box
    ReportFont font;
    Alignment alignment = Alignment::Left;
    bool clip = true;      // texts: clipped to their box where they overflow it (off for auto-sized ones)
    QColor background;     // invalid: transparent
    Frame frame;
    // images
    QImage image;
    bool stretch = false;
    bool center = false;
    bool keepAspect = false;
    // shapes
    ShapeKind shape = ShapeKind::HorizontalLine;
    double penWidth = 1.0;
    PenStyle penStyle = PenStyle::Solid;
    QColor penColor = Qt::black;
    QColor brush;          // invalid: not filled
};

struct ReportPage {
    QSizeF size;                       // design units
    PageOrientation orientation = PageOrientation::Portrait;
    std::vector<PageItem> items;       // in painting order

    // The first item with that name (nullptr when none).
    const PageItem* Find(const QString& name) const;
    std::vector<const PageItem*> FindAll(const QString& name) const;
    std::vector<const PageItem*> OfBand(const QString& band) const;  // controls of a band, not the band box
};

struct ReportPages {
    QString title;                     // the report's title: job name of prints, PDF title
    std::vector<ReportPage> pages;

    int Count() const { return int(pages.size()); }
    const ReportPage& operator[](int i) const { return pages.at(size_t(i)); }
};

} // namespace qk::report
