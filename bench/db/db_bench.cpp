// Opens "select * from T order by ID" over a 1,000,000-row table and reads the
// first 100 rows, once through TQuery and once through raw sqlite3 (the
// statement kept prepared, stepped and reset), then prints the ratio and checks that opening the same text
// again translates nothing new. The summary's ratios are worked out from the
// times in the table above it (real time per iteration, the mean when runs are
// repeated), so the two always tell the same story.
//
// The table is built once in $QK_DB_BENCH_FILE (default: the temp folder's
// quirmak_db_bench.db) and reused by later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_connection.h"

using namespace qk;
using namespace qk::db;

namespace {

constexpr int kRows = 1000000;
constexpr int kRead = 100;
const char* const kSql = "select * from T order by ID";

std::string BenchFile()
{
    if (const char* p = std::getenv("QK_DB_BENCH_FILE"))
        return p;
    return (std::filesystem::temp_directory_path() / "quirmak_db_bench.db").string();
}

struct Env {
    std::unique_ptr<SqliteConnection> conn;
    TSession session;
    std::unique_ptr<TDatabase> db;

    Env()
    {
        conn = SqliteConnection::Open(BenchFile());
        sqlite3_stmt* st = nullptr;
        int64_t have = 0;
        if (sqlite3_prepare_v2(conn->Handle(), "SELECT count(*) FROM T", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            have = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        if (have != kRows) {
            std::fprintf(stderr, "building %d rows in %s ...\n", kRows, BenchFile().c_str());
            conn->ExecNative("DROP TABLE IF EXISTS T");
            conn->ExecNative(
                "CREATE TABLE T (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60), VALOR NUMBER(12,2), DATA DATE)");
            conn->ExecNative(
                "WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C WHERE X < 1000000)"
                " INSERT INTO T SELECT X, 'MATERIAL ' || X, X * 0.25, 45292 + (X % 366) FROM C");
        }
        db = std::make_unique<TDatabase>(&session);
        db->SetDatabaseName("Data_Base");
        db->SetHandle(conn.get());
    }
};

Env& E()
{
    static Env env;
    return env;
}

// Reads the first rows through the dataset layer; returns a checksum.
double ThroughDataSet(TQuery& q)
{
    q.Open();
    double sum = 0;
    size_t text = 0;
    const int n = q.FieldCount();
    for (int r = 0; r < kRead && !q.Eof(); ++r) {
        sum += q.Fields(0).AsFloat();
        text += q.Fields(1).AsString().size();
        sum += q.Fields(2).AsFloat();
        sum += q.Fields(3).AsDateTime();
        (void)n;
        q.Next();
    }
    q.Close();
    return sum + double(text);
}

// --- The reference: raw sqlite3 ---------------------------------------------
// The same statement kept prepared between readings, as the dataset layer keeps
// its statements (reset, not prepared again), reading the same four values of
// each row as the dataset side does.
class RawSqliteReference {
public:
    explicit RawSqliteReference(sqlite3* h)
    {
        if (sqlite3_prepare_v2(h, "SELECT * FROM T ORDER BY ID", -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(h));
            std::exit(1);
        }
    }
    ~RawSqliteReference() { sqlite3_finalize(st_); }
    RawSqliteReference(const RawSqliteReference&) = delete;
    RawSqliteReference& operator=(const RawSqliteReference&) = delete;

    // Reads the first rows; returns the same checksum as ThroughDataSet.
    double First100()
    {
        double sum = 0;
        size_t text = 0;
        for (int r = 0; r < kRead && sqlite3_step(st_) == SQLITE_ROW; ++r) {
            sum += sqlite3_column_double(st_, 0);
            text += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st_, 1))).size();
            sum += sqlite3_column_double(st_, 2);
            sum += sqlite3_column_double(st_, 3);
        }
        sqlite3_reset(st_);
        return sum + double(text);
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

std::unique_ptr<TQuery> NewQuery()
{
    auto q = std::make_unique<TQuery>();
    q->Session = &E().session;
    q->DatabaseName = "Data_Base";
    q->SQL().Add(kSql);
    return q;
}

void BM_DataSetFirst100(benchmark::State& state)
{
    auto q = NewQuery();
    for (auto _ : state)
        benchmark::DoNotOptimize(ThroughDataSet(*q));
}
BENCHMARK(BM_DataSetFirst100);

// The driver's cursor alone, without the dataset layer (to tell the layers' costs apart).
double ThroughCursor(Connection& c)
{
    auto cur = c.Query(kSql, {});
    double sum = 0;
    size_t text = 0;
    for (int r = 0; r < kRead && cur->Next(); ++r) {
        sum += cur->Value(0).AsFloat();
        text += cur->Value(1).AsString().size();
        sum += cur->Value(2).AsFloat();
        sum += cur->Value(3).AsFloat();
    }
    return sum + double(text);
}

void BM_DriverCursorFirst100(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ThroughCursor(*E().conn));
}
BENCHMARK(BM_DriverCursorFirst100);

void BM_RawSqliteFirst100(benchmark::State& state)
{
    RawSqliteReference reference(E().conn->Handle());
    for (auto _ : state)
        benchmark::DoNotOptimize(reference.First100());
}
BENCHMARK(BM_RawSqliteFirst100);

// Prints the table as usual and keeps each benchmark's real time per iteration in
// microseconds, as the table shows it: the mean of repeated runs when there are repetitions.
class TableReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own reporter does by default.
    TableReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && means_.count(name))
                continue;   // repetitions: the mean stands for them
            if (mean)
                means_[name] = true;
            else if (run.run_type != Run::RT_Iteration)
                continue;
            const double unit = run.time_unit == benchmark::kNanosecond    ? 1e-3
                                : run.time_unit == benchmark::kMicrosecond ? 1.0
                                : run.time_unit == benchmark::kMillisecond ? 1e3
                                                                           : 1e6;
            micros_[name] = run.GetAdjustedRealTime() * unit;
        }
    }

    // Microseconds per iteration of a benchmark in the table, 0 when it did not run.
    double Micros(const std::string& name) const
    {
        auto it = micros_.find(name);
        return it == micros_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> micros_;
    std::map<std::string, bool> means_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    E();
    TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);

    auto q = NewQuery();
    RawSqliteReference reference(E().conn->Handle());
    const double a = ThroughDataSet(*q), b = reference.First100();
    if (a != b) {
        std::fprintf(stderr, "checksums differ: %.2f vs %.2f\n", a, b);
        return 1;
    }
    const uint64_t before = E().conn->TranslationCount();
    ThroughDataSet(*q);
    auto q2 = NewQuery();   // another query with the same text
    ThroughDataSet(*q2);
    const uint64_t after = E().conn->TranslationCount();

    const double ds = table.Micros("BM_DataSetFirst100"), raw = table.Micros("BM_RawSqliteFirst100"),
                 cur = table.Micros("BM_DriverCursorFirst100");
    if (ds > 0 && raw > 0) {
        std::printf("dataset %.1f us, raw sqlite3 %.1f us, ratio %.2f (goal <= 1.1)\n", ds, raw, ds / raw);
        if (cur > 0)
            std::printf("of which the driver's cursor alone %.1f us (%.2f of raw); the dataset layer adds %.2f over "
                        "the cursor\n",
                        cur, cur / raw, ds / cur);
    }
    std::printf("translations before the second open %llu, after %llu: %s\n", (unsigned long long)before,
                (unsigned long long)after, before == after ? "no new translation" : "TRANSLATED AGAIN");
    benchmark::Shutdown();
    return before == after ? 0 : 1;
}
