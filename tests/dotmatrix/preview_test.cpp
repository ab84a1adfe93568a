// The component's preview offscreen: pages as paper, page buttons, zoom and
// Print. With QK_TELAS naming a folder, the pictures are also written there to
// be looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

#include <cmath>
#include <optional>

#include "platform/core/errors.h"
#include "platform/dotmatrix/sheet.h"
#include "platform/dotmatrix/preview.h"
#include "platform/report/preview_bar.h"

using namespace qk::dotmatrix;

namespace {

// Three pages of a 10 cpi, 6 lpi form of 80 columns and 30 lines.
Report ThreePages() {
    Report r;
    r.config = {80, 30, TLpp::Six, TPitch::S10cpp};
    r.pages.resize(3);
    r.pages[0].texts = {
        {2, 1, "MMMMMMMMMM", 0},             // 10 characters at 10 cpi: one inch
        {4, 1, "MMMMMMMMMM", kComp17},       // at 17 cpi: 10/17 inch
        {6, 1, "MMMMMMMMMM", kExpanded},     // at 5 cpi: two inches
        {8, 1, "NOTA FISCAL DE ENTRADA", kBold},
        {10, 5, "COMPRA PARA INDUSTRIALIZAÇÃO OU PRODUÇÃO", kComp17},
        {10, 30, "1.101", kComp20},
        {12, 5, "Sublinhado", kUnderline},
    };
    r.pages[1].texts = {{1, 1, "Segunda página", 0}};
    r.pages[2].texts = {{30, 71, "Terceira", 0}};
    return r;
}

void Salva(const QImage& image, const char* nome) {
    const QByteArray pasta = qgetenv("QK_TELAS");
    if (!pasta.isEmpty()) image.save(QString::fromUtf8(pasta) + "/" + nome);
}

// Leftmost and rightmost dark columns of the image's rows y0..y1 (nullopt when none).
std::optional<std::pair<int, int>> Tinta(const QImage& img, int y0, int y1) {
    int esquerda = img.width(), direita = -1;
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) esquerda = std::min(esquerda, x), direita = std::max(direita, x);
    if (direita < 0) return std::nullopt;
    return std::make_pair(esquerda, direita);
}

} // namespace

TEST(Visualizacao, PageButtonsGoThroughThePages) {
    PrintPreview v(ThreePages(), {}, "porta /dev/lp0");
    EXPECT_EQ(v.PageCount(), 3);
    EXPECT_EQ(v.CurrentPage(), 1);
    EXPECT_EQ(v.Bar->pageLabel->text().toStdString(), "Página 1 de 3");
    struct Passo {
        QToolButton* botao;
        int page;
    };
    const Passo passos[] = {{v.Bar->next, 2}, {v.Bar->last, 3}, {v.Bar->prior, 2}, {v.Bar->first, 1}, {v.Bar->last, 3}};
    for (const Passo& p : passos) {
        p.botao->click();
        EXPECT_EQ(v.CurrentPage(), p.page);
        EXPECT_EQ(v.PageText(), QString("Página %1 de 3").arg(p.page));
        EXPECT_EQ(v.Bar->first->isEnabled(), p.page > 1);
        EXPECT_EQ(v.Bar->prior->isEnabled(), p.page > 1);
        EXPECT_EQ(v.Bar->next->isEnabled(), p.page < 3);
        EXPECT_EQ(v.Bar->last->isEnabled(), p.page < 3);
    }
    v.GoToPage(99);
    EXPECT_EQ(v.CurrentPage(), 3);
    v.GoToPage(0);
    EXPECT_EQ(v.CurrentPage(), 1);
    // Nothing sends the report: Print is off.
    EXPECT_FALSE(v.Bar->print->isEnabled());
}

// 100 % shows the paper at its size: 80 columns at 10 cpi and 30 lines at 6 lpi
// with a quarter inch around are 8.5 × 5.5 inches, at the screen's dots per inch.
TEST(Visualizacao, ZoomChangesTheScale) {
    PrintPreview v(ThreePages(), {}, "porta /dev/lp0");
    v.resize(1000, 700);
    v.show();
    const double dpi = v.Sheet->logicalDpiX();
    struct Caso {
        const char* legenda;
        PrintPreview::Zoom zoom;
        double scale;
    };
    const Caso casos[] = {{"100%", PrintPreview::Zoom::P100, 1.0},
                          {"50%", PrintPreview::Zoom::P50, 0.5},
                          {"200%", PrintPreview::Zoom::P200, 2.0},
                          {"75%", PrintPreview::Zoom::P75, 0.75}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.legenda);
        v.Bar->zoom->setCurrentIndex(v.Bar->zoom->findText(c.legenda));       // as the user picks it
        EXPECT_EQ(v.CurrentZoom(), c.zoom);
        EXPECT_DOUBLE_EQ(v.Scale(), c.scale);
        EXPECT_NEAR(v.Sheet->width(), 8.5 * dpi * c.scale, 1.0);
        EXPECT_NEAR(v.Sheet->height(), 5.5 * dpi * c.scale, 1.0);
    }
    // Page width and whole page follow the window.
    QScrollArea* area = v.findChild<QScrollArea*>();
    v.SetZoom(PrintPreview::Zoom::PageWidth);
    EXPECT_LE(v.Sheet->width(), area->viewport()->width());
    EXPECT_GT(v.Sheet->width(), area->viewport()->width() - 40);
    v.SetZoom(PrintPreview::Zoom::WholePage);
    EXPECT_LE(v.Sheet->width(), area->viewport()->width());
    EXPECT_LE(v.Sheet->height(), area->viewport()->height());
    const int antes = v.Sheet->height();
    v.resize(1000, 450);
    EXPECT_LT(v.Sheet->height(), antes);
    EXPECT_EQ(v.Bar->zoom->currentText().toStdString(), "Página Inteira");
}

// The preview opens at page width: the paper fills the window as it first
// shows, and follows the window when it grows, without the user touching the zoom.
TEST(Visualizacao, OpensAtTheWidthOfItsWindow) {
    PrintPreview v(ThreePages(), {}, "porta /dev/lp0");
    QScrollArea* area = v.findChild<QScrollArea*>();
    // As on a desktop that does not maximise it: one size from the first show on.
    v.setWindowState(Qt::WindowNoState);
    v.resize(1000, 700);
    v.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(v.CurrentZoom(), PrintPreview::Zoom::PageWidth);
    // The paper, its table margins (12 px each side) and a scroll bar take the viewport's width.
    EXPECT_LE(v.Sheet->width(), area->viewport()->width());
    EXPECT_GT(v.Sheet->width(), area->viewport()->width() - 60) << area->viewport()->width();
    v.resize(1300, 700);
    QCoreApplication::processEvents();
    EXPECT_LE(v.Sheet->width(), area->viewport()->width());
    EXPECT_GT(v.Sheet->width(), area->viewport()->width() - 60) << area->viewport()->width();
}

// Print hands the report to the component's sender; the status line says where
// it went or, in red, why it did not.
TEST(Visualizacao, PrintSendsTheReportToThePrinter) {
    int enviados = 0;
    size_t pages = 0;
    bool falha = false;
    PrintPreview v(ThreePages(),
                            [&](const Report& r) {
                                if (falha) throw qk::Exception("A impressora recusou o relatório: lp: sem impressora");
                                ++enviados;
                                pages = r.pages.size();
                            },
                            "impressora \"matricial\"");
    EXPECT_EQ(v.Bar->print->toolTip().toStdString(), "Imprimir o relatório na impressora \"matricial\"");
    EXPECT_EQ(v.Status().toStdString(), "Impressão na impressora \"matricial\".");
    v.Bar->print->click();
    EXPECT_EQ(enviados, 1);
    EXPECT_EQ(pages, 3u);
    EXPECT_EQ(v.Status().toStdString(), "Relatório enviado para a impressora \"matricial\".");
    falha = true;
    v.Bar->print->click();
    EXPECT_EQ(enviados, 1);
    EXPECT_EQ(v.Status().toStdString(), "A impressora recusou o relatório: lp: sem impressora");
    EXPECT_TRUE(v.StatusLabel->styleSheet().contains("color"));
}

// The page as paper at 100 %: ten M at 10 cpi take an inch, condensed 10/17
// inch, expanded two inches, each from the margin's quarter inch; blank paper
// where nothing prints.
TEST(Visualizacao, PagePictureShowsEachPitchAtItsWidth) {
    PrintPreview v(ThreePages(), [](const Report&) {}, "porta /dev/lp0");
    v.resize(1100, 800);
    v.show();
    v.SetZoom(PrintPreview::Zoom::P100);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();   // the scroll area lays the paper out again
    const QImage sheet = v.Sheet->grab().toImage();
    Salva(v.grab().toImage(), "visualizacao_janela.png");
    Salva(sheet, "visualizacao_folha.png");
    const double dpi = v.Sheet->logicalDpiX();
    auto faixa = [&](int line) {    // the rows of line n: (n - 1) / 6 to n / 6 inch below the margin
        return Tinta(sheet, int((0.25 + (line - 1) / 6.0) * dpi) + 1, int((0.25 + line / 6.0) * dpi) - 1);
    };
    struct Caso {
        int line;
        double widthInches;
    };
    for (const Caso& c : {Caso{2, 1.0}, Caso{4, 10 / 17.0}, Caso{6, 2.0}}) {
        SCOPED_TRACE(c.line);
        const auto ink = faixa(c.line);
        ASSERT_TRUE(ink.has_value());
        // Glyphs keep a little side bearing inside their cells.
        EXPECT_NEAR(ink->first, 0.25 * dpi, 3);
        EXPECT_NEAR(ink->second - ink->first, c.widthInches * dpi, 4);
    }
    EXPECT_FALSE(faixa(3).has_value());    // a blank line
    EXPECT_FALSE(faixa(20).has_value());
    // Condensed text and the 20 cpi code beside it do not touch: 40 characters
    // at 17 cpi from column 5 end at 0.25 + 0.4 + 40/17 = 3.0 inches, the code starts at 0.25 + 2.9 = 3.15.
    const double textEnd = (0.25 + 0.4 + 40 / 17.0) * dpi, codeStart = (0.25 + 2.9) * dpi;
    const int y0 = int((0.25 + 9 / 6.0) * dpi) + 1, y1 = int((0.25 + 10 / 6.0) * dpi) - 1;
    const auto entre = Tinta(sheet.copy(int(textEnd) + 1, 0, int(codeStart - textEnd) - 2, sheet.height()), y0, y1);
    EXPECT_FALSE(entre.has_value());
    EXPECT_TRUE(Tinta(sheet.copy(int(codeStart), 0, int(0.25 * dpi), sheet.height()), y0, y1).has_value());
}
