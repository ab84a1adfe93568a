#include "platform/report/preview.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"

namespace qk::report {

QStringList ReportPreview::ZoomCaptions()
{
    return {QStringLiteral("Página Inteira"), QStringLiteral("Largura da Página"), QStringLiteral("50%"),
            QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")};
}

ReportPreview::ReportPreview(ReportPages pages, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(pages.title.trimmed().isEmpty() ? QStringLiteral("Visualização") : pages.title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto button = [&](const QString& text, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(bar);
        b->setText(text);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->addWidget(b);
        return b;
    };
    QToolButton* close = button(QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), QStyle::SP_DialogCloseButton);
    QToolButton* print = button(QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"), QStyle::SP_DialogOkButton);
    QToolButton* pdf = button(QStringLiteral("Salvar &PDF"), QStringLiteral("Salvar o relatório em PDF"),
                              QStyle::SP_DialogSaveButton);
    bar->addSeparator();
    first_ = button(QStringLiteral("Primeira"), QStringLiteral("Primeira página"), QStyle::SP_MediaSkipBackward);
    prior_ = button(QStringLiteral("Anterior"), QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward);
    next_ = button(QStringLiteral("Próxima"), QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward);
    last_ = button(QStringLiteral("Última"), QStringLiteral("Última página"), QStyle::SP_MediaSkipForward);
    pageLabel_ = new QLabel(bar);
    pageLabel_->setMargin(8);
    bar->addWidget(pageLabel_);
    bar->addSeparator();
    auto* zoomLabel = new QLabel(QStringLiteral("Zoom"), bar);
    zoomLabel->setMargin(4);
    bar->addWidget(zoomLabel);
    zoom_ = new QComboBox(bar);
    zoom_->addItems(ZoomCaptions());
    zoom_->setToolTip(QStringLiteral("Zoom"));
    bar->addWidget(zoom_);

    viewer_ = new ReportViewer(this);
    viewer_->SetPages(std::move(pages));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(bar);
    lay->addWidget(viewer_, 1);

    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    connect(print, &QToolButton::clicked, this, &ReportPreview::PrintWithDialog);
    connect(pdf, &QToolButton::clicked, this, &ReportPreview::SavePdfWithDialog);
    connect(first_, &QToolButton::clicked, this, [this] { FirstPage(); });
    connect(prior_, &QToolButton::clicked, this, [this] { PriorPage(); });
    connect(next_, &QToolButton::clicked, this, [this] { NextPage(); });
    connect(last_, &QToolButton::clicked, this, [this] { LastPage(); });
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) SetZoomMode(ZoomMode(i));
    });
    connect(viewer_, &ReportViewer::PageChanged, this, [this] { UpdateControls(); });
    print->setEnabled(PageCount() > 0);
    pdf->setEnabled(PageCount() > 0);
    resize(1024, 768);
    setWindowState(Qt::WindowMaximized);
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
    return QStringLiteral("Página %1 de %2").arg(CurrentPage()).arg(PageCount());
}

void ReportPreview::GoToPage(int pageNumber)
{
    viewer_->GoToPage(pageNumber);
}

void ReportPreview::SetZoomMode(ZoomMode m)
{
    zoomMode_ = m;
    if (zoom_->currentIndex() != int(m)) {
        QSignalBlocker block(zoom_);
        zoom_->setCurrentIndex(int(m));
    }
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
    const int page = CurrentPage(), count = PageCount();
    pageLabel_->setText(PageText());
    first_->setEnabled(page > 1);
    prior_->setEnabled(page > 1);
    next_->setEnabled(page < count);
    last_->setEnabled(page < count);
}

void ReportPreview::PrintWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Pages().title);
    QPrintDialog dlg(&printer, this);
    dlg.setMinMax(1, std::max(1, PageCount()));
    if (dlg.exec() != QDialog::Accepted) return;
    try {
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
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void ReportPreview::SavePdfWithDialog()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como PDF"),
                                                      SuggestedPdfPath(Pages().title),
                                                      QStringLiteral("Arquivos PDF (*.pdf)"));
    if (path.isEmpty()) return;
    try {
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
