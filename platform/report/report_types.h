#pragma once
// Basic types of the banded report engine: design units, fonts, frames and
// alignments.
//
// Design units
// ------------
// Every position and size of a report (page, margins, bands, controls) is in
// design units: screen pixels at 96 per inch, the units in which the report
// forms were drawn. An A4 page is 793.7 x 1122.5 units portrait (794 x 1123 on
// screen), 10 mm are 37.8 units, and the width gained by turning an A4 page to
// landscape (87 mm) is 328.8 units. Values are kept as doubles; only page
// images round to whole pixels. Font sizes stay in points.
#include <QColor>
#include <QString>

namespace qk::report {

inline constexpr double kDesignDpi = 96.0;

constexpr double MmToUnits(double mm) { return mm * kDesignDpi / 25.4; }
constexpr double UnitsToMm(double units) { return units * 25.4 / kDesignDpi; }
constexpr double UnitsToPoints(double units) { return units * 72.0 / kDesignDpi; }
constexpr double PointsToUnits(double points) { return points * kDesignDpi / 72.0; }
// Device pixels for a length in units on a device of the given resolution.
constexpr double UnitsToPixels(double units, double dpi) { return units * dpi / kDesignDpi; }

enum class PageOrientation { Portrait, Landscape };

// Horizontal alignment of a text inside its box. Justify spreads every line
// of a memo over the full width.
enum class Alignment { Left, Right, Center, Justify };

// A font as the layout names it. The family is the design name ("Arial",
// "Courier New", "Times New Roman"); the renderers map it to the metric-
// compatible Liberation family.
struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    friend bool operator==(const ReportFont&, const ReportFont&) = default;
};

// Arial at a size, bold or not: the face most report texts use.
inline ReportFont ArialFont(double pointSize, bool bold = false)
{
    ReportFont f;
    f.family = QStringLiteral("Arial");
    f.pointSize = pointSize;
    f.bold = bold;
    return f;
}

enum class PenStyle { Solid, Dot, Dash };

// The edges of a control's box that are drawn as lines.
struct Frame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 1.0;            // in design units
    QColor color = Qt::black;
    PenStyle style = PenStyle::Solid;

    bool Any() const { return left || top || right || bottom; }
    static Frame Edges(bool l, bool t, bool r, bool b) {
        Frame f;
        f.left = l; f.top = t; f.right = r; f.bottom = b;
        return f;
    }
};

// Family used on this platform for a design family name:
// Arial, Helvetica, MS Sans Serif → Liberation Sans; Courier New, Courier →
// Liberation Mono; Times New Roman, Times → Liberation Serif; others unchanged.
QString ResolveFontFamily(const QString& designFamily);

} // namespace qk::report
