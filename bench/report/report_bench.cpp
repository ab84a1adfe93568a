// Layout and PDF output of a 10,000-row listing: title, column header, a
// detail band with six data texts and a page footer with the page number.
// The "s/page" counter is the time per laid-out page.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPaintEngine>
#include <cstdlib>
#include <memory>

#include "platform/report/render.h"
#include "platform/report/report.h"

using namespace qk::report;

namespace {

// Times four ways of producing the same 10,000-row listing: layout alone, layout plus saving a
// PDF, layout plus painting to a device that discards all drawing, and rendering single pages to
// images. A shared Listing holds the rows and the report; the benchmarks fetch it before their
// timed loops, so building it is not measured. The first three prepare the report again on each
// iteration, while the image benchmark prepares it once and then cycles through the pages. The Qt
// application object in main() has to exist before any of them runs.
constexpr int kRows = 10000;

// The report is given the address of data, so data is declared first: members are destroyed in
// reverse order, and the rows then outlive the report that points at them.
struct Listing {
    MemoryDataSource data{{"CODIGO", "NOME", "UNIDADE", "FAMILIA", "QUANTIDADE", "VALOR"}};
    Report rep;
    Listing()
    {
        // Row values follow from i alone, so runs are comparable: row 38 gets family 38 % 37 = 1,
        // quantity 9.5 and value 142.5.
        for (int i = 1; i <= kRows; ++i)
            data.AddRow({i, QStringLiteral("Material de consumo número %1").arg(i), QStringLiteral("KG"),
                         QStringLiteral("Família %1").arg(i % 37), 0.25 * i, 3.75 * i});
        rep.SetTitle("Listagem de Materiais");
        rep.SetDataSource(&data);
        auto* title = rep.AddBand(BandType::Title, "Titulo", 30);
        auto* t = title->AddLabel("QRLabel1", {0, 4, 718, 22}, "Listagem de Materiais");
        t->Font().pointSize = 14;
        t->SetAlignment(Alignment::Right);
        auto* ch = rep.AddBand(BandType::ColumnHeader, "ColumnHeaderBand1", 18);
        ch->SetBackground(Qt::lightGray);
        const char* heads[6] = {"Código", "Nome", "Un.", "Família", "Quantidade", "Valor"};
        // The arrays run in parallel by column index. A column ends at left + width, 5 units
        // before the next one starts (60 + 265 = 325, next at 330), and the last ends at 620 + 98
        // = 718, the title label's width.
        const double lefts[6] = {0, 60, 330, 370, 520, 620};
        const double widths[6] = {55, 265, 35, 145, 95, 98};
        const char* fields[6] = {"CODIGO", "NOME", "UNIDADE", "FAMILIA", "QUANTIDADE", "VALOR"};
        auto* det = rep.AddBand(BandType::Detail, "DetailBand1", 15);
        ReportFont f9;
        f9.pointSize = 9;
        for (int c = 0; c < 6; ++c) {
            auto* h = ch->AddLabel(QStringLiteral("h%1").arg(c), {lefts[c], 2, widths[c], 14}, QString::fromUtf8(heads[c]));
            h->Font().bold = true;
            auto* d = det->AddDataText(QString::fromLatin1(fields[c]), {lefts[c], 1, widths[c], 13}, fields[c]);
            d->SetFont(f9);
            // Columns 4 and 5 hold the quantity and the value; their headings are right-aligned
            // too, so that they sit over the digits.
            if (c >= 4) {
                h->SetAlignment(Alignment::Right);
                d->SetAlignment(Alignment::Right);
                d->SetMask("###,###,##0.00");
            }
        }
        auto* pf = rep.AddBand(BandType::PageFooter, "QRBand4", 24);
        pf->SetFrame(Frame::Edges(false, true, false, false));
        pf->AddLabel("QRLabel6", {560, 5, 60, 14}, "Página:");
        auto* pg = pf->AddSysData("QRSysData2", {620, 5, 98, 14}, SysDataKind::PageNumber);
        pg->SetAlignment(Alignment::Right);
    }
};

Listing& Shared()
{
    // Built on the first call, which comes from a benchmark and so after main() has created the
    // application; a namespace-level object would be constructed before it.
    static Listing l;
    return l;
}

void SetPageCounters(benchmark::State& state, int pages)
{
    state.counters["pages"] = pages;
    // kIsRate divides the total page count by the elapsed time and kInvert turns the result over,
    // giving seconds per page: 200 pages over 5 iterations in 2 s shows as 0.002. Without
    // UseRealTime the time used is CPU time.
    state.counters["s/page"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Layout(benchmark::State& state)
{
    Listing& l = Shared();
    int pages = 0;
    for (auto _ : state) {
        ReportPages p = l.rep.Prepare();
        pages = p.Count();
        benchmark::DoNotOptimize(p);
    }
    SetPageCounters(state, pages);
}

void BM_LayoutAndPdf(benchmark::State& state)
{
    Listing& l = Shared();
    // The process id keeps two simultaneous runs from writing to the same file. Each iteration
    // rewrites this path, and the file is removed once the loop is over.
    const QString path = QDir::temp().filePath(QStringLiteral("qk_report_bench_%1.pdf").arg(QCoreApplication::applicationPid()));
    int pages = 0;
    for (auto _ : state) {
        ReportPages p = l.rep.Prepare();
        SavePdf(p, path);
        pages = p.Count();
    }
    SetPageCounters(state, pages);
    QFile::remove(path);
}

// A page the size of the PDF's (A4 at the PDF writer's 1200 dpi) whose paint engine draws
// nothing: painting to it is the renderer's own share of writing a PDF, so that the PDF
// writer's share is what BM_LayoutAndPdf takes beyond BM_LayoutAndPaint.
class NothingEngine final : public QPaintEngine {
public:
    // Claiming all features makes QPainter hand its operations straight to the engine instead of
    // emulating unsupported ones, which would add work to the measurement.
    NothingEngine() : QPaintEngine(AllFeatures) {}
    // QPainter refuses to start painting if this returns false.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    // The base class would convert the text to a path and fill it, so the empty override is what
    // keeps that cost out.
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    Type type() const override { return User; }
};

class NothingDevice final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        // Dots are millimetres / 25.4 * 1200, cut to whole numbers: 210 mm gives 9921 and 297 mm
        // gives 14031. Size, millimetres and dpi have to change together.
        case PdmWidth: return 9921;    // 210 mm at 1200 dpi
        case PdmHeight: return 14031;  // 297 mm
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 1200;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // Mutable because paintEngine() is const but must return a non-const pointer. The device owns
    // the engine, so it has to outlive any painter opened on it.
    mutable NothingEngine engine_;
};

void BM_LayoutAndPaint(benchmark::State& state)
{
    Listing& l = Shared();
    NothingDevice device;
    int pages = 0;
    for (auto _ : state) {
        ReportPages p = l.rep.Prepare();
        // Created anew in each iteration: its destructor ends the painting, and a device accepts
        // only one active painter at a time.
        QPainter painter(&device);
        for (int i = 0; i < p.Count(); ++i) {
            painter.save();
            // Scaling multiplies into the current transform, so without the save/restore pair the
            // second page would be drawn at the square of the factor.
            painter.scale(1200 / kDesignDpi, 1200 / kDesignDpi);
            PaintPage(painter, p[i]);
            painter.restore();
        }
        pages = p.Count();
    }
    SetPageCounters(state, pages);
}

void BM_PageImage(benchmark::State& state)
{
    Listing& l = Shared();
    ReportPages p = l.rep.Prepare();
    int i = 0;
    for (auto _ : state) {
        // The remainder wraps around after the last page, so the average covers pages from the
        // whole listing when there are enough iterations.
        QImage img = RenderPageImage(p, i++ % p.Count(), 96);
        benchmark::DoNotOptimize(img);
    }
    // One iteration renders one page, so the iteration count is already the page count.
    state.counters["s/page"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageImage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt reads the variable when the application object is constructed, so it is set before that,
    // and only if the caller has not chosen a platform.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
