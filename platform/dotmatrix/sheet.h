#pragma once
// The page as it comes out of the printer, for the PDF and the preview. A text
// starts where the printer moves to for its column (columns count in the
// default pitch, as in the ESC/P bytes) and each of its characters takes the
// width of the pitch in force for it: its own pitch attribute, else the
// default, twice as wide when expanded. A condensed field is as narrow on
// paper as the printer makes it, instead of one grid cell per character.
//
//   QPainter p(&imagem);
//   PaintSheet(p, relatorio, 0, 96.0);   // page 1, the paper's corner at the origin, 96 dots per inch
#include <QSizeF>

#include "platform/dotmatrix/rdprint.h"

class QPainter;

namespace qk::dotmatrix {

// Blank paper around the form on every side, in inches.
inline constexpr double kSheetMargin = 0.25;

// Characters per inch of a text with these attributes on this page (5 to 40).
double CharsPerInch(const PageSettings& c, unsigned attributes);
// Inches from the paper's left edge to where column `column` (1-based) starts.
double ColumnX(const PageSettings& c, int column);
// Inches from the paper's top edge to where line `line` (1-based) starts.
double LineY(const PageSettings& c, int line);
// Where the form's last column ends, in inches from the paper's left edge: a
// character that would start there or further right is not printed.
double FormEndX(const PageSettings& c);

// The paper of a report, in inches: the form's columns at the default pitch
// and its lines (or the last line used, where text lies below the form) at the
// line spacing, with the margin around; the same for every page.
QSizeF SheetSize(const Report& r);

// Paints page `page` (0-based): white paper, then each character in its
// place with its attributes (bold, italic, underline; condensed and expanded
// by their widths). The painter works in device units at `dpi` dots per inch,
// the paper's top-left corner at its origin.
void PaintSheet(QPainter& p, const Report& r, size_t page, double dpi);

} // namespace qk::dotmatrix
