// The invoice PDF is the page as the printer makes it: every character at its
// column for the pitch in force, so condensed fields no longer overprint their
// neighbours. Positions read back with pdftotext -bbox, in points (72 an
// inch), worked out by hand: x = 0.25 inch of margin + (column - 1) / the
// page's cpi, width = characters / the text's own cpi. With QK_TELAS naming a
// folder, the PDFs and the preview of an invoice are written there to be looked at.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/dotmatrix/sheet.h"
#include "platform/dotmatrix/preview.h"
#include "tests/invoice_print/formulario_teste.h"
#include "tests/invoice_print/impressao_fixture.h"
#include "tests/support/pdf_palavras.h"

namespace qk::invoice_print::testing {

using qk::testing::Palavra;
using qk::testing::PalavraPdf;
using qk::testing::PalavrasDoPdf;

namespace {

struct Campo {
    const char* palavra;
    int linha;
    double xPol, larguraPol;
};

struct Caso {
    const char* layout;
    double nota;
    std::vector<Campo> campos;
};

const Caso kCasos[] = {
    // 10 cpi page: the note number expanded at (6, 70), the nature of the operation at (11, 2)
    // in 17 cpi, its code at (11, 28) in 20 cpi, the phone at (18, 38) in 17 cpi and the state
    // at (18, 49) in the page's pitch.
    {"imprime_nota_entrada_prenvola", 1001,
     {{"004521", 6, 0.25 + 6.9, 6 / 5.0},
      {"INDUSTRIALIZAÇÃO", 11, 0.25 + 0.1 + 12 / 17.0, 16 / 17.0},   // after "COMPRA PARA "
      {"1.101", 11, 0.25 + 2.7, 5 / 20.0},
      {"AGROPECUARIA", 14, 0.25 + 0.1, 12 / 17.0},
      {"3444-5566", 18, 0.25 + 3.7 + 5 / 17.0, 9 / 17.0},            // after "(49) "
      {"SC", 18, 0.25 + 4.8, 2 / 10.0}}},
    // 20 cpi page: the note number at (7, 150) and the plate at (50, 103) in 12 cpi.
    {"imprime_nota_entrada_vintora", 1001,
     {{"004521", 7, 0.25 + 149 / 20.0, 6 / 12.0},
      {"1.101", 14, 0.25 + 51 / 20.0, 5 / 20.0},
      {"22.333.444/0001-05", 17, 0.25 + 114 / 20.0, 18 / 20.0},
      {"MLK4521", 50, 0.25 + 102 / 20.0, 7 / 12.0}}},
    // 12 cpi page, no attributes: columns of a twelfth of an inch (the phone at (18, 45) ends in
    // column 58, right against the state in 59, as the form has them).
    {"imprime_nota_entrada_zolmarda", 1001,
     {{"22.333.444/0001-05", 14, 0.25 + 62 / 12.0, 18 / 12.0},
      {"(49)", 18, 0.25 + 44 / 12.0, 4 / 12.0},
      {"255.123.456", 18, 0.25 + 62 / 12.0, 11 / 12.0}}},
};

void Guarda(const std::string& pdf, const std::string& nome) {
    const QByteArray pasta = qgetenv("QK_TELAS");
    if (!pasta.isEmpty()) QFile::copy(QString::fromStdString(pdf), QString::fromUtf8(pasta) + "/" + QString::fromStdString(nome));
}

} // namespace

TEST_F(ImpressaoTest, PdfPlacesEveryFieldAtItsColumnAndPitch) {
    QTemporaryDir dir;
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.layout);
        captura_.reports.clear();
        FormularioDeTeste formulario(c.nota);
        qk::invoice_print::Imprime(L(c.layout), &formulario, rd_, c.nota);
        ASSERT_EQ(captura_.reports.size(), 1u);
        const dotmatrix::Report& r = captura_.reports[0];
        const std::string pdf = dir.filePath(QString(c.layout) + ".pdf").toStdString();
        dotmatrix::WritePdf(r, pdf);
        Guarda(pdf, std::string(c.layout) + ".pdf");
        const std::vector<PalavraPdf> palavras = PalavrasDoPdf(pdf);
        ASSERT_FALSE(palavras.empty()) << "pdftotext";
        for (const Campo& campo : c.campos) {
            SCOPED_TRACE(campo.palavra);
            const PalavraPdf* p = Palavra(palavras, campo.palavra);
            ASSERT_NE(p, nullptr);
            EXPECT_NEAR(p->xMin, campo.xPol * 72, 0.5);
            EXPECT_NEAR(p->xMax - p->xMin, campo.larguraPol * 72, 0.5);
            const double lpi = int(r.config.lpp), meio = (p->yMin + p->yMax) / 2;
            EXPECT_GT(meio, (0.25 + (campo.linha - 1) / lpi) * 72);
            EXPECT_LT(meio, (0.25 + campo.linha / lpi) * 72);
        }
        // What overprinted before: a word running into the next field.
        for (const PalavraPdf& p : palavras) {
            EXPECT_EQ(p.texto.find("INDUSTRIALIZAÇ1"), std::string::npos) << p.texto;
            EXPECT_EQ(p.texto.find("5SC"), std::string::npos) << p.texto;
        }
    }
}

// The preview of a printed invoice at the page's width: the paper, with its
// header fields where the form has them.
TEST_F(ImpressaoTest, PreviewOfAnInvoiceShowsItsPage) {
    FormularioDeTeste formulario(1001);
    qk::invoice_print::Imprime(L("imprime_nota_entrada_prenvola"), &formulario, rd_, 1001);
    ASSERT_EQ(captura_.reports.size(), 1u);
    dotmatrix::PrintPreview v(captura_.reports[0], [](const dotmatrix::Report&) {}, "porta /dev/lp0");
    v.resize(1000, 760);
    v.show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(v.PageCount(), 1);
    EXPECT_EQ(v.CurrentZoom(), dotmatrix::PrintPreview::Zoom::PageWidth);
    const QImage tela = v.grab().toImage();
    const QByteArray pasta = qgetenv("QK_TELAS");
    if (!pasta.isEmpty()) tela.save(QString::fromUtf8(pasta) + "/visualizacao_prenvola_1001.png");
    // The note number, expanded at (6, 70): ink where it prints on the paper.
    const QImage folha = v.Sheet->grab().toImage();
    const double dpi = v.Sheet->Dpi();
    int escuros = 0;
    for (int y = int((0.25 + 5 / 6.0) * dpi); y < int((0.25 + 6 / 6.0) * dpi); ++y)
        for (int x = int((0.25 + 6.9) * dpi); x < int((0.25 + 6.9 + 6 / 5.0) * dpi) && x < folha.width(); ++x)
            if (qGray(folha.pixel(x, y)) < 128) ++escuros;
    EXPECT_GT(escuros, 20);
}

} // namespace qk::invoice_print::testing
