// The page on paper: each text starts at its column in the default pitch and
// each character takes the width of the pitch in force for it, in the PDF as
// on the printer. Expected positions worked out by hand from column, pitch and
// line spacing, with the quarter-inch margin (72 points an inch).
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

#include "platform/dotmatrix/sheet.h"
#include "platform/dotmatrix/outputs.h"
#include "tests/support/pdf_palavras.h"

using namespace qk::dotmatrix;
using qk::testing::Palavra;
using qk::testing::PalavraPdf;
using qk::testing::PalavrasDoPdf;

namespace {

PageSettings Formulario(int columns, int lines, TLpp lpp, TPitch pitch) { return {columns, lines, lpp, pitch}; }

} // namespace

TEST(Folha, PitchOfEachAttributeSet) {
    struct Caso {
        TPitch defaultPitch;
        unsigned attributes;
        double cpi;
        const char* porque;
    };
    const Caso casos[] = {
        {TPitch::S10cpp, 0, 10, "the default pitch"},
        {TPitch::S10cpp, kComp17, 17, "condensed"},
        {TPitch::S10cpp, kComp20, 20, "20 cpi"},
        {TPitch::S10cpp, kComp12 | kBold, 12, "12 cpi bold: bold changes no width"},
        {TPitch::S10cpp, kExpanded, 5, "expanded: twice as wide as the page's 10 cpi"},
        {TPitch::S12cpp, kExpanded, 6, "expanded on a 12 cpi page"},
        {TPitch::S10cpp, kExpanded | kComp17, 8.5, "expanded condensed: 17 / 2"},
        {TPitch::S20cpp, kComp10, 10, "10 cpi on a 20 cpi page"},
        {TPitch::S20cpp, kComp15, 15, "15 cpi"},
        {TPitch::S17cpp, kComp12 | kComp20, 20, "two pitches: the narrower, as the ESC/P codes"},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(CharsPerInch(Formulario(80, 66, TLpp::Six, c.defaultPitch), c.attributes), c.cpi) << c.porque;
}

TEST(Folha, ColumnsLinesAndPaperInInches) {
    const PageSettings prenvola = Formulario(83, 72, TLpp::Six, TPitch::S10cpp);
    EXPECT_DOUBLE_EQ(ColumnX(prenvola, 1), 0.25);
    EXPECT_DOUBLE_EQ(ColumnX(prenvola, 28), 0.25 + 27 / 10.0);            // 2.95
    EXPECT_DOUBLE_EQ(FormEndX(prenvola), 0.25 + 83 / 10.0);                // 8.55
    EXPECT_DOUBLE_EQ(LineY(prenvola, 11), 0.25 + 10 / 6.0);
    const PageSettings zolmarda = Formulario(166, 88, TLpp::Eight, TPitch::S12cpp);
    EXPECT_DOUBLE_EQ(ColumnX(zolmarda, 33), 0.25 + 32 / 12.0);
    EXPECT_DOUBLE_EQ(LineY(zolmarda, 11), 0.25 + 10 / 8.0);

    Report r;
    r.config = prenvola;
    r.pages.resize(2);
    r.pages[0].texts.push_back({1, 1, "x", 0});
    // 83 columns at 10 cpi and 72 lines at 6 lpi, a quarter inch around: 8.8 × 12.5 inches.
    EXPECT_DOUBLE_EQ(SheetSize(r).width(), 8.8);
    EXPECT_DOUBLE_EQ(SheetSize(r).height(), 12.5);
    // Text on line 78, below the form's 72 lines, lengthens the paper of every page: 78 / 6 + 0.5.
    r.pages[1].texts.push_back({78, 1, "y", 0});
    EXPECT_DOUBLE_EQ(SheetSize(r).height(), 13.5);
}

// The fields that overprinted their neighbours when every character took one
// cell of the page's pitch ("INDUSTRIALIZAÇ1.101", "3444-5SC6"), as the
// Prenvola form places them on its 10 cpi page: each word starts and ends
// where its pitch puts it, the line at its place.
TEST(Folha, PdfPlacesEveryCharacterAtItsPitch) {
    QTemporaryDir dir;
    Report r;
    r.config = Formulario(83, 72, TLpp::Six, TPitch::S10cpp);
    r.pages.resize(2);
    r.pages[0].texts = {
        {3, 60, "004521", kExpanded},
        {11, 2, "COMPRA PARA INDUSTRIALIZAÇÃO OU PRODUÇÃO", kComp17},
        {11, 28, "1.101", kComp20},
        {18, 38, "(49) 3444-5566", kComp17},
        {18, 49, "SC", 0},
        {20, 2, "ROLAMENTO", kComp12 | kBold},
        {30, 80, "ABCDEFGH", 0},   // runs past column 83: the printer loses what starts beyond it
    };
    r.pages[1].texts = {{2, 3, "Segunda", 0}};
    const std::string path = dir.filePath("folha.pdf").toStdString();
    WritePdf(r, path);
    const std::vector<PalavraPdf> palavras = PalavrasDoPdf(path);
    ASSERT_FALSE(palavras.empty()) << "pdftotext";

    struct Esperado {
        const char* palavra;
        int page, line;
        double xPol, widthInches;  // inches from the paper's left edge
    };
    const Esperado esperados[] = {
        // column 60 of 10 cpi: 0.25 + 59/10; six characters at 5 cpi
        {"004521", 1, 3, 0.25 + 5.9, 6 / 5.0},
        // after "COMPRA PARA " (12 characters at 17 cpi) from column 2; 16 characters at 17 cpi
        {"INDUSTRIALIZAÇÃO", 1, 11, 0.25 + 0.1 + 12 / 17.0, 16 / 17.0},
        {"PRODUÇÃO", 1, 11, 0.25 + 0.1 + 32 / 17.0, 8 / 17.0},
        {"1.101", 1, 11, 0.25 + 2.7, 5 / 20.0},
        {"(49)", 1, 18, 0.25 + 3.7, 4 / 17.0},
        {"3444-5566", 1, 18, 0.25 + 3.7 + 5 / 17.0, 9 / 17.0},
        {"SC", 1, 18, 0.25 + 4.8, 2 / 10.0},
        {"ROLAMENTO", 1, 20, 0.25 + 0.1, 9 / 12.0},
        {"ABCD", 1, 30, 0.25 + 7.9, 4 / 10.0},   // columns 80 to 83
        {"Segunda", 2, 2, 0.25 + 0.2, 7 / 10.0},
    };
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.palavra);
        const PalavraPdf* p = Palavra(palavras, e.palavra, e.page);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->xMin, e.xPol * 72, 0.5);
        EXPECT_NEAR(p->xMax - p->xMin, e.widthInches * 72, 0.5);
        // Within its line's band: line n spans (n - 1) / 6 to n / 6 inch below the margin.
        const double meio = (p->yMin + p->yMax) / 2;
        EXPECT_GT(meio, (0.25 + (e.line - 1) / 6.0) * 72);
        EXPECT_LT(meio, (0.25 + e.line / 6.0) * 72);
    }
    for (const PalavraPdf& p : palavras) {
        EXPECT_EQ(p.texto.find("1.101"), p.texto == "1.101" ? 0u : std::string::npos) << p.texto;
        EXPECT_EQ(p.texto.find("EFGH"), std::string::npos) << p.texto;
    }
}
