#pragma once
// Output of laid-out pages: painting, printing, PDF files and page images.
#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>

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

// Writes a PDF file as the pages come, each painted and handed to the file at once, so that a
// document of any length costs the memory of one page:
//
//   PdfStream pdf(path, title);
//   for (...) pdf.Add(NextPages());      // pages as SavePdf writes them
//   pdf.Finish();
//
// The file appears whole or not at all: it is written under a temporary name beside `path` and
// takes its name in Finish(); a writer destroyed unfinished (an error on the way) leaves nothing.
// Throws std::runtime_error when the file cannot be written.
class PdfStream {
public:
    PdfStream(const QString& path, const QString& title);
    ~PdfStream();
    PdfStream(const PdfStream&) = delete;
    PdfStream& operator=(const PdfStream&) = delete;

    void Add(const ReportPage& page);
    void Add(const ReportPages& pages);
    void Finish();
    int Count() const;   // pages added so far
    qint64 Size() const; // bytes in the file so far: all pages but the last one added are there

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// One page (0-based) as an image at the given resolution, white background.
// An A4 portrait page at 96 dpi is 794 x 1123 pixels.
QImage RenderPageImage(const ReportPages& pages, int index, double dpi = 96.0);

} // namespace qk::report
