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
#include "platform/dotmatrix/folha.h"
#include "platform/dotmatrix/visualizacao.h"
#include "platform/report/preview_bar.h"

using namespace qk::dotmatrix;

namespace {

// Three pages of a 10 cpi, 6 lpi form of 80 columns and 30 lines.
Relatorio TresPaginas() {
    Relatorio r;
    r.config = {80, 30, TLpp::Seis, TFonte::S10cpp};
    r.paginas.resize(3);
    r.paginas[0].textos = {
        {2, 1, "MMMMMMMMMM", 0},             // 10 characters at 10 cpi: one inch
        {4, 1, "MMMMMMMMMM", kComp17},       // at 17 cpi: 10/17 inch
        {6, 1, "MMMMMMMMMM", kExpandido},    // at 5 cpi: two inches
        {8, 1, "NOTA FISCAL DE ENTRADA", kNegrito},
        {10, 5, "COMPRA PARA INDUSTRIALIZAÇÃO OU PRODUÇÃO", kComp17},
        {10, 30, "1.101", kComp20},
        {12, 5, "Sublinhado", kSublinhado},
    };
    r.paginas[1].textos = {{1, 1, "Segunda página", 0}};
    r.paginas[2].textos = {{30, 71, "Terceira", 0}};
    return r;
}

void Salva(const QImage& imagem, const char* nome) {
    const QByteArray pasta = qgetenv("QK_TELAS");
    if (!pasta.isEmpty()) imagem.save(QString::fromUtf8(pasta) + "/" + nome);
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
    VisualizacaoImpressao v(TresPaginas(), {}, "porta /dev/lp0");
    EXPECT_EQ(v.Paginas(), 3);
    EXPECT_EQ(v.PaginaAtual(), 1);
    EXPECT_EQ(v.Barra->pageLabel->text().toStdString(), "Página 1 de 3");
    struct Passo {
        QToolButton* botao;
        int pagina;
    };
    const Passo passos[] = {{v.Barra->next, 2}, {v.Barra->last, 3}, {v.Barra->prior, 2}, {v.Barra->first, 1}, {v.Barra->last, 3}};
    for (const Passo& p : passos) {
        p.botao->click();
        EXPECT_EQ(v.PaginaAtual(), p.pagina);
        EXPECT_EQ(v.TextoPagina(), QString("Página %1 de 3").arg(p.pagina));
        EXPECT_EQ(v.Barra->first->isEnabled(), p.pagina > 1);
        EXPECT_EQ(v.Barra->prior->isEnabled(), p.pagina > 1);
        EXPECT_EQ(v.Barra->next->isEnabled(), p.pagina < 3);
        EXPECT_EQ(v.Barra->last->isEnabled(), p.pagina < 3);
    }
    v.IrPara(99);
    EXPECT_EQ(v.PaginaAtual(), 3);
    v.IrPara(0);
    EXPECT_EQ(v.PaginaAtual(), 1);
    // Nothing sends the report: Print is off.
    EXPECT_FALSE(v.Barra->print->isEnabled());
}

// 100 % shows the paper at its size: 80 columns at 10 cpi and 30 lines at 6 lpi
// with a quarter inch around are 8.5 × 5.5 inches, at the screen's dots per inch.
TEST(Visualizacao, ZoomChangesTheScale) {
    VisualizacaoImpressao v(TresPaginas(), {}, "porta /dev/lp0");
    v.resize(1000, 700);
    v.show();
    const double dpi = v.Folha->logicalDpiX();
    struct Caso {
        const char* legenda;
        VisualizacaoImpressao::Zoom zoom;
        double escala;
    };
    const Caso casos[] = {{"100%", VisualizacaoImpressao::Zoom::P100, 1.0},
                          {"50%", VisualizacaoImpressao::Zoom::P50, 0.5},
                          {"200%", VisualizacaoImpressao::Zoom::P200, 2.0},
                          {"75%", VisualizacaoImpressao::Zoom::P75, 0.75}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.legenda);
        v.Barra->zoom->setCurrentIndex(v.Barra->zoom->findText(c.legenda));   // as the user picks it
        EXPECT_EQ(v.ZoomAtual(), c.zoom);
        EXPECT_DOUBLE_EQ(v.Escala(), c.escala);
        EXPECT_NEAR(v.Folha->width(), 8.5 * dpi * c.escala, 1.0);
        EXPECT_NEAR(v.Folha->height(), 5.5 * dpi * c.escala, 1.0);
    }
    // Page width and whole page follow the window.
    QScrollArea* area = v.findChild<QScrollArea*>();
    v.DefineZoom(VisualizacaoImpressao::Zoom::LarguraDaPagina);
    EXPECT_LE(v.Folha->width(), area->viewport()->width());
    EXPECT_GT(v.Folha->width(), area->viewport()->width() - 40);
    v.DefineZoom(VisualizacaoImpressao::Zoom::PaginaInteira);
    EXPECT_LE(v.Folha->width(), area->viewport()->width());
    EXPECT_LE(v.Folha->height(), area->viewport()->height());
    const int antes = v.Folha->height();
    v.resize(1000, 450);
    EXPECT_LT(v.Folha->height(), antes);
    EXPECT_EQ(v.Barra->zoom->currentText().toStdString(), "Página Inteira");
}

// The preview opens at page width: the paper fills the window as it first
// shows, and follows the window when it grows, without the user touching the zoom.
TEST(Visualizacao, OpensAtTheWidthOfItsWindow) {
    VisualizacaoImpressao v(TresPaginas(), {}, "porta /dev/lp0");
    QScrollArea* area = v.findChild<QScrollArea*>();
    // As on a desktop that does not maximise it: one size from the first show on.
    v.setWindowState(Qt::WindowNoState);
    v.resize(1000, 700);
    v.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(v.ZoomAtual(), VisualizacaoImpressao::Zoom::LarguraDaPagina);
    // The paper, its table margins (12 px each side) and a scroll bar take the viewport's width.
    EXPECT_LE(v.Folha->width(), area->viewport()->width());
    EXPECT_GT(v.Folha->width(), area->viewport()->width() - 60) << area->viewport()->width();
    v.resize(1300, 700);
    QCoreApplication::processEvents();
    EXPECT_LE(v.Folha->width(), area->viewport()->width());
    EXPECT_GT(v.Folha->width(), area->viewport()->width() - 60) << area->viewport()->width();
}

// Print hands the report to the component's sender; the status line says where
// it went or, in red, why it did not.
TEST(Visualizacao, PrintSendsTheReportToThePrinter) {
    int enviados = 0;
    size_t paginas = 0;
    bool falha = false;
    VisualizacaoImpressao v(TresPaginas(),
                            [&](const Relatorio& r) {
                                if (falha) throw qk::Exception("A impressora recusou o relatório: lp: sem impressora");
                                ++enviados;
                                paginas = r.paginas.size();
                            },
                            "impressora \"matricial\"");
    EXPECT_EQ(v.Barra->print->toolTip().toStdString(), "Imprimir o relatório na impressora \"matricial\"");
    EXPECT_EQ(v.Situacao().toStdString(), "Impressão na impressora \"matricial\".");
    v.Barra->print->click();
    EXPECT_EQ(enviados, 1);
    EXPECT_EQ(paginas, 3u);
    EXPECT_EQ(v.Situacao().toStdString(), "Relatório enviado para a impressora \"matricial\".");
    falha = true;
    v.Barra->print->click();
    EXPECT_EQ(enviados, 1);
    EXPECT_EQ(v.Situacao().toStdString(), "A impressora recusou o relatório: lp: sem impressora");
    EXPECT_TRUE(v.L_Situacao->styleSheet().contains("color"));
}

// The page as paper at 100 %: ten M at 10 cpi take an inch, condensed 10/17
// inch, expanded two inches, each from the margin's quarter inch; blank paper
// where nothing prints.
TEST(Visualizacao, PagePictureShowsEachPitchAtItsWidth) {
    VisualizacaoImpressao v(TresPaginas(), [](const Relatorio&) {}, "porta /dev/lp0");
    v.resize(1100, 800);
    v.show();
    v.DefineZoom(VisualizacaoImpressao::Zoom::P100);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();   // the scroll area lays the paper out again
    const QImage folha = v.Folha->grab().toImage();
    Salva(v.grab().toImage(), "visualizacao_janela.png");
    Salva(folha, "visualizacao_folha.png");
    const double dpi = v.Folha->logicalDpiX();
    auto faixa = [&](int linha) {   // the rows of line n: (n - 1) / 6 to n / 6 inch below the margin
        return Tinta(folha, int((0.25 + (linha - 1) / 6.0) * dpi) + 1, int((0.25 + linha / 6.0) * dpi) - 1);
    };
    struct Caso {
        int linha;
        double larguraPol;
    };
    for (const Caso& c : {Caso{2, 1.0}, Caso{4, 10 / 17.0}, Caso{6, 2.0}}) {
        SCOPED_TRACE(c.linha);
        const auto tinta = faixa(c.linha);
        ASSERT_TRUE(tinta.has_value());
        // Glyphs keep a little side bearing inside their cells.
        EXPECT_NEAR(tinta->first, 0.25 * dpi, 3);
        EXPECT_NEAR(tinta->second - tinta->first, c.larguraPol * dpi, 4);
    }
    EXPECT_FALSE(faixa(3).has_value());    // a blank line
    EXPECT_FALSE(faixa(20).has_value());
    // Condensed text and the 20 cpi code beside it do not touch: 40 characters
    // at 17 cpi from column 5 end at 0.25 + 0.4 + 40/17 = 3.0 inches, the code starts at 0.25 + 2.9 = 3.15.
    const double fimDoTexto = (0.25 + 0.4 + 40 / 17.0) * dpi, inicioDoCodigo = (0.25 + 2.9) * dpi;
    const int y0 = int((0.25 + 9 / 6.0) * dpi) + 1, y1 = int((0.25 + 10 / 6.0) * dpi) - 1;
    const auto entre = Tinta(folha.copy(int(fimDoTexto) + 1, 0, int(inicioDoCodigo - fimDoTexto) - 2, folha.height()), y0, y1);
    EXPECT_FALSE(entre.has_value());
    EXPECT_TRUE(Tinta(folha.copy(int(inicioDoCodigo), 0, int(0.25 * dpi), folha.height()), y0, y1).has_value());
}
