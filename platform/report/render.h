#pragma once
// Output of laid-out pages: painting, printing, PDF files and page images.
#include <QImage>
#include <QPainter>
#include <QString>

#include "platform/report/page_model.h"

class QPrinter;

namespace qk::report {

// Paints one page with the painter's current transform mapping design units
// to device coordinates, so callers scale first: painter.scale(dpi / 96.0).
void PaintPage(QPainter& painter, const ReportPage& page);

// Prints every page (or pages first..last, 1-based, inclusive) on the printer,
// the report's title as the job name. Orientation follows each page; the
// printer's own margins are not added (the layout holds the margins).
// Throws std::runtime_error when the printer cannot start the job.
void PrintPages(const ReportPages& pages, QPrinter& printer, int first = 0, int last = 0);

// Writes the pages to a PDF file: A4 pages (595 x 842 points) in the pages'
// orientation, fonts embedded, the report title as the document title.
// Throws std::runtime_error when the file cannot be written.
void SavePdf(const ReportPages& pages, const QString& path);

// One page (0-based) as an image at the given resolution, white background.
// An A4 portrait page at 96 dpi is 794 x 1123 pixels.
QImage RenderPageImage(const ReportPages& pages, int index, double dpi = 96.0);

} // namespace qk::report
