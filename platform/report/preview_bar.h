#pragma once
// The tool bar that the previews share (the banded reports' and the dot-matrix
// printer's): close, print and save as PDF, the page buttons with
// "Página n de m", and the zoom list. The window connects the buttons and
// tells the bar which page it shows.
//
//   auto* bar = new PreviewBar(this, QStringLiteral("Imprimir o relatório"));
//   connect(bar->next, &QToolButton::clicked, this, [this] { NextPage(); });
//   bar->ShowPage(2, 3);   // "Página 2 de 3", first/prior/next/last enabled
#include <QString>
#include <QStringList>
#include <QToolBar>

class QComboBox;
class QLabel;
class QToolButton;

namespace qk::report {

class PreviewBar : public QToolBar {
public:
    // The zoom list, in its order: whole page, page width, then percentages.
    static QStringList ZoomCaptions();   // "Página Inteira", "Largura da Página", "50%", …
    static QString PageText(int page, int count);   // "Página 2 de 3"

    PreviewBar(QWidget* parent, const QString& printHint);

    // The page label and which page buttons can be used.
    void ShowPage(int page, int count);
    // Selects a zoom in the list without announcing it.
    void ShowZoom(int index);

    QToolButton *close, *print, *pdf, *first, *prior, *next, *last;
    QLabel* pageLabel;
    QComboBox* zoom;
};

} // namespace qk::report
