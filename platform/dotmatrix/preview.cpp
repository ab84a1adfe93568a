/*
 * Shows a report on screen sheet by sheet and lets the user print it or save it as PDF.
 * PrintPreview holds the report, the page and the zoom; a change of page or zoom goes through
 * Refresh, which hands them to SheetView and updates the bar. SheetView sizes itself to the scaled
 * sheet and paints it with PaintSheet. Printing is left to the function given by the caller, and
 * its outcome, like that of the PDF, is told in the status line.
 */
#include "platform/dotmatrix/preview.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/dotmatrix/sheet.h"
#include "platform/dotmatrix/outputs.h"
#include "platform/report/preview.h"
#include "platform/report/preview_bar.h"
#include "platform/report/save_dialog.h"

namespace qk::dotmatrix {

namespace {
constexpr int kDesk = 12;   // pixels of table around the paper
} // namespace

void SheetView::Show(const Report* r, size_t page, double scale) {
    // Keeps the pointer, not a copy: the report must outlive the view or be replaced by another
    // Show. A null report leaves a white view of one pixel.
    report_ = r;
    page_ = page;
    scale_ = scale;
    const QSizeF sheet = r ? SheetSize(*r) : QSizeF(0, 0);
    setFixedSize(std::max(1, qRound(sheet.width() * Dpi())), std::max(1, qRound(sheet.height() * Dpi())));
    // Another page of the same size changes no geometry, so the repaint has to be asked for.
    update();
}

void SheetView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (report_ && page_ < report_->pages.size()) PaintSheet(p, *report_, page_, Dpi());
    else p.fillRect(rect(), Qt::white);
}

// Builds the window from the top down and ends with SetZoom, which draws the first page and so
// needs the bar, the scroll area and the sheet to exist. The parameters are moved into the members
// first, so the body has to use destination_, not destination.
PrintPreview::PrintPreview(Report report, std::function<void(const Report&)> print,
                                             std::string destination, QWidget* parent)
    : QDialog(parent), report_(std::move(report)), print_(std::move(print)), destination_(std::move(destination)) {
    setWindowTitle(QStringLiteral("Visualização da impressão"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    Bar = new report::PreviewBar(this, QString::fromStdString("Imprimir o relatório na " + destination_));
    Bar->prior->setToolTip(QStringLiteral("Página anterior (Page Up)"));
    Bar->next->setToolTip(QStringLiteral("Próxima página (Page Down)"));

    // The paper on a dark table, a little of it showing around.
    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setWidgetResizable(true);
    auto* desk = new QWidget(scroll_);
    auto* deskLayout = new QVBoxLayout(desk);
    deskLayout->setContentsMargins(kDesk, kDesk, kDesk, kDesk);
    Sheet = new SheetView(desk);
    deskLayout->addWidget(Sheet, 0, Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setWidget(desk);
    // Whole page and page width follow the scroll area's own size: at the
    // first show it gets its size after the dialog's.
    scroll_->installEventFilter(this);

    StatusLabel = new QLabel(this);
    StatusLabel->setMargin(4);
    StatusLabel->setText(QString::fromStdString("Impressão na " + destination_ + "."));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(Bar);
    lay->addWidget(scroll_, 1);
    lay->addWidget(StatusLabel);

    connect(Bar->close, &QToolButton::clicked, this, &QDialog::accept);
    connect(Bar->print, &QToolButton::clicked, this, &PrintPreview::Print);
    connect(Bar->pdf, &QToolButton::clicked, this, &PrintPreview::SavePdfWithDialog);
    connect(Bar->first, &QToolButton::clicked, this, [this] { FirstPage(); });
    connect(Bar->prior, &QToolButton::clicked, this, [this] { PriorPage(); });
    connect(Bar->next, &QToolButton::clicked, this, [this] { NextPage(); });
    connect(Bar->last, &QToolButton::clicked, this, [this] { LastPage(); });
    // The index is cast straight to Zoom, so the entries of the box must follow the order of that
    // enum. An index of -1 means nothing is selected.
    connect(Bar->zoom, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) SetZoom(Zoom(i));
    });
    connect(new QShortcut(QKeySequence::MoveToNextPage, this), &QShortcut::activated, this, [this] { NextPage(); });
    connect(new QShortcut(QKeySequence::MoveToPreviousPage, this), &QShortcut::activated, this, [this] { PriorPage(); });
    // Goes through the button, so the shortcut does nothing while printing is disabled.
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, Bar->print, &QToolButton::click);

    // An empty function means the caller offers no printing; the PDF needs just a page to show.
    Bar->print->setEnabled(print_ && PageCount() > 0);
    Bar->pdf->setEnabled(PageCount() > 0);
    resize(1100, 800);
    setWindowState(Qt::WindowMaximized);
    SetZoom(zoom_);
}

QString PrintPreview::PageText() const { return report::PreviewBar::PageText(CurrentPage(), PageCount()); }

void PrintPreview::GoToPage(int page) {
    // With no pages the clamp below would have a lower bound above its upper one, which std::clamp
    // does not allow.
    if (PageCount() == 0) return;
    // Pages are counted from 1 here and from 0 in current_: asking for page 9 of 5 shows page 5,
    // stored as 4.
    current_ = std::clamp(page, 1, PageCount()) - 1;
    Refresh();
    scroll_->verticalScrollBar()->setValue(0);
}

void PrintPreview::SetZoom(Zoom z) {
    zoom_ = z;
    Bar->ShowZoom(int(z));
    Refresh();
}

// Fixed zooms return their factor; the two fitted ones divide the room in the scroll area by the
// sheet's size in pixels at 100%. A sheet of 816 by 1056 pixels in an area of 1020 by 792 gives
// 1.25 for the page width and 0.75 for the whole page, the smaller of 1.25 and 0.75.
double PrintPreview::Scale() const {
    switch (zoom_) {
    case Zoom::P50: return 0.5;
    case Zoom::P75: return 0.75;
    case Zoom::P100: return 1.0;
    case Zoom::P150: return 1.5;
    case Zoom::P200: return 2.0;
    case Zoom::WholePage:
    case Zoom::PageWidth: break;
    }
    if (PageCount() == 0) return 1.0;
    const QSizeF sheet = SheetSize(report_) * Sheet->logicalDpiX();
    // What the scroll area can show, less the table around the paper and room for a vertical scroll bar.
    const QSize area = scroll_->maximumViewportSize() -
                       QSize(scroll_->verticalScrollBar()->sizeHint().width() + 2 * kDesk, 2 * kDesk);
    const double width = area.width() / sheet.width();
    // The lower bound keeps the scale positive when the window is smaller than the margins taken
    // off above.
    if (zoom_ == Zoom::PageWidth) return std::max(0.05, width);
    return std::max(0.05, std::min(width, area.height() / sheet.height()));
}

void PrintPreview::Refresh() {
    // report_ is a member and the sheet a child of this window, so the pointer handed over stays
    // good while the sheet is in use.
    Sheet->Show(&report_, size_t(current_), Scale());
    Bar->ShowPage(CurrentPage(), PageCount());
}

bool PrintPreview::eventFilter(QObject* o, QEvent* e) {
    // Fixed zooms do not depend on the window's size and need no redraw here. The event is passed
    // on either way, so the scroll area still lays itself out.
    if (o == scroll_ && e->type() == QEvent::Resize && (zoom_ == Zoom::WholePage || zoom_ == Zoom::PageWidth))
        Refresh();
    return QDialog::eventFilter(o, e);
}

// Hands the report to the caller's function and keeps the window open whatever happens: an
// exception ends up as red text in the status line. The first test repeats the button's condition
// for direct calls.
void PrintPreview::Print() {
    if (!print_ || PageCount() == 0) return;
    try {
        print_(report_);
        // Clears the red that an earlier failure may have left.
        StatusLabel->setStyleSheet({});
        StatusLabel->setText(QString::fromStdString("Relatório enviado para a " + destination_ + "."));
    } catch (const std::exception& e) {
        StatusLabel->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
        StatusLabel->setText(QString::fromUtf8(e.what()));
    }
}

// Returns whether the file was written; the reason for a failure goes to the status line and is
// not thrown on.
bool PrintPreview::SavePdf(const QString& path) {
    try {
        WritePdf(report_, path.toStdString());
        StatusLabel->setStyleSheet({});
        StatusLabel->setText(QStringLiteral("PDF gravado em %1.").arg(path));
        return true;
    } catch (const std::exception& e) {
        StatusLabel->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
        StatusLabel->setText(QString::fromUtf8(e.what()));
        return false;
    }
}

void PrintPreview::SavePdfWithDialog() {
    const QString path = report::AskPdfPath(this, report::ReportPreview::SuggestedPdfPath("impressao"));
    // An empty path means the user gave up. The result needs no check, as SavePdf has already
    // reported it.
    if (!path.isEmpty()) SavePdf(path);
}

QString PrintPreview::Status() const { return StatusLabel->text(); }

} // namespace qk::dotmatrix
