/*
 * Shows laid-out pages in a window and sends them to a printer or a PDF file. The constructor
 * hands the pages to the viewer, which from then on answers for the page count, the current page
 * and the pages themselves. Button clicks move the viewer, and its PageChanged signal brings the
 * bar up to date. Zoom goes through SetZoomMode, whether it comes from the list or from code. The
 * free functions at the end prepare a report first, then preview or print it.
 */
#include "platform/report/preview.h"

#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/report/preview_bar.h"
#include "platform/report/render.h"
#include "platform/report/save_dialog.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"

namespace qk::report {

QStringList ReportPreview::ZoomCaptions()
{
    return PreviewBar::ZoomCaptions();
}

ReportPreview::ReportPreview(ReportPages pages, QWidget* parent) : QDialog(parent)
{
    // The title has to be read before std::move(pages) below gives the pages away; a blank one
    // falls back to a generic caption.
    setWindowTitle(pages.title.trimmed().isEmpty() ? QStringLiteral("Visualização") : pages.title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    bar_ = new PreviewBar(this, QStringLiteral("Imprimir o relatório"));
    viewer_ = new ReportViewer(this);
    viewer_->SetPages(std::move(pages));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(bar_);
    lay->addWidget(viewer_, 1);

    connect(bar_->close, &QToolButton::clicked, this, &QDialog::accept);
    connect(bar_->print, &QToolButton::clicked, this, &ReportPreview::PrintWithDialog);
    connect(bar_->pdf, &QToolButton::clicked, this, &ReportPreview::SavePdfWithDialog);
    connect(bar_->first, &QToolButton::clicked, this, [this] { FirstPage(); });
    connect(bar_->prior, &QToolButton::clicked, this, [this] { PriorPage(); });
    connect(bar_->next, &QToolButton::clicked, this, [this] { NextPage(); });
    connect(bar_->last, &QToolButton::clicked, this, [this] { LastPage(); });
    // The index is cast straight to ZoomMode, so the captions in PreviewBar and the enum must keep
    // the same order: index 4 is both "100%" and Percent100. A combo box reports -1 when nothing
    // is selected, which is ignored.
    connect(bar_->zoom, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) SetZoomMode(ZoomMode(i));
    });
    connect(viewer_, &ReportViewer::PageChanged, this, [this] { UpdateControls(); });
    bar_->print->setEnabled(PageCount() > 0);
    bar_->pdf->setEnabled(PageCount() > 0);
    resize(1024, 768);
    setWindowState(Qt::WindowMaximized);
    // SetPages ran before PageChanged was connected, so the label and page buttons need this first
    // fill.
    UpdateControls();
}

int ReportPreview::PageCount() const
{
    return viewer_->PageCount();
}

int ReportPreview::CurrentPage() const
{
    return viewer_->CurrentPage();
}

const ReportPages& ReportPreview::Pages() const
{
    return viewer_->Pages();
}

QString ReportPreview::PageText() const
{
    return PreviewBar::PageText(CurrentPage(), PageCount());
}

void ReportPreview::GoToPage(int pageNumber)
{
    viewer_->GoToPage(pageNumber);
}

void ReportPreview::SetZoomMode(ZoomMode m)
{
    zoomMode_ = m;
    // ShowZoom moves the list without its signal, so SetZoomMode is not entered a second time.
    bar_->ShowZoom(int(m));
    switch (m) {
    case ZoomMode::WholePage: viewer_->SetZoomMode(ReportViewer::ZoomMode::WholePage); break;
    case ZoomMode::PageWidth: viewer_->SetZoomMode(ReportViewer::ZoomMode::PageWidth); break;
    case ZoomMode::Percent50: viewer_->SetZoomPercent(50); break;
    case ZoomMode::Percent75: viewer_->SetZoomPercent(75); break;
    case ZoomMode::Percent100: viewer_->SetZoomPercent(100); break;
    case ZoomMode::Percent150: viewer_->SetZoomPercent(150); break;
    case ZoomMode::Percent200: viewer_->SetZoomPercent(200); break;
    }
}

double ReportPreview::ZoomFactor() const
{
    return viewer_->ZoomFactor();
}

void ReportPreview::UpdateControls()
{
    bar_->ShowPage(CurrentPage(), PageCount());
}

void ReportPreview::PrintWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Pages().title);
    QPrintDialog dlg(&printer, this);
    dlg.setMinMax(1, std::max(1, PageCount()));
    if (dlg.exec() != QDialog::Accepted) return;
    // Caught here because an exception must not escape from a slot into Qt's event loop.
    try {
        // PrintPages reads 0 and 0 as the whole report. A chosen range of 2 to 4 passes 2 and 4,
        // both included; the current page is passed as a range of one.
        int from = 0, to = 0;
        if (printer.printRange() == QPrinter::PageRange) {
            from = printer.fromPage();
            to = printer.toPage();
        } else if (printer.printRange() == QPrinter::CurrentPage) {
            from = to = CurrentPage();
        }
        PrintPages(Pages(), printer, from, to);
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

QString ReportPreview::SuggestedPdfPath(const QString& title)
{
    QString name = title.trimmed();
    // A title such as "Vendas 01/2024" names one file, not a folder.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (name.isEmpty()) name = QStringLiteral("relatorio");
    // writableLocation may return an empty string or a folder that does not exist. The empty case
    // is tested on its own because QDir("") means the working folder, which would pass exists().
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void ReportPreview::SavePdfWithDialog()
{
    const QString path = AskPdfPath(this, SuggestedPdfPath(Pages().title));
    if (path.isEmpty()) return;
    try {
        // The PDF takes its name only once it is complete, so an error leaves no half-written file
        // at the path.
        SavePdf(Pages(), path);
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

void PreviewReport(Report& report, QWidget* parent)
{
    ReportPreview dlg(report.Prepare(), parent);
    dlg.exec();
}

bool PrintReport(Report& report, bool showDialog, QWidget* parent)
{
    // The layout is done before the dialog opens, so its cost is paid even when the user cancels.
    // Printing errors are not caught here and reach the caller.
    ReportPages pages = report.Prepare();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(pages.title);
    if (showDialog) {
        QPrintDialog dlg(&printer, parent);
        if (dlg.exec() != QDialog::Accepted) return false;
    }
    PrintPages(pages, printer);
    return true;
}

} // namespace qk::report
