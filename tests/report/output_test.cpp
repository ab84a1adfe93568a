// Outputs of the report engine: PDF files, page images, printing and the
// preview window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/report/preview.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "tests/report/qt_print.h"
#include "tests/support/env_var.h"

using namespace qk::report;

namespace {

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A listing of n rows: logo and title in the page header, column header,
// detail with code, name and value, footer with product line, emission and
// "Página x de y".
struct SampleReport {
    Report rep;
    MemoryDataSource data{{"CODIGO", "NOME", "VALOR"}};
    explicit SampleReport(int rows)
    {
        for (int i = 1; i <= rows; ++i)
            data.AddRow({i, QStringLiteral("Material número %1 – açúcar cristal").arg(i), 12.5 * i});
        rep.SetTitle("Relação de Materiais");
        rep.SetDataSource(&data);
        rep.SetPrintDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 30, 0)));
        auto* ph = rep.AddBand(BandType::PageHeader, "QRBand2", 50);
        QImage logo(120, 40, QImage::Format_RGB32);
        logo.fill(QColor(30, 80, 160));
        auto* img = ph->AddImage("QRImage1", {0, 2, 90, 30});
        img->SetStretch(true);
        img->SetPicture(logo);
        auto* title = ph->AddLabel("QRLabel1", {200, 8, 518, 24}, "Relação de Materiais");
        title->SetAlignment(Alignment::Right);
        title->Font().pointSize = 14;
        title->Font().bold = true;
        ph->AddShape("linha", {0, 44, 718, 3}, ShapeKind::HorizontalLine);
        auto* ch = rep.AddBand(BandType::ColumnHeader, "ColumnHeaderBand1", 18);
        ch->SetBackground(Qt::lightGray);
        ch->AddLabel("h1", {0, 2, 60, 14}, "Código")->Font().bold = true;
        ch->AddLabel("h2", {70, 2, 400, 14}, "Nome")->Font().bold = true;
        auto* h3 = ch->AddLabel("h3", {480, 2, 100, 14}, "Valor");
        h3->Font().bold = true;
        h3->SetAlignment(Alignment::Right);
        auto* det = rep.AddBand(BandType::Detail, "DetailBand1", 16);
        ReportFont f9;
        f9.pointSize = 9;
        det->AddDataText("CODIGO", {0, 1, 60, 14}, "CODIGO")->SetFont(f9);
        det->AddDataText("NOME", {70, 1, 400, 14}, "NOME")->SetFont(f9);
        auto* v = det->AddDataText("VALOR", {480, 1, 100, 14}, "VALOR");
        v->SetFont(f9);
        v->SetMask("###,##0.00");
        v->SetAlignment(Alignment::Right);
        auto* pf = rep.AddBand(BandType::PageFooter, "QRBand4", 30);
        pf->SetFrame(Frame::Edges(false, true, false, false));
        pf->AddLabel("QRLabel4", {0, 6, 250, 14}, "TALVO - Sistemas Corporativos");
        auto* em = pf->AddSysData("QRSysData1", {260, 6, 200, 14}, SysDataKind::DateTime);
        em->SetText("Emissão: ");
        auto* pg = pf->AddSysData("QRSysData2", {518, 6, 200, 14}, SysDataKind::PageOfPages);
        pg->SetText("Página ");
        pg->SetAlignment(Alignment::Right);
        auto* memoBand = rep.AddBand(BandType::Summary, "Resumo", 60);
        auto* memo = memoBand->AddMemo("obs", {0, 4, 400, 50},
                                       {"Linha justificada com várias palavras para espalhar", "Fim"});
        memo->SetAlignment(Alignment::Justify);
        memo->SetFrame(Frame::Edges(true, true, true, true));
        auto* dots = memoBand->AddShape("corte", {0, 56, 718, 2}, ShapeKind::HorizontalLine);
        dots->SetStyle(PenStyle::Dot);
    }
};

} // namespace

TEST(ReportPdf, ThreePagesOfA4WithEmbeddedFonts)
{
    SampleReport s(140);   // 16-unit rows: 3 pages
    ReportPages pages = s.rep.Prepare();
    ASSERT_EQ(pages.Count(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("listagem.pdf");
    SavePdf(pages, path);
    ASSERT_TRUE(QFile::exists(path));

    const QString info = RunTool("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
    // A4: 210 x 297 mm = 595.276 x 841.89 points, written as whole points.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595 x 842 pts \\(A4\\)")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Relação de Materiais"))) << info.toStdString();

    const QString fonts = RunTool("pdffonts", {path});
    EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
    // Every font line (after the two header lines) says "yes" in the emb column.
    const QStringList lines = fonts.split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2);
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(' ', Qt::SkipEmptyParts);
        // name type [type2] encoding emb sub uni object ID
        ASSERT_GE(cols.size(), 7) << lines[i].toStdString();
        EXPECT_EQ(cols[cols.size() - 5], "yes") << lines[i].toStdString();
    }

    // The text is there, page by page.
    const QString text2 = RunTool("pdftotext", {"-f", "2", "-l", "2", "-layout", path, "-"});
    EXPECT_TRUE(text2.contains("Página 2 de 3")) << text2.toStdString();
    EXPECT_TRUE(text2.contains("TALVO - Sistemas Corporativos"));
    EXPECT_TRUE(text2.contains("Emissão: 17/12/2026 10:30:00"));

    if (qEnvironmentVariableIsSet("QK_REPORT_KEEP_PDF")) QFile::copy(path, qEnvironmentVariable("QK_REPORT_KEEP_PDF"));
}

TEST(ReportPdf, LandscapePagesAreA4Landscape)
{
    SampleReport s(10);
    s.rep.SetOrientation(PageOrientation::Landscape);
    QTemporaryDir dir;
    const QString path = dir.filePath("paisagem.pdf");
    SavePdf(s.rep.Prepare(), path);
    const QString info = RunTool("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n")));
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+842 x 595 pts \\(A4\\)"))) << info.toStdString();
}

TEST(ReportPdf, UnwritablePathThrows)
{
    SampleReport s(2);
    EXPECT_THROW(SavePdf(s.rep.Prepare(), "/nonexistent-dir/x/relatorio.pdf"), std::runtime_error);
}

// Pages go to the file as they come, so a long document never sits in memory: the file grows as
// they are added; the path appears, whole, when it is finished, and a writer left unfinished (an
// error on the way) leaves nothing.
TEST(ReportPdf, StreamWritesPagesAsTheyComeAndTheFileAppearsWhole)
{
    SampleReport s(140);
    const ReportPages pages = s.rep.Prepare();   // 3 pages
    ASSERT_EQ(pages.Count(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("lote.pdf");
    {
        PdfStream pdf(path, pages.title);
        qint64 antes = 0;
        for (int vez = 1; vez <= 3; ++vez) {
            for (int i = 0; i < 10; ++i) pdf.Add(pages);
            const qint64 agora = pdf.Size();
            EXPECT_GT(agora, antes) << "after " << vez * 30 << " pages";
            antes = agora;
            EXPECT_FALSE(QFile::exists(path));
        }
        EXPECT_EQ(pdf.Count(), 90);
        pdf.Finish();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lote.pdf"});
    const QString info = RunTool("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+90\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Relação de Materiais"))) << info.toStdString();
    EXPECT_TRUE(RunTool("pdftotext", {"-f", "89", "-l", "89", "-layout", path, "-"}).contains("Página 2 de 3"));
    {
        PdfStream pdf(dir.filePath("pela-metade.pdf"), pages.title);
        pdf.Add(pages);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lote.pdf"});
    EXPECT_THROW(PdfStream(QStringLiteral("/nonexistent-dir/x/lote.pdf"), pages.title), std::runtime_error);
}

TEST(ReportImage, PageAtNinetySixDpiIsTheScreenSizeOfA4)
{
    SampleReport s(5);
    ReportPages pages = s.rep.Prepare();
    QImage img = RenderPageImage(pages, 0, 96);
    // 793.7008 → 794, 1122.5197 → 1123
    EXPECT_EQ(img.size(), QSize(794, 1123));
    // The column header band is filled light grey: page header at 37.8 + 50
    // = 87.8, so the band covers y 87.8..105.8; x 37.8..755.9. Sample at (700, 90).
    EXPECT_EQ(QColor(img.pixel(700, 90)), QColor(Qt::lightGray));
    // The logo (stretched to 90 x 30 at 37.8, 39.8) is blue at its centre.
    const QColor logo = img.pixel(37 + 45, 40 + 15);
    EXPECT_EQ(logo, QColor(30, 80, 160));
    // Outside the margins the page is white.
    EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(Qt::white));
    // The rule under the title (3 high at y 37.8 + 44 = 81.8, middle 83.3) is dark.
    EXPECT_LT(qGray(img.pixel(400, 83)), 100);

    QImage big = RenderPageImage(pages, 0, 192);
    EXPECT_EQ(big.size(), QSize(1587, 2245));   // 793.7008 * 2 = 1587.4; 1122.5197 * 2 = 2245.04
    EXPECT_EQ(big.dotsPerMeterX(), qRound(192 / 0.0254));
}

TEST(ReportPrint, PrinterGetsTheTitleAsJobNameAndAllPages)
{
    SampleReport s(140);
    ReportPages pages = s.rep.Prepare();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impresso.pdf"));
    PrintPages(pages, printer);
    EXPECT_EQ(printer.docName(), "Relação de Materiais");
    const QString info = RunTool("pdfinfo", {dir.filePath("impresso.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)"));

    QPrinter part(QPrinter::HighResolution);
    part.setOutputFormat(QPrinter::PdfFormat);
    part.setOutputFileName(dir.filePath("parte.pdf"));
    PrintPages(pages, part, 2, 3);
    EXPECT_TRUE(RunTool("pdfinfo", {dir.filePath("parte.pdf")}).contains(QRegularExpression("Pages:\\s+2\\n")));
}

TEST(ReportPreviewWindow, NavigatesPagesAndShowsPageOfPages)
{
    SampleReport s(140);
    ReportPreview w(s.rep.Prepare());
    EXPECT_EQ(w.windowTitle(), "Relação de Materiais");
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.PageCount(), 3);
    EXPECT_EQ(w.CurrentPage(), 1);
    EXPECT_EQ(w.PageText(), "Página 1 de 3");
    w.NextPage();
    EXPECT_EQ(w.PageText(), "Página 2 de 3");
    w.LastPage();
    EXPECT_EQ(w.CurrentPage(), 3);
    w.NextPage();   // stays on the last page
    EXPECT_EQ(w.CurrentPage(), 3);
    w.PriorPage();
    EXPECT_EQ(w.CurrentPage(), 2);
    w.FirstPage();
    w.PriorPage();
    EXPECT_EQ(w.CurrentPage(), 1);
    w.GoToPage(99);
    EXPECT_EQ(w.CurrentPage(), 3);

    // The page label shows the same text.
    bool found = false;
    for (auto* l : w.findChildren<QLabel*>()) found = found || l->text() == "Página 3 de 3";
    EXPECT_TRUE(found);
    // Navigation buttons carry Portuguese hints.
    QStringList hints;
    for (auto* b : w.findChildren<QToolButton*>()) hints << b->toolTip();
    for (const char* h : {"Primeira página", "Página anterior", "Próxima página", "Última página",
                          "Imprimir o relatório", "Salvar o relatório em PDF", "Fechar a janela"})
        EXPECT_TRUE(hints.contains(QString::fromUtf8(h))) << h;
}

TEST(ReportPreviewWindow, ZoomListAndFactors)
{
    SampleReport s(5);
    ReportPreview w(s.rep.Prepare());
    EXPECT_EQ(ReportPreview::ZoomCaptions(),
              (QStringList{"Página Inteira", "Largura da Página", "50%", "75%", "100%", "150%", "200%"}));
    EXPECT_EQ(w.CurrentZoomMode(), ReportPreview::ZoomMode::WholePage);
    auto* combo = w.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 7);
    combo->setCurrentIndex(4);
    EXPECT_EQ(w.CurrentZoomMode(), ReportPreview::ZoomMode::Percent100);
    EXPECT_DOUBLE_EQ(w.ZoomFactor(), 1.0);
    w.SetZoomMode(ReportPreview::ZoomMode::Percent150);
    EXPECT_DOUBLE_EQ(w.ZoomFactor(), 1.5);
    EXPECT_EQ(combo->currentIndex(), 5);
    w.setWindowState(Qt::WindowNoState);
    w.resize(1000, 800);
    w.show();
    QCoreApplication::processEvents();
    w.SetZoomMode(ReportPreview::ZoomMode::PageWidth);
    const double width = w.ZoomFactor();
    w.SetZoomMode(ReportPreview::ZoomMode::WholePage);
    // A portrait page in a landscape window: fitting the height is smaller.
    EXPECT_LT(w.ZoomFactor(), width);
    EXPECT_GT(w.ZoomFactor(), 0.05);
}

TEST(ReportPreviewWindow, EmptyReportShowsNoPage)
{
    ReportPreview w{ReportPages{}};
    EXPECT_EQ(w.windowTitle(), "Visualização");
    EXPECT_EQ(w.PageCount(), 0);
    EXPECT_EQ(w.PageText(), "Página 0 de 0");
    w.NextPage();
    EXPECT_EQ(w.CurrentPage(), 0);
}

TEST(ReportImage, SlipControlsRulesFramesAndDottedLines)
{
    // A piece of the delivery receipt of the bank slip: margins 10/5/10/0 mm,
    // band left at 37.7953 and top at 18.8976 (5 mm).
    Report rep;
    rep.SetMarginsMm(10, 5, 10, 0);
    auto* b = rep.AddBand(BandType::Title, "QRBandComprovanteEntrega", 187);
    auto rule = [&](const char* name, double x, double y, double w, double h, bool top) {
        auto* r = b->AddImage(name, {x, y, w, h});
        r->SetFrame(Frame::Edges(false, top, !top, false));
    };
    rule("QRImage58", 0, 0, 716, 2, true);
    rule("QRImage59", 0, 37, 716, 2, true);
    rule("QRImage61", 300, 37, 1, 73, false);
    auto* lbl = b->AddLabel("QRLabel7", {229, 14, 481, 19}, "Comprovante de Entrega");
    lbl->Font().pointSize = 11;
    lbl->SetAlignment(Alignment::Right);
    lbl->SetBackground(Qt::white);
    auto* code = b->AddLabel("txtCodigoBancoEntrega", {141, 7, 84, 30}, "237-2");
    code->Font().pointSize = 16;
    code->Font().bold = true;
    code->SetAlignment(Alignment::Center);
    code->SetFrame(Frame::Edges(true, false, true, false));
    auto* dots = b->AddShape("QRShape3", {1, 173, 721, 2}, ShapeKind::HorizontalLine);
    dots->SetStyle(PenStyle::Dot);
    auto* memo = b->AddMemo("txtInstrucoes", {7, 120, 502, 40}, {"Não receber após o vencimento", "Linha 2"});
    memo->Font().pointSize = 7;
    memo->SetAlignment(Alignment::Justify);

    ReportPages pages = rep.Prepare();
    ASSERT_EQ(pages.Count(), 1);
    const QImage img = RenderPageImage(pages, 0, 96);
    if (qEnvironmentVariableIsSet("QK_REPORT_KEEP_PNG")) img.save(qEnvironmentVariable("QK_REPORT_KEEP_PNG"));
    auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    // Top rule at y 18.8976 + 37 = 55.9 (one unit high: row 56), from x 37.8 to 753.8.
    EXPECT_TRUE(dark(100, 56));
    EXPECT_TRUE(dark(750, 56));
    EXPECT_FALSE(dark(100, 60));
    // Right rule: x 37.7953 + 301 - 1 = 337.8 (column 338), y 55.9 .. 128.9.
    EXPECT_TRUE(dark(338, 80));
    EXPECT_FALSE(dark(334, 80));
    // The bank code's left and right frame edges: x 178.8 and 262.8 (columns 179 and 262), y 25.9 .. 55.9.
    EXPECT_TRUE(dark(179, 40));
    EXPECT_TRUE(dark(262, 40));
    // The dotted line through y 18.8976 + 174 = 192.9 alternates ink and paper.
    int ink = 0, paper = 0;
    for (int x = 60; x < 700; ++x) (qGray(img.pixel(x, 192)) < 200 || qGray(img.pixel(x, 193)) < 200 ? ink : paper)++;
    EXPECT_GT(ink, 100);
    EXPECT_GT(paper, 100);
    // The justified first line of the memo reaches the memo's right edge
    // (37.8 + 7 + 502 = 546.8); its second line, a short one, is spread as well.
    const PageItem* it = pages[0].Find("txtInstrucoes");
    EXPECT_EQ(it->lines.size(), 2);
    bool inkNearRight = false;
    for (int y = 139; y < 150; ++y)
        for (int x = 536; x < 547; ++x) inkNearRight = inkNearRight || qGray(img.pixel(x, y)) < 160;
    EXPECT_TRUE(inkNearRight);
}

TEST(ReportViewerWidget, ZoomPercentAndPageSignal)
{
    SampleReport s(140);
    ReportViewer v;
    int lastPage = -1, lastCount = -1;
    QObject::connect(&v, &ReportViewer::PageChanged, [&](int p, int c) {
        lastPage = p;
        lastCount = c;
    });
    v.SetPages(s.rep.Prepare());
    EXPECT_EQ(lastPage, 1);
    EXPECT_EQ(lastCount, 3);
    v.LastPage();
    EXPECT_EQ(lastPage, 3);
    v.SetZoomPercent(25);
    EXPECT_EQ(v.CurrentZoomMode(), ReportViewer::ZoomMode::Percent);
    EXPECT_DOUBLE_EQ(v.ZoomFactor(), 0.25);
    // The page widget is the page at 25 %: 793.7 * 0.25 * dpi / 96.
    const double dpi = v.widget()->logicalDpiX();
    EXPECT_NEAR(v.widget()->width(), 793.7008 * 0.25 * dpi / 96, 1.0);
}


TEST(ReportPreviewWindow, PdfIsProposedInTheDocumentsFolderNotTheWorkingFolder)
{
    struct Case {
        const char* what;
        const char* documentsFolder;   // made under home ("" none)
        const char* userDirsEntry;     // XDG_DOCUMENTS_DIR line of user-dirs.dirs ("" no file)
        const char* title;
        const char* expected;          // relative to home
    };
    const Case cases[] = {
        {"Documents folder", "Documents", "", "Listagem Unidades de Medida", "Documents/Listagem Unidades de Medida.pdf"},
        {"desktop's own documents folder", "Documentos", "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"", "Vendas",
         "Documentos/Vendas.pdf"},
        {"no documents folder: home", "", "", "Vendas", "Vendas.pdf"},
        {"untitled report", "Documents", "", "  ", "Documents/relatorio.pdf"},
        {"a slash in the title names no folder", "Documents", "", "Vendas 01/2024", "Documents/Vendas 01-2024.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home, work;
        ASSERT_TRUE(home.isValid() && work.isValid());
        EnvVar h("HOME", QFile::encodeName(home.path()));
        EnvVar config("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
        if (*c.documentsFolder) ASSERT_TRUE(QDir(home.path()).mkpath(c.documentsFolder));
        if (*c.userDirsEntry) {
            ASSERT_TRUE(QDir(home.path()).mkpath(".config"));
            QFile f(home.filePath(".config/user-dirs.dirs"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(c.userDirsEntry) + "\n");
        }
        // The host runs beside its database: the working folder is never proposed.
        const QString before = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(work.path()));
        const QString path = ReportPreview::SuggestedPdfPath(QString::fromUtf8(c.title));
        QDir::setCurrent(before);
        EXPECT_EQ(path, QDir(home.path()).filePath(QString::fromUtf8(c.expected)));
    }
}
