// A paged reply of 10,000 loads written and read by the record engine, and
// the same XML written and read with QXmlStreamWriter/Reader alone (the
// floor any SOAP code on Qt pays). The ratios engine / floor are worked out
// from the real times per iteration (with --benchmark_repetitions, from the
// median repetitions); the goal is at most 1.5.
#include <benchmark/benchmark.h>

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstdio>
#include <map>

#include "platform/soap/wire.h"

using namespace qk::soap;

namespace {

// kNs qualifies the loads and their fields, kWs the page and the reply around them. BM_QtWrite
// uses the same two, so both writers carry the same split of names.
const std::string kNs = "http://schemas.datacontract.org/2004/07/Dominio.Teste";
const std::string kWs = "http://schemas.datacontract.org/2004/07/RUZ.WebService";
// The order of the names counts: MakeReply stores i % 3 and BM_QtWrite takes its own name from
// sit[i % 3], so both lists must stay in step.
const EnumType kSituacao{kNs, "SituacaoCarga", {"Todas", "EmTransporte", "Finalizada"}};
// The record types point at one another by address, so each one is defined after the types it
// uses. BM_QtWrite writes these fields by hand in the same order; a field added here has to be
// added there too, or the ratio compares different work.
const RecordType kCarga{kNs, "Carga", {
    {"Ativa", Kind::Boolean, kOptional},
    {"Codigo", Kind::Int, kOptional},
    {"DataCriacao", Kind::DateTime},
    {"Numero", Kind::String},
    {"Protocolo", Kind::Long, kOptional},
    {"Situacao", Kind::Enum, kOptional, nullptr, &kSituacao},
    {"Valor", Kind::Decimal},
}};
const RecordType kPagina{kWs, "PaginacaoOfCarga", {
    {"Itens", Kind::RecordArray, kOptional | kNillable, &kCarga, nullptr, "Carga", kNs},
    {"NumeroTotalDeRegistro", Kind::Int, kOptional},
}};
const RecordType kRetorno{kWs, "RetornoOfPaginacaoOfCarga", {
    {"Objeto", Kind::Record, kOptional | kNillable, &kPagina},
    {"Status", Kind::Boolean, kOptional},
}};
constexpr int kRecords = 10000;

// Builds the tree from the leaves up, because a record is moved into its parent and cannot be
// filled through the old pointer afterwards.
RecordPtr MakeReply() {
    auto page = std::make_unique<Record>(kPagina);
    std::vector<RecordPtr> items;
    for (int i = 0; i < kRecords; ++i) {
        auto c = std::make_unique<Record>(kCarga);
        c->Set("Ativa", i % 2 == 0);
        c->Set("Codigo", int32_t(i));
        c->Set("DataCriacao", std::make_unique<DateTime>(*DateTime::Parse("2024-05-06T07:08:09.123-03:00")));
        c->Set("Numero", "CG-" + std::to_string(i));
        // The cast has to come before the product: from i = 2148 on it passes the 32-bit limit,
        // and the last load gives 9999 * 1000003 = 9999029997.
        c->Set("Protocolo", int64_t(i) * 1000003);
        c->Set("Situacao", int32_t(i % 3));
        c->Set("Valor", std::make_unique<Decimal>(*Decimal::Parse(std::to_string(i) + ".25")));
        items.push_back(std::move(c));
    }
    page->Set("Itens", std::move(items));
    page->Set("NumeroTotalDeRegistro", int32_t(kRecords));
    auto r = std::make_unique<Record>(kRetorno);
    r->Set("Objeto", std::move(page));
    r->Set("Status", true);
    return r;
}

// Built on the first call and then shared by the benchmarks and the closing report, so the reader
// parses exactly what the engine writes for this record.
const Record& Reply() { static RecordPtr r = MakeReply(); return *r; }
const std::string& ReplyXml() { static std::string x = BuildResponse(Reply()); return x; }

void BM_EngineWrite(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BuildResponse(Reply()));
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_EngineRead(benchmark::State& state) {
    for (auto _ : state) {
        SoapError err;
        // The size limit is set here to 64 << 20 = 67108864 bytes instead of leaving the option at
        // its default; a larger kRecords has to keep the reply below it.
        RecordPtr r = ParseResponse(ReplyXml(), kRetorno, {.maxBytes = 64 << 20}, err);
        // A run marked with an error is left out by Ratios::ReportRuns, so a failed read gives no
        // ratio.
        if (!r) state.SkipWithError(err.text.c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// The same document, written element by element with no records behind it.
void BM_QtWrite(benchmark::State& state) {
    // Converted before the loop, so the floor does not pay for turning these names into QString in
    // each iteration.
    const QString ns = QString::fromStdString(kNs), ws = QString::fromStdString(kWs);
    const char* sit[] = {"Todas", "EmTransporte", "Finalizada"};
    for (auto _ : state) {
        QByteArray out;
        QXmlStreamWriter w(&out);
        w.writeStartDocument();
        // No element is open yet, so the writer keeps these declarations for the next start tag,
        // Envelope.
        w.writeNamespace(QLatin1String(kEnvelopeNs), "s");
        w.writeNamespace(QLatin1String(kXsiNs), "i");
        w.writeStartElement(QLatin1String(kEnvelopeNs), "Envelope");
        w.writeStartElement(QLatin1String(kEnvelopeNs), "Body");
        w.writeDefaultNamespace(ws);
        w.writeStartElement(ws, "RetornoOfPaginacaoOfCarga");
        w.writeStartElement(ws, "Objeto");
        w.writeStartElement(ws, "Itens");
        // The Itens tag is still open, so the prefix is declared once on it. Without this the
        // writer would invent a prefix and declare it again on each of the 10,000 loads.
        w.writeNamespace(ns, "a");
        for (int i = 0; i < kRecords; ++i) {
            w.writeStartElement(ns, "Carga");
            w.writeTextElement(ns, "Ativa", i % 2 == 0 ? "true" : "false");
            w.writeTextElement(ns, "Codigo", QString::number(i));
            w.writeTextElement(ns, "DataCriacao", "2024-05-06T07:08:09.123-03:00");
            w.writeTextElement(ns, "Numero", "CG-" + QString::number(i));
            w.writeTextElement(ns, "Protocolo", QString::number(qint64(i) * 1000003));
            w.writeTextElement(ns, "Situacao", sit[i % 3]);
            w.writeTextElement(ns, "Valor", QString::number(i) + ".25");
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeTextElement(ws, "NumeroTotalDeRegistro", QString::number(kRecords));
        w.writeEndElement();
        w.writeTextElement(ws, "Status", "true");
        // Also closes what is still open: the reply element, Body and Envelope.
        w.writeEndDocument();
        // The copy makes the floor end in a std::string, the form in which ReplyXml keeps the
        // engine's output.
        benchmark::DoNotOptimize(std::string(out.constData(), size_t(out.size())));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Every token read and every leaf's text taken, with nothing built from it.
void BM_QtRead(benchmark::State& state) {
    for (auto _ : state) {
        // fromRawData copies nothing, so the text must outlive the reader; the static string in
        // ReplyXml does.
        QXmlStreamReader r(QByteArray::fromRawData(ReplyXml().data(), qsizetype(ReplyXml().size())));
        size_t total = 0;
        while (!r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::Characters) total += r.text().toString().toStdString().size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK(BM_EngineWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtRead)->Unit(benchmark::kMillisecond);

// Prints the table as usual, then the ratios engine / Qt from the real time per iteration:
// of the run itself, or, with --benchmark_repetitions, of the median repetition (the mean,
// deviation and variation rows are no times to divide).
class Ratios : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // The adjusted time is in the benchmark's own unit, so it is divided back to seconds:
            // 42 ms becomes 42 / 1000 = 0.042. Benchmarks with different units can then be
            // compared.
            const double segundos = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const std::string nome = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") medianas_[nome] = segundos;
            } else {
                // With repetitions this holds the last one, which Tempo uses only if no median is
                // known for the name.
                unicas_[nome] = segundos;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // Builds the reply here if a filter left out the benchmarks that need it.
        std::printf("records: %d, reply %zu bytes\n", kRecords, ReplyXml().size());
        Razao("write", "BM_EngineWrite", "BM_QtWrite");
        Razao("read ", "BM_EngineRead", "BM_QtRead");
    }

private:
    // Returns 0 for a benchmark that did not run or failed, which Razao takes as no time.
    double Tempo(const std::string& nome) const {
        if (auto m = medianas_.find(nome); m != medianas_.end()) return m->second;
        auto u = unicas_.find(nome);
        return u == unicas_.end() ? 0 : u->second;
    }
    void Razao(const char* o, const char* motor, const char* qt) const {
        const double a = Tempo(motor), b = Tempo(qt);
        // Both times are needed, so a filter that leaves out one side prints no ratio instead of
        // dividing by zero. For example, 0.030 s against 0.020 s prints 1.50.
        if (a > 0 && b > 0) std::printf("%s ratio engine/Qt: %.2f%s\n", o, a / b, medianas_.empty() ? "" : " (medians)");
    }

    std::map<std::string, double> medianas_, unicas_;
};

} // namespace

int main(int argc, char** argv) {
    // Takes the benchmark flags out of argv, so it has to come before the run.
    benchmark::Initialize(&argc, argv);
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
