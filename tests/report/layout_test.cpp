// Band flow, page breaks, groups, hooks and system data of the report engine,
// checked on the page model.
#include <gtest/gtest.h>

#include "platform/report/fonts.h"
#include "platform/report/report.h"
#include "tests/report/qt_print.h"

using namespace qk::report;

namespace {

// A4 in design units (96 per inch): 210 mm = 210 / 25.4 * 96 = 793.7008,
// 297 mm = 1122.5197; a 10 mm margin = 37.7953.
constexpr double kA4W = 793.7008;
constexpr double kA4H = 1122.5197;
constexpr double kM10 = 37.7953;
// The constants above are rounded to four decimals, so sums built from them differ slightly from
// the exact positions. A hundredth of a unit absorbs that and is still far smaller than any band
// height.
constexpr double kTol = 0.01;

// Builds n records whose CODIGO equals the record position, starting at 1, so a printed code tells
// which record it came from. Rows(0) keeps the three fields but has no records, which is what the
// empty-report tests need.
std::unique_ptr<MemoryDataSource> Rows(int n)
{
    auto t = std::make_unique<MemoryDataSource>(QStringList{"CODIGO", "NOME", "VALOR"});
    for (int i = 1; i <= n; ++i) t->AddRow({i, QStringLiteral("Item %1").arg(i), 1.5 * i});
    return t;
}

// Collects the band items of one name in the order the page holds them, which is the order they
// were printed. A band that is not on the page gives an empty vector. The pointers refer into
// p.items, so the page must outlive them.
std::vector<const PageItem*> Bands(const ReportPage& p, const QString& name)
{
    std::vector<const PageItem*> r;
    for (const auto& it : p.items)
        if (it.kind == ItemKind::Band && it.name == name) r.push_back(&it);
    return r;
}

// The listing used by several tests: title 30, page header 40, column
// header 20, detail 20 (with CODIGO), page footer 30, summary 25.
struct Listing {
    Report rep;
    // The report is given only the raw pointer, so this member keeps the records alive while
    // Prepare() reads them. The hook tests also use it to read the current record.
    std::unique_ptr<MemoryDataSource> data;
    // Kept so that a test can change a single band after construction and before Prepare().
    ReportBand *title, *header, *columns, *detail, *footer, *summary;
    explicit Listing(int rows) : data(Rows(rows))
    {
        rep.SetTitle("Listagem");
        rep.SetDataSource(data.get());
        title = rep.AddBand(BandType::Title, "Titulo", 30);
        header = rep.AddBand(BandType::PageHeader, "Cabecalho", 40);
        columns = rep.AddBand(BandType::ColumnHeader, "Colunas", 20);
        detail = rep.AddBand(BandType::Detail, "Detalhe", 20);
        // The top of 2 is relative to the band. A detail starting at 97.7953 therefore has its
        // text at 99.7953, which the flow test checks.
        detail->AddDataText("txtCodigo", {0, 2, 60, 16}, "CODIGO");
        footer = rep.AddBand(BandType::PageFooter, "Rodape", 30);
        footer->AddSysData("pag", {600, 5, 100, 16}, SysDataKind::PageNumber);
        summary = rep.AddBand(BandType::Summary, "Resumo", 25);
    }
};

} // namespace

// One inch is 25.4 mm, 96 units or 72 points, so each expected value follows from those three.
// UnitsToPixels takes the target resolution as its second argument: 96 units are one inch, which
// is 300 pixels at 300 per inch.
TEST(ReportUnits, MillimetresAndPointsConvertAtNinetySixPerInch)
{
    EXPECT_NEAR(MmToUnits(25.4), 96.0, 1e-9);
    EXPECT_NEAR(MmToUnits(10), kM10, 1e-4);
    EXPECT_NEAR(UnitsToMm(96), 25.4, 1e-9);
    EXPECT_NEAR(PointsToUnits(72), 96.0, 1e-9);
    EXPECT_NEAR(UnitsToPoints(794), 595.5, 1e-9);   // 794 * 72 / 96
    EXPECT_NEAR(UnitsToPixels(96, 300), 300.0, 1e-9);
}

TEST(ReportPage, A4PortraitAndLandscapeSizes)
{
    // Nothing is configured, so these sizes also pin the defaults: A4, portrait, with 10 mm
    // margins at the left and right.
    Report rep;
    EXPECT_NEAR(rep.PageSize().width(), kA4W, 1e-3);
    EXPECT_NEAR(rep.PageSize().height(), kA4H, 1e-3);
    EXPECT_NEAR(rep.BandWidth(), kA4W - 2 * kM10, 1e-3);   // 718.11
    // Turning the page swaps its width and height, while the side margins stay at 10 mm.
    rep.SetOrientation(PageOrientation::Landscape);
    EXPECT_NEAR(rep.PageSize().width(), kA4H, 1e-3);
    EXPECT_NEAR(rep.PageSize().height(), kA4W, 1e-3);
    // Turning landscape widens the bands by 87 mm = 328.82 units.
    EXPECT_NEAR(rep.BandWidth(), kA4H - 2 * kM10, 1e-3);
    EXPECT_NEAR(kA4H - kA4W, 328.82, 0.01);
}

TEST(ReportFlow, DetailsFlowOverPagesWithHeadersAndFooters)
{
    Listing l(100);
    ReportPages pages = l.rep.Prepare();
    ASSERT_EQ(pages.Count(), 3);
    EXPECT_EQ(pages.title, "Listagem");

    // Page 1: header at 37.7953, title at 77.7953, column header at 107.7953,
    // details from 127.7953. The footer sits at 1122.5197 - 37.7953 - 30 =
    // 1054.7244, so (1054.7244 - 127.7953) / 20 = 46.3 → 46 details.
    // Page 2: no title, details from 97.7953: (1054.7244 - 97.7953) / 20 = 47.8 → 47.
    // Page 3: the remaining 100 - 46 - 47 = 7.
    const int expected[3] = {46, 47, 7};
    const double firstDetail[3] = {127.7953, 97.7953, 97.7953};
    for (int p = 0; p < 3; ++p) {
        // Adds the page number to each failure message inside the loop, since the same checks run
        // for three pages.
        SCOPED_TRACE(p + 1);
        const ReportPage& page = pages[p];
        EXPECT_NEAR(page.size.width(), kA4W, 1e-3);
        auto details = Bands(page, "Detalhe");
        // This has to be an ASSERT: front() and back() below need at least one detail on the page.
        ASSERT_EQ(int(details.size()), expected[p]);
        EXPECT_NEAR(details.front()->rect.top(), firstDetail[p], kTol);
        // No detail may run into the footer, whose top is at 1054.7244. On page 1 the last one
        // ends at 127.7953 + 46 * 20 = 1047.7953.
        EXPECT_LE(details.back()->rect.bottom(), 1054.7244 + kTol);
        EXPECT_EQ(Bands(page, "Cabecalho").size(), 1u);
        EXPECT_NEAR(Bands(page, "Cabecalho")[0]->rect.top(), kM10, kTol);
        EXPECT_EQ(Bands(page, "Colunas").size(), 1u);
        EXPECT_EQ(Bands(page, "Titulo").size(), p == 0 ? 1u : 0u);
        ASSERT_EQ(Bands(page, "Rodape").size(), 1u);
        EXPECT_NEAR(Bands(page, "Rodape")[0]->rect.top(), 1054.7244, kTol);
        EXPECT_EQ(page.Find("pag")->text, QString::number(p + 1));
        // Bands are as wide as the page inside the margins: 793.7008 - 2 * 37.7953.
        EXPECT_NEAR(details.front()->rect.width(), 718.1102, kTol);
        EXPECT_NEAR(details.front()->rect.left(), kM10, kTol);
    }
    // The 47th record is the first on page 2; the last on page 3 is record 100.
    EXPECT_EQ(pages[1].FindAll("txtCodigo").front()->text, "47");
    EXPECT_EQ(pages[2].FindAll("txtCodigo").back()->text, "100");
    // Controls are placed relative to their band: detail at 97.7953 + 2.
    EXPECT_NEAR(pages[1].FindAll("txtCodigo").front()->rect.top(), 99.7953, kTol);
    EXPECT_NEAR(pages[1].FindAll("txtCodigo").front()->rect.left(), kM10, kTol);

    // Summary right after the last detail: 97.7953 + 7 * 20 = 237.7953; only on the last page.
    EXPECT_TRUE(Bands(pages[0], "Resumo").empty());
    ASSERT_EQ(Bands(pages[2], "Resumo").size(), 1u);
    EXPECT_NEAR(Bands(pages[2], "Resumo")[0]->rect.top(), 237.7953, kTol);
}

TEST(ReportFlow, SummaryThatDoesNotFitGoesToANewPage)
{
    // 46 details fill page 1 to 127.7953 + 920 = 1047.7953; a 25-high summary
    // would end at 1072.8 > 1054.7244, so it opens page 2.
    Listing l(46);
    ReportPages pages = l.rep.Prepare();
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_TRUE(Bands(pages[1], "Detalhe").empty());
    ASSERT_EQ(Bands(pages[1], "Resumo").size(), 1u);
    // The new page still gets its page header and column header, although no detail follows:
    // 37.7953 + 40 + 20 = 97.7953.
    EXPECT_NEAR(Bands(pages[1], "Resumo")[0]->rect.top(), 97.7953, kTol);
}

// With three details the summary would normally start at 127.7953 + 3 * 20 = 187.7953. Aligned to
// the bottom, it ends exactly where the page footer begins.
TEST(ReportFlow, SummaryAlignedToBottomSitsOnTheFooter)
{
    Listing l(3);
    l.summary->SetAlignToBottom(true);
    ReportPages pages = l.rep.Prepare();
    ASSERT_EQ(pages.Count(), 1);
    // 1054.7244 - 25 = 1029.7244
    EXPECT_NEAR(Bands(pages[0], "Resumo")[0]->rect.top(), 1029.7244, kTol);
}

// Both options affect one page each. Without its header, page 1 starts the details at 37.7953 + 30
// + 20 = 87.7953 and holds (1054.7244 - 87.7953) / 20 = 48.3, so 48. Page 2 holds 47 and page 3
// the last 5, so the count remains three pages.
TEST(ReportFlow, FirstPageHeaderAndLastPageFooterOptions)
{
    Listing l(100);
    l.rep.SetFirstPageHeader(false);
    l.rep.SetLastPageFooter(false);
    ReportPages pages = l.rep.Prepare();
    ASSERT_EQ(pages.Count(), 3);
    EXPECT_TRUE(Bands(pages[0], "Cabecalho").empty());
    // Without the page header the title opens page 1 at the margin.
    EXPECT_NEAR(Bands(pages[0], "Titulo")[0]->rect.top(), kM10, kTol);
    EXPECT_EQ(Bands(pages[1], "Cabecalho").size(), 1u);
    EXPECT_EQ(Bands(pages[1], "Rodape").size(), 1u);
    EXPECT_TRUE(Bands(pages[2], "Rodape").empty());
}

// A disabled band is left out of the page model and of the flow, so the details start 20 + 30 = 50
// units higher than the usual 127.7953.
TEST(ReportFlow, DisabledBandsTakeNoSpace)
{
    Listing l(5);
    l.columns->SetEnabled(false);
    l.title->SetEnabled(false);
    ReportPages pages = l.rep.Prepare();
    ASSERT_EQ(pages.Count(), 1);
    EXPECT_TRUE(Bands(pages[0], "Colunas").empty());
    EXPECT_TRUE(Bands(pages[0], "Titulo").empty());
    // The details follow the page header directly: 37.7953 + 40.
    EXPECT_NEAR(Bands(pages[0], "Detalhe")[0]->rect.top(), 77.7953, kTol);
}

TEST(ReportFlow, BeforePrintHookHidesTheBandForThatPrint)
{
    Listing l(6);
    int calls = 0;
    // The hook runs once for each record and decides through the print reference. It captures l
    // and calls by reference, so both must still exist when Prepare() runs.
    l.detail->SetBeforePrint([&](ReportBand&, bool& print) {
        ++calls;
        // The data source stands on the record about to be printed, so the hook can decide from
        // its fields. Codes 1, 3 and 5 are suppressed.
        print = l.data->FieldValue("CODIGO").toInt() % 2 == 0;
    });
    ReportPages pages = l.rep.Prepare();
    ASSERT_EQ(pages.Count(), 1);
    // Suppressed prints count as calls too: six records give six calls but only three bands.
    EXPECT_EQ(calls, 6);
    auto codes = pages[0].FindAll("txtCodigo");
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0]->text, "2");
    EXPECT_EQ(codes[1]->text, "4");
    EXPECT_EQ(codes[2]->text, "6");
    // Hidden prints leave no gap: 127.7953, 147.7953, 167.7953.
    auto details = Bands(pages[0], "Detalhe");
    EXPECT_NEAR(details[1]->rect.top() - details[0]->rect.top(), 20.0, kTol);
    // And the summary follows the third printed detail: 127.7953 + 60.
    EXPECT_NEAR(Bands(pages[0], "Resumo")[0]->rect.top(), 187.7953, kTol);
}

// The hook works on the report's own control and not on a copy for one page. The new caption
// reaches the page and is still set on the label after Prepare().
TEST(ReportFlow, BeforePrintHookCanChangeControls)
{
    Listing l(2);
    auto* lbl = l.header->AddLabel("lblEmpresa", {0, 0, 200, 16}, "Empresa");
    l.header->SetBeforePrint([&](ReportBand& b, bool&) {
        // FindControl returns the general control type, so the cast relies on this name belonging
        // to a label. The print argument is left alone, and the band prints.
        static_cast<ReportLabel*>(b.FindControl("lblEmpresa"))->SetCaption("TALVO S.A.");
    });
    ReportPages pages = l.rep.Prepare();
    EXPECT_EQ(pages[0].Find("lblEmpresa")->text, "TALVO S.A.");
    EXPECT_EQ(lbl->Caption(), "TALVO S.A.");
}

// Cancelling in the report's own hook gives a result with no pages at all, even though the source
// has three records and a title band exists.
TEST(ReportFlow, ReportBeforePrintCanCancel)
{
    Listing l(3);
    l.rep.SetBeforePrint([](Report&, bool& print) { print = false; });
    EXPECT_EQ(l.rep.Prepare().Count(), 0);
}

// The summary would fit on page 1 at 187.7953, so the second page comes from the option alone.
// There it follows the repeated page and column headers, at 97.7953.
TEST(ReportFlow, ForceNewPageStartsTheBandOnAFreshPage)
{
    Listing l(3);
    l.summary->SetForceNewPage(true);
    ReportPages pages = l.rep.Prepare();
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_NEAR(Bands(pages[1], "Resumo")[0]->rect.top(), 97.7953, kTol);
}

TEST(ReportFlow, BandHigherThanAPageIsPlacedOnceAndDoesNotLoop)
{
    Listing l(2);
    // At 2000 units the detail is higher than the whole page of 1122.5197, so moving it to another
    // page can never make it fit. The engine has to place it anyway, or it would open pages
    // without end.
    l.detail->SetHeight(2000);
    ReportPages pages = l.rep.Prepare();
    // Each detail goes to a page of its own; the summary to a third page.
    ASSERT_EQ(pages.Count(), 3);
    EXPECT_EQ(Bands(pages[0], "Detalhe").size(), 1u);
    EXPECT_EQ(Bands(pages[1], "Detalhe").size(), 1u);
}

TEST(ReportLandscape, SwitchChangesThePageWidthUsed)
{
    Listing l(3);
    // In portrait, 718 units fill the band almost exactly, since it is 718.11 wide. The later move
    // to the right only fits once the page is in landscape.
    auto* right = l.footer->AddLabel("lblDireita", {0, 5, 718, 16}, "fim");
    right->SetAlignment(Alignment::Right);
    l.rep.SetOrientation(PageOrientation::Landscape);
    ReportPages pages = l.rep.Prepare();
    ASSERT_EQ(pages.Count(), 1);
    EXPECT_EQ(pages[0].orientation, PageOrientation::Landscape);
    EXPECT_NEAR(pages[0].size.width(), kA4H, 1e-3);
    // Bands: 1122.5197 - 2 * 37.7953 = 1046.9291 wide.
    EXPECT_NEAR(Bands(pages[0], "Detalhe")[0]->rect.width(), 1046.9291, kTol);
    // The footer now sits at 793.7008 - 37.7953 - 30 = 725.9055.
    EXPECT_NEAR(Bands(pages[0], "Rodape")[0]->rect.top(), 725.9055, kTol);
    // A control moved by 328 units (as the listing moves its footer items)
    // stays inside the wider band: 328 + 718 = 1046 <= 1046.93.
    right->SetLeft(328);
    // Pages already prepared are a finished result, so the moved label shows only after another
    // Prepare(). The same report can be prepared repeatedly.
    pages = l.rep.Prepare();
    // The limit is the right edge of the band on the page: 37.7953 + 1046.9291 = 1084.7244. The
    // label ends at 37.7953 + 328 + 718 = 1083.7953.
    EXPECT_LE(pages[0].Find("lblDireita")->rect.right(), kM10 + 1046.9291);
}

// The bands keep their heights, and only the room between header and footer shrinks. After 29 + 31
// + 31 = 91 records, 9 are left for a fourth page.
TEST(ReportLandscape, MoreRowsPerPortraitPageThanLandscape)
{
    // Portrait: 46 + 47 + 7 (see above). Landscape: footer at 725.9055;
    // page 1 (725.9055 - 127.7953) / 20 = 29.9 → 29; then (725.9055 - 97.7953) / 20 = 31.4 → 31.
    Listing l(100);
    l.rep.SetOrientation(PageOrientation::Landscape);
    ReportPages pages = l.rep.Prepare();
    ASSERT_EQ(pages.Count(), 4);   // 29 + 31 + 31 + 9
    EXPECT_EQ(Bands(pages[0], "Detalhe").size(), 29u);
    EXPECT_EQ(Bands(pages[1], "Detalhe").size(), 31u);
    EXPECT_EQ(Bands(pages[3], "Detalhe").size(), 9u);
}

TEST(ReportSysData, PageNumberCountAndPageOfPages)
{
    Listing l(100);
    // The total is known only once the last page has been laid out. Page 1 must nevertheless show
    // "de 3", so the total has to be filled in after the flow.
    auto* pp = l.footer->AddSysData("pagDe", {300, 5, 200, 16}, SysDataKind::PageOfPages);
    // The text is put in front of the system value as it stands, so the blank before the number
    // has to be part of it.
    pp->SetText("Página ");
    l.footer->AddSysData("total", {500, 5, 50, 16}, SysDataKind::PageCount);
    auto* dt = l.footer->AddSysData("emissao", {0, 5, 200, 16}, SysDataKind::DateTime);
    dt->SetText("Emissão: ");
    l.footer->AddSysData("data", {0, 5, 200, 16}, SysDataKind::Date);
    l.footer->AddSysData("hora", {0, 5, 200, 16}, SysDataKind::Time);
    l.title->AddSysData("titulo", {0, 0, 200, 16}, SysDataKind::ReportTitle);
    l.summary->AddSysData("registros", {0, 0, 200, 16}, SysDataKind::DetailCount);
    l.detail->AddSysData("numero", {100, 0, 50, 16}, SysDataKind::DetailNumber);
    // A fixed print time makes the date and time texts repeatable. Day 15 cannot be a month, so a
    // swapped day and month would show, and hour 1 checks the leading zero.
    l.rep.SetPrintDateTime(QDateTime(QDate(2026, 12, 15), QTime(1, 28, 35)));
    ReportPages pages = l.rep.Prepare();
    ASSERT_EQ(pages.Count(), 3);
    EXPECT_EQ(pages[0].Find("pagDe")->text, "Página 1 de 3");
    EXPECT_EQ(pages[1].Find("pagDe")->text, "Página 2 de 3");
    EXPECT_EQ(pages[2].Find("pagDe")->text, "Página 3 de 3");
    EXPECT_EQ(pages[1].Find("total")->text, "3");
    EXPECT_EQ(pages[1].Find("emissao")->text, "Emissão: 15/12/2026 01:28:35");
    EXPECT_EQ(pages[1].Find("data")->text, "15/12/2026");
    EXPECT_EQ(pages[1].Find("hora")->text, "01:28:35");
    EXPECT_EQ(pages[0].Find("titulo")->text, "Listagem");
    EXPECT_EQ(pages[2].Find("registros")->text, "100");
    // The detail number runs on over the page break instead of starting again: page 1 ends with
    // 46.
    EXPECT_EQ(pages[1].FindAll("numero").front()->text, "47");
}

// With no records and the option off, not even the title or the summary opens a page.
TEST(ReportEmpty, PrintIfEmptyFalsePrintsNoPage)
{
    Listing l(0);
    l.rep.SetPrintIfEmpty(false);
    EXPECT_EQ(l.rep.Prepare().Count(), 0);
}

// Only the detail depends on records. The other bands still print once, so an empty listing shows
// its headings, footer and summary.
TEST(ReportEmpty, PrintIfEmptyTruePrintsOnePageWithoutDetails)
{
    Listing l(0);
    l.rep.SetPrintIfEmpty(true);
    ReportPages pages = l.rep.Prepare();
    ASSERT_EQ(pages.Count(), 1);
    EXPECT_EQ(Bands(pages[0], "Cabecalho").size(), 1u);
    EXPECT_EQ(Bands(pages[0], "Titulo").size(), 1u);
    EXPECT_EQ(Bands(pages[0], "Rodape").size(), 1u);
    EXPECT_TRUE(Bands(pages[0], "Detalhe").empty());
    EXPECT_EQ(Bands(pages[0], "Resumo").size(), 1u);
}

TEST(ReportNoData, DetailAndSubDetailsPrintOnce)
{
    // A report without data source prints its bands once, as the slip does:
    // title 187, two sub-details 367 and 339, summary 378 from the top margin
    // of 5 mm (18.8976), no bottom margin.
    Report rep;
    // The second value is the top margin: 5 / 25.4 * 96 = 18.8976. The last is the bottom margin,
    // and 0 lets the bands use the page down to 1122.5197.
    rep.SetMarginsMm(10, 5, 10, 0);
    rep.AddBand(BandType::Title, "QRBandComprovanteEntrega", 187);
    // A null data source makes the sub-detail print exactly once, instead of once per record.
    rep.AddSubDetail("QRSubDetail1", 367, nullptr);
    auto* s2 = rep.AddSubDetail("QRFichaRegistro", 339, nullptr);
    rep.AddBand(BandType::Summary, "bandDetalhe", 378);
    // 18.8976 + 187 = 205.8976; + 367 = 572.8976; + 339 = 911.8976; the
    // summary would end at 1289.8976 > 1122.5197, so it takes a second page.
    ReportPages pages = rep.Prepare();
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_NEAR(Bands(pages[0], "QRBandComprovanteEntrega")[0]->rect.top(), 18.8976, kTol);
    EXPECT_NEAR(Bands(pages[0], "QRSubDetail1")[0]->rect.top(), 205.8976, kTol);
    EXPECT_NEAR(Bands(pages[0], "QRFichaRegistro")[0]->rect.top(), 572.8976, kTol);
    EXPECT_TRUE(Bands(pages[0], "bandDetalhe").empty());
    EXPECT_NEAR(Bands(pages[1], "bandDetalhe")[0]->rect.top(), 18.8976, kTol);
    // Without the registration slip everything fits on one page: the summary
    // moves up by 339 to 572.8976 and ends at 950.8976.
    s2->SetEnabled(false);
    pages = rep.Prepare();
    ASSERT_EQ(pages.Count(), 1);
    EXPECT_TRUE(Bands(pages[0], "QRFichaRegistro").empty());
    EXPECT_NEAR(Bands(pages[0], "bandDetalhe")[0]->rect.top(), 572.8976, kTol);
}

// The sub-detail's source is walked from its first record again for every master record. Without
// that rewind the lines would appear under master 1 only.
TEST(ReportSubDetail, PrintsItsRecordsAfterEachMasterRecord)
{
    // Both sources are declared before the report, so they are destroyed after it. The report
    // holds only their addresses.
    MemoryDataSource master({"ID"});
    master.AddRow({1});
    master.AddRow({2});
    MemoryDataSource lines({"LINHA"});
    lines.AddRow({"a"});
    lines.AddRow({"b"});
    Report rep;
    rep.SetDataSource(&master);
    rep.AddBand(BandType::Detail, "Mestre", 20)->AddDataText("id", {0, 0, 50, 16}, "ID");
    auto* sub = rep.AddSubDetail("Linhas", 15, &lines);
    sub->AddDataText("linha", {20, 0, 50, 14}, "LINHA");
    auto* cnt = sub->AddAggregate("qtd", {100, 0, 50, 14}, AggregateKind::Count, "LINHA");
    // Ties the count to the records of the sub-detail. The count is not reset between master
    // records, so two masters with two lines each end at 4.
    cnt->SetDataSource(&lines);
    ReportPages pages = rep.Prepare();
    ASSERT_EQ(pages.Count(), 1);
    // Reads the texts of both controls in page order, which shows how master and sub-detail
    // records interleave.
    QStringList order;
    for (const auto& it : pages[0].items)
        if (it.name == "id" || it.name == "linha") order << it.text;
    EXPECT_EQ(order, (QStringList{"1", "a", "b", "2", "a", "b"}));
    // The running count over the sub-detail's own records: 1, 2, 3, 4.
    auto counts = pages[0].FindAll("qtd");
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts[3]->text, "4");
}

TEST(ReportGroups, SumsResetPerGroupAndSummaryKeepsTheTotal)
{
    MemoryDataSource t({"SOLICITANTE", "VALOR"});
    // The rows of each SOLICITANTE stand next to each other, and the three expected groups rely on
    // that order.
    t.AddRow({"ANA", 1.0});
    t.AddRow({"ANA", 2.0});
    t.AddRow({"ANA", 3.0});
    t.AddRow({"BRUNO", 10.0});
    t.AddRow({"BRUNO", 20.5});
    t.AddRow({"CARLA", 100.0});
    Report rep;
    rep.SetDataSource(&t);
    // The arguments are the header's name and height, the field whose value forms the group, and
    // the footer's name and height. The footer band is created with the group and fetched below
    // through FooterBand().
    auto* gh = rep.AddGroup("GrupoCab", 18, "SOLICITANTE", "GrupoRod", 18);
    gh->AddDataText("nomeGrupo", {0, 0, 200, 16}, "SOLICITANTE");
    auto* det = rep.AddBand(BandType::Detail, "Detalhe", 16);
    det->AddDataText("valor", {0, 0, 100, 14}, "VALOR");
    auto* gf = gh->FooterBand();
    gf->AddDataText("nomeRodape", {0, 0, 200, 16}, "SOLICITANTE");
    // The band decides the span of an aggregate. This sum in the group footer starts again with
    // every group, while the same sum over VALOR in the summary band runs over all records.
    auto* gs = gf->AddAggregate("totalGrupo", {300, 0, 100, 16}, AggregateKind::Sum, "VALOR");
    // The mask is written with a comma for thousands and a point for decimals, but the output uses
    // the Brazilian separators, so 30.5 prints as "30,50".
    gs->SetMask("#,###,###,##0.00");
    gf->AddAggregate("qtdGrupo", {400, 0, 50, 16}, AggregateKind::Count, "VALOR");
    auto* sum = rep.AddBand(BandType::Summary, "Resumo", 18);
    auto* total = sum->AddAggregate("totalGeral", {300, 0, 100, 16}, AggregateKind::Sum, "VALOR");
    // The part before the first semicolon formats the positive total, giving "136,50". The zero
    // part is not reached with these rows.
    total->SetMask("#,###,###,##0.00;;0");
    sum->AddAggregate("maior", {400, 0, 100, 16}, AggregateKind::Max, "VALOR");
    sum->AddAggregate("media", {500, 0, 100, 16}, AggregateKind::Average, "VALOR");

    ReportPages pages = rep.Prepare();
    ASSERT_EQ(pages.Count(), 1);
    const ReportPage& p = pages[0];
    auto groups = p.FindAll("nomeGrupo");
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->text, "ANA");
    EXPECT_EQ(groups[1]->text, "BRUNO");
    EXPECT_EQ(groups[2]->text, "CARLA");
    // The footer shows the closing group's own record, not the next group's.
    auto footers = p.FindAll("nomeRodape");
    ASSERT_EQ(footers.size(), 3u);
    EXPECT_EQ(footers[0]->text, "ANA");
    EXPECT_EQ(footers[1]->text, "BRUNO");
    EXPECT_EQ(footers[2]->text, "CARLA");
    // 1 + 2 + 3 = 6; 10 + 20.5 = 30.5; 100. Grand total 136.5.
    auto sums = p.FindAll("totalGrupo");
    ASSERT_EQ(sums.size(), 3u);
    EXPECT_EQ(sums[0]->text, "6,00");
    EXPECT_EQ(sums[1]->text, "30,50");
    EXPECT_EQ(sums[2]->text, "100,00");
    auto counts = p.FindAll("qtdGrupo");
    EXPECT_EQ(counts[0]->text, "3");
    EXPECT_EQ(counts[1]->text, "2");
    EXPECT_EQ(counts[2]->text, "1");
    EXPECT_EQ(p.Find("totalGeral")->text, "136,50");
    // Without a mask a number prints only the decimals it has: the maximum is "100", while the
    // average keeps two places.
    EXPECT_EQ(p.Find("maior")->text, "100");
    EXPECT_EQ(p.Find("media")->text, "22,75");   // 136.5 / 6

    // Order: header ANA, 3 details, footer ANA, header BRUNO, ...
    QStringList seq;
    for (const auto& it : p.items)
        if (it.kind == ItemKind::Band) seq << it.name;
    EXPECT_EQ(seq, (QStringList{"GrupoCab", "Detalhe", "Detalhe", "Detalhe", "GrupoRod", "GrupoCab", "Detalhe",
                                "Detalhe", "GrupoRod", "GrupoCab", "Detalhe", "GrupoRod", "Resumo"}));
}

// Groups nest in the order they are added, so A encloses B. Headers open from the outside in and
// footers close from the inside out.
TEST(ReportGroups, NestedGroupsCloseInnerFirst)
{
    MemoryDataSource t({"A", "B"});
    t.AddRow({"x", "1"});
    t.AddRow({"x", "2"});
    t.AddRow({"y", "2"});
    Report rep;
    rep.SetDataSource(&t);
    rep.AddGroup("CabA", 10, "A", "RodA", 10);
    rep.AddGroup("CabB", 10, "B", "RodB", 10);
    rep.AddBand(BandType::Detail, "Det", 10);
    ReportPages pages = rep.Prepare();
    QStringList seq;
    for (const auto& it : pages[0].items)
        if (it.kind == ItemKind::Band) seq << it.name;
    // Record 3 changes A (and therefore B, though its value "2" is the same).
    EXPECT_EQ(seq, (QStringList{"CabA", "CabB", "Det", "RodB", "CabB", "Det", "RodB", "RodA", "CabA", "CabB", "Det",
                                "RodB", "RodA"}));
}

TEST(ReportGroups, HeaderReprintedOnNewPageWhenAsked)
{
    auto data = Rows(60);
    Report rep;
    rep.SetDataSource(data.get());
    // There is no key field and no footer. The key comes from the function set below, which gives
    // the same text for each record, so all 60 rows form one group.
    auto* g = rep.AddGroup("Grupo", 20, "", "", 0);
    g->SetGroupKey([] { return QStringLiteral("todos"); });
    g->SetReprintOnNewPage(true);
    rep.AddBand(BandType::Detail, "Det", 20);
    ReportPages pages = rep.Prepare();
    // The body runs from 37.7953 to 1084.7244. After the 20-high group header, (1084.7244 -
    // 57.7953) / 20 = 51.3, so 51 details fit on page 1, and the other 9 follow the repeated
    // header on page 2.
    ASSERT_EQ(pages.Count(), 2);
    ASSERT_EQ(Bands(pages[1], "Grupo").size(), 1u);
    EXPECT_NEAR(Bands(pages[1], "Grupo")[0]->rect.top(), kM10, kTol);
}

TEST(ReportGroups, GroupStartingOnANewPageIsNotPrintedTwice)
{
    // No page header or footer: the body runs from 37.7953 to 1122.5197 -
    // 37.7953 = 1084.7244. Group A's header (20) and (1084.7244 - 57.7953) / 20
    // = 51.3 → 51 details fill page 1 to 1077.7953; B's header would end at
    // 1097.8, so it opens page 2, printed once even though it reprints on new pages.
    MemoryDataSource t({"G"});
    for (int i = 0; i < 51; ++i) t.AddRow({"A"});
    for (int i = 0; i < 3; ++i) t.AddRow({"B"});
    Report rep;
    rep.SetDataSource(&t);
    // Without footer arguments the group has a header only, so nothing stands between the last
    // detail of A and the header of B.
    auto* g = rep.AddGroup("Grupo", 20, "G");
    g->SetReprintOnNewPage(true);
    g->AddDataText("nome", {0, 0, 50, 16}, "G");
    rep.AddBand(BandType::Detail, "Det", 20);
    ReportPages pages = rep.Prepare();
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(Bands(pages[0], "Det").size(), 51u);
    // Two rules meet here: the new group prints its header, and a new page repeats the header of
    // the open group. Only one of them may take effect, and the one that prints must show B, not
    // A.
    ASSERT_EQ(pages[1].FindAll("nome").size(), 1u);
    EXPECT_EQ(pages[1].Find("nome")->text, "B");
    EXPECT_NEAR(Bands(pages[1], "Grupo")[0]->rect.top(), kM10, kTol);
}

// The last footer is printed when the records have run out. Its fields must still show record 3
// instead of an empty value from beyond the end.
TEST(ReportFlow, PageFooterFieldsOnTheLastPageShowTheLastRecord)
{
    Listing l(3);
    l.footer->AddDataText("ultimo", {0, 5, 60, 16}, "CODIGO");
    ReportPages pages = l.rep.Prepare();
    EXPECT_EQ(pages[0].Find("ultimo")->text, "3");
}

TEST(ReportControls, LookupByNameAndDrawingOrder)
{
    Report rep;
    auto* b = rep.AddBand(BandType::Title, "Titulo", 50);
    auto* logo = b->AddImage("imgLogo", {0, 0, 100, 30});
    b->AddLabel("txtNomeBanco", {0, 0, 100, 30}, "Banco");
    b->AddShape("linha", {0, 40, 700, 2}, ShapeKind::HorizontalLine);
    EXPECT_EQ(rep.FindControl("txtNomeBanco")->Kind(), ControlKind::Label);
    EXPECT_EQ(rep.Find<ReportImage>("imgLogo"), logo);
    // The typed lookup gives null when the name exists but belongs to another kind of control, so
    // a caller can tell that apart from a match without a cast.
    EXPECT_EQ(rep.Find<ReportLabel>("imgLogo"), nullptr);
    EXPECT_EQ(rep.FindControl("naoExiste"), nullptr);
    EXPECT_EQ(rep.FindBand("Titulo"), b);

    // Prepares the report afresh on each call, because changes to the controls reach only pages
    // prepared afterwards. The pages are held in a local variable so that the items stay valid
    // during the loop.
    auto names = [&] {
        QStringList n;
        const ReportPages pages = rep.Prepare();
        for (const auto& it : pages[0].items)
            if (it.kind != ItemKind::Band) n << it.name;
        return n;
    };
    EXPECT_EQ(names(), (QStringList{"imgLogo", "txtNomeBanco", "linha"}));
    // Items are listed in drawing order, with later ones painted over earlier ones. Bringing a
    // control to the front therefore moves it to the end of the list, and sending it back moves it
    // to the start.
    logo->BringToFront();
    EXPECT_EQ(names(), (QStringList{"txtNomeBanco", "linha", "imgLogo"}));
    logo->SendToBack();
    EXPECT_EQ(names(), (QStringList{"imgLogo", "txtNomeBanco", "linha"}));
    // A disabled control stays in the report but yields no page item. Removing a control, as done
    // below with the logo, takes it out of the band.
    rep.FindControl("linha")->SetEnabled(false);
    EXPECT_EQ(names(), (QStringList{"imgLogo", "txtNomeBanco"}));
    b->RemoveControl(logo);
    EXPECT_EQ(names(), (QStringList{"txtNomeBanco"}));
}

TEST(ReportControls, LabelPropertiesReachThePageModel)
{
    Report rep;
    ReportFont f;
    f.family = "Arial";
    f.pointSize = 14;
    // Set before the label is created. The label ends up with these 14 points, although only its
    // bold flag is changed directly.
    rep.SetDefaultFont(f);
    auto* b = rep.AddBand(BandType::PageHeader, "QRBand2", 60);
    auto* l = b->AddLabel("QRLabel1", {100, 10, 500, 24}, "Título do Relatório");
    l->SetAlignment(Alignment::Right);
    l->SetBackground(Qt::white);
    // The first and third switches are the left and right edges; the second is the top, which must
    // stay off.
    l->SetFrame(Frame::Edges(true, false, true, false));
    l->Font().bold = true;
    b->SetBackground(Qt::lightGray);
    // The page is copied out of the temporary result, so the pointers that Find() returns into it
    // remain valid for the rest of the test.
    const ReportPage page = rep.Prepare()[0];
    const PageItem* it = page.Find("QRLabel1");
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->kind, ItemKind::Label);
    EXPECT_EQ(it->band, "QRBand2");
    EXPECT_EQ(it->text, "Título do Relatório");
    EXPECT_EQ(it->alignment, Alignment::Right);
    EXPECT_EQ(it->font.pointSize, 14);
    EXPECT_TRUE(it->font.bold);
    // A label of fixed size clips its text to its box. An automatically sized one does not, as the
    // next test shows.
    EXPECT_TRUE(it->clip);
    EXPECT_EQ(it->background, QColor(Qt::white));
    EXPECT_TRUE(it->frame.left && it->frame.right && !it->frame.top);
    EXPECT_NEAR(it->rect.left(), kM10 + 100, kTol);
    EXPECT_NEAR(it->rect.top(), kM10 + 10, kTol);
    EXPECT_NEAR(it->rect.width(), 500, kTol);
    // Find() also matches bands by name, since a band has an item of its own on the page.
    EXPECT_EQ(page.Find("QRBand2")->background, QColor(Qt::lightGray));
}

TEST(ReportControls, AutoSizeKeepsTheAnchorOfItsAlignment)
{
    Report rep;
    auto* b = rep.AddBand(BandType::Title, "T", 30);
    auto* left = b->AddLabel("esq", {10, 0, 300, 16}, "Emissão:");
    auto* right = b->AddLabel("dir", {10, 0, 300, 16}, "Emissão:");
    auto* center = b->AddLabel("meio", {10, 0, 300, 16}, "Emissão:");
    // The alignments are set only after this, yet they decide which edge stays put, because the
    // size is worked out in Prepare(). The box spans 10 to 310: the left label keeps 10, the right
    // one 310 and the centred one the middle, 160.
    for (auto* l : {left, right, center}) l->SetAutoSize(true);
    right->SetAlignment(Alignment::Right);
    center->SetAlignment(Alignment::Center);
    const ReportPage page = rep.Prepare()[0];
    const double w = page.Find("esq")->rect.width();
    EXPECT_GT(w, 20);
    EXPECT_LT(w, 100);   // "Emissão:" at 10 pt is far narrower than 300
    EXPECT_NEAR(page.Find("esq")->rect.left(), kM10 + 10, kTol);
    EXPECT_NEAR(page.Find("dir")->rect.right(), kM10 + 310, kTol);
    EXPECT_NEAR(page.Find("meio")->rect.center().x(), kM10 + 160, kTol);
    EXPECT_FALSE(page.Find("esq")->clip);
}

TEST(ReportControls, MemoWrapsAndAStretchingMemoGrowsItsBand)
{
    MemoryDataSource t({"DESCRICAO_ERRO"});
    QString longText;
    // Forty words of the same length, each followed by a blank. The final blank is trimmed off so
    // that the wrapped lines can be joined and compared with the source text.
    for (int i = 0; i < 40; ++i) longText += QStringLiteral("palavra ");
    t.AddRow({longText.trimmed()});
    t.AddRow({"curta"});
    Report rep;
    rep.SetDataSource(&t);
    auto* det = rep.AddBand(BandType::Detail, "Det", 20);
    auto* m = det->AddMemo("memo", {0, 2, 200, 16});
    m->SetField("DESCRICAO_ERRO");
    // The growth is decided for each record. The design height of 16 is only the minimum for the
    // memo, as is 20 for the band around it.
    m->SetAutoStretch(true);
    ReportPages pages = rep.Prepare();
    auto memos = pages[0].FindAll("memo");
    ASSERT_EQ(memos.size(), 2u);
    EXPECT_GT(memos[0]->lines.size(), 3);   // 40 words do not fit on three 200-unit lines
    for (const QString& line : memos[0]->lines) {
        // The blank at a line break belongs to neither line, so no line may begin with one.
        EXPECT_FALSE(line.startsWith(' '));
        EXPECT_LE(line.split(' ').size(), 6);
    }
    // Joining the lines with single blanks gives back the full text, so wrapping neither drops nor
    // repeats a word.
    EXPECT_EQ(memos[0]->lines.join(' '), longText.trimmed());
    EXPECT_EQ(memos[1]->lines, QStringList{"curta"});
    auto dets = Bands(pages[0], "Det");
    // The first band grew to hold the memo; the second stays 20 high.
    EXPECT_GT(dets[0]->rect.height(), 40);
    // The next detail starts at the real bottom of the grown band. Advancing by the design height
    // of 20 would make the two overlap.
    EXPECT_NEAR(dets[1]->rect.top(), dets[0]->rect.bottom(), kTol);
    EXPECT_NEAR(dets[1]->rect.height(), 20, kTol);
}

TEST(ReportControls, WordWrapBreaksLongWordsAndKeepsEmptyLines)
{
    Report rep;
    auto* b = rep.AddBand(BandType::Title, "T", 100);
    b->AddMemo("longa", {0, 0, 40, 100}, {"Inconsistência contábil"});
    b->AddMemo("vazias", {0, 0, 300, 100}, {"a", "", "b"});
    auto* lbl = b->AddLabel("rotulo", {0, 0, 300, 16}, "linha 1\nlinha 2");
    (void)lbl;
    const ReportPages pages = rep.Prepare();
    const PageItem* longa = pages[0].Find("longa");
    // "Inconsistência" alone is wider than 40 units at 10 pt (about 80): broken
    // between characters, every piece within the box.
    ASSERT_GT(longa->lines.size(), 2);
    // Joined without separators, the words touch: the blank between them was used up by a line
    // break, and no hyphen was added where a word was cut.
    EXPECT_EQ(longa->lines.join(""), "Inconsistênciacontábil");
    // Measured with the item's own font, since that is the font in which the pieces have to fit
    // the 40 units.
    for (const QString& l : longa->lines) EXPECT_LE(Face(longa->font).Width(l), 40.0) << l.toStdString();
    EXPECT_EQ(pages[0].Find("vazias")->lines, (QStringList{"a", "", "b"}));
    // A label does not wrap, but keeps its own line breaks.
    EXPECT_EQ(pages[0].Find("rotulo")->lines, (QStringList{"linha 1", "linha 2"}));
}

TEST(ReportControls, MemoWithOwnLinesKeepsThemAndJustifies)
{
    Report rep;
    auto* b = rep.AddBand(BandType::Title, "T", 120);
    // The lines are given directly instead of through a field. Each one fits the 502 units, so
    // they must come through unchanged, including the empty third line.
    auto* m = b->AddMemo("txtInstrucoes", {7, 10, 502, 105}, {"Linha 1", "Linha 2", "", "Linha 4"});
    m->SetAlignment(Alignment::Justify);
    const ReportPages pages = rep.Prepare();
    const PageItem* it = pages[0].Find("txtInstrucoes");
    EXPECT_EQ(it->kind, ItemKind::Memo);
    EXPECT_EQ(it->lines, (QStringList{"Linha 1", "Linha 2", "", "Linha 4"}));
    // The page model only records that the text is justified. The lines themselves contain no
    // extra blanks.
    EXPECT_EQ(it->alignment, Alignment::Justify);
}

TEST(ReportControls, DataTextMasksAndDisplayTexts)
{
    MemoryDataSource t({"VALOR", "DATA", "NOME", "NULO"});
    // Seven integer digits and three decimals let one value show grouping, rounding and the text
    // without a mask. The last field is null on purpose.
    t.AddRow({1234567.891, QDate(2026, 3, 9), "Açúcar", QVariant()});
    Report rep;
    rep.SetDataSource(&t);
    auto* d = rep.AddBand(BandType::Detail, "Det", 20);
    d->AddDataText("semMascara", {0, 0, 100, 16}, "VALOR");
    // The mask has places for six integer digits, yet the value has seven. No digit is lost, and
    // grouping continues to the left: "1.234.567,89".
    d->AddDataText("mascara", {0, 0, 100, 16}, "VALOR")->SetMask("###,##0.00");
    // No comma in the mask means no thousands separator, and the unused # places print nothing, so
    // there is no padding in front of the number.
    d->AddDataText("qtde", {0, 0, 100, 16}, "VALOR")->SetMask("#########0.00");
    d->AddDataText("data", {0, 0, 100, 16}, "DATA");
    // Here mm stands for the month, so 9 March 2026 becomes "20260309". Without a mask the same
    // date prints as day, month and year.
    d->AddDataText("dataMascara", {0, 0, 100, 16}, "DATA")->SetMask("yyyymmdd");
    d->AddDataText("nome", {0, 0, 100, 16}, "NOME");
    // A null field prints as empty text even with a numeric mask; it must not turn into "0,00".
    d->AddDataText("nulo", {0, 0, 100, 16}, "NULO")->SetMask(",0.00");
    const ReportPage page = rep.Prepare()[0];
    EXPECT_EQ(page.Find("semMascara")->text, "1234567,891");
    EXPECT_EQ(page.Find("mascara")->text, "1.234.567,89");
    EXPECT_EQ(page.Find("qtde")->text, "1234567,89");
    EXPECT_EQ(page.Find("data")->text, "09/03/2026");
    EXPECT_EQ(page.Find("dataMascara")->text, "20260309");
    EXPECT_EQ(page.Find("nome")->text, "Açúcar");
    EXPECT_EQ(page.Find("nulo")->text, "");
}

TEST(ReportControls, ImagesKeepPictureAndOptions)
{
    QImage pic(40, 10, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before use.
    pic.fill(Qt::black);
    Report rep;
    auto* b = rep.AddBand(BandType::Title, "T", 60);
    auto* st = b->AddImage("imgCodigoBarras3", {0, 0, 415, 49});
    // Stretching is left to the drawing stage: the page item keeps the 415-wide box and the
    // picture at its own 40 x 10 pixels.
    st->SetStretch(true);
    st->SetPicture(pic);
    auto* nat = b->AddImage("natural", {0, 0, 100, 100});
    // Replaces the designed 100 x 100 box by the picture's size, counting one pixel as one unit.
    nat->SetAutoSize(true);
    nat->SetPicture(pic);
    // An image control without a picture still produces its item, with a null image, so code that
    // draws items has to allow for that.
    b->AddImage("vazia", {0, 0, 10, 10});
    const ReportPage page = rep.Prepare()[0];
    EXPECT_TRUE(page.Find("imgCodigoBarras3")->stretch);
    EXPECT_EQ(page.Find("imgCodigoBarras3")->image.size(), QSize(40, 10));
    EXPECT_NEAR(page.Find("imgCodigoBarras3")->rect.width(), 415, kTol);
    // Sized to the picture.
    EXPECT_NEAR(page.Find("natural")->rect.width(), 40, kTol);
    EXPECT_NEAR(page.Find("natural")->rect.height(), 10, kTol);
    EXPECT_TRUE(page.Find("vazia")->image.isNull());
}

TEST(MemoryDataSource, WalksRecordsAndRejectsUnknownFields)
{
    MemoryDataSource t({"Codigo"});
    // A source without records is at its end from the start, so a loop that tests Eof() first does
    // not run at all.
    EXPECT_TRUE(t.Eof());
    t.AddRow({5});
    t.AddRow({QVariant()});
    t.First();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldText("CODIGO"), "5");   // names are case-insensitive
    t.Next();
    EXPECT_EQ(t.FieldText("codigo"), "");
    // The text of a null field is empty, just like that of an empty string. Only FieldValue()
    // tells the two apart.
    EXPECT_TRUE(t.FieldValue("codigo").isNull());
    t.Next();
    EXPECT_TRUE(t.Eof());
    // Moving on from the end has no effect, so one Next() too many is harmless.
    t.Next();
    EXPECT_TRUE(t.Eof());
    // An unknown name throws instead of returning empty text, so a misspelt field cannot pass for
    // a null value.
    EXPECT_THROW(t.FieldText("NOME"), std::out_of_range);
}
