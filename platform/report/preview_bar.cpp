/*
 * Builds the tool bar of the preview windows and shows in it the page and zoom that the window
 * reports. Apart from its widgets the bar keeps no state, so the window has to call ShowPage after
 * a page change and ShowZoom after a zoom set from code.
 */
#include "platform/report/preview_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

namespace qk::report {

QStringList PreviewBar::ZoomCaptions()
{
    return {QStringLiteral("Página Inteira"), QStringLiteral("Largura da Página"), QStringLiteral("50%"),
            QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")};
}

QString PreviewBar::PageText(int page, int count)
{
    return QStringLiteral("Página %1 de %2").arg(page).arg(count);
}

PreviewBar::PreviewBar(QWidget* parent, const QString& printHint) : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto button = [&](const QString& text, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        addWidget(b);
        return b;
    };
    close = button(QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), QStyle::SP_DialogCloseButton);
    print = button(QStringLiteral("&Imprime"), printHint, QStyle::SP_DialogOkButton);
    pdf = button(QStringLiteral("Salvar &PDF"), QStringLiteral("Salvar o relatório em PDF"), QStyle::SP_DialogSaveButton);
    addSeparator();
    first = button(QStringLiteral("Primeira"), QStringLiteral("Primeira página"), QStyle::SP_MediaSkipBackward);
    prior = button(QStringLiteral("Anterior"), QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward);
    next = button(QStringLiteral("Próxima"), QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward);
    last = button(QStringLiteral("Última"), QStringLiteral("Última página"), QStyle::SP_MediaSkipForward);
    pageLabel = new QLabel(this);
    pageLabel->setMargin(8);
    addWidget(pageLabel);
    addSeparator();
    auto* zoomLabel = new QLabel(QStringLiteral("Zoom"), this);
    zoomLabel->setMargin(4);
    addWidget(zoomLabel);
    zoom = new QComboBox(this);
    // Filling the list makes entry 0 current. Nothing is connected to it yet, so no zoom is
    // triggered, and ReportPreview starts at the matching WholePage.
    zoom->addItems(ZoomCaptions());
    zoom->setToolTip(QStringLiteral("Zoom"));
    addWidget(zoom);
}

// Page 1 of 3 turns first and prior off and leaves next and last on. Page 0 of 0, a report without
// pages, fails both tests and turns all four off.
void PreviewBar::ShowPage(int page, int count)
{
    pageLabel->setText(PageText(page, count));
    first->setEnabled(page > 1);
    prior->setEnabled(page > 1);
    next->setEnabled(page < count);
    last->setEnabled(page < count);
}

void PreviewBar::ShowZoom(int index)
{
    if (zoom->currentIndex() == index) return;
    // setCurrentIndex emits currentIndexChanged, which ReportPreview answers with SetZoomMode, the
    // caller of this method; the blocker breaks that circle until the method returns.
    QSignalBlocker block(zoom);
    zoom->setCurrentIndex(index);
}

} // namespace qk::report
