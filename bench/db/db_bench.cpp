// Opens "select * from T order by ID" over a 1,000,000-row table and reads the
// first 100 rows, once through TQuery and once through raw sqlite3 (the
// statement kept prepared, stepped and reset), then prints the ratio and checks that opening the same text
// again translates nothing new. The summary's ratios are worked out from the
// times in the table above it (real time per iteration, the median when runs are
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
#include "bench/common/pagina_t.h"
#include "bench/common/table_reporter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_connection.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::sqlite;

namespace {

constexpr int kRows = 1000000;
constexpr int kRead = qk::bench::kLinhasDaPagina;   // the rows of a page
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

    // Reads the first rows; returns the same checksum as qk::bench::PaginaDeTPeloDataSet.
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
        benchmark::DoNotOptimize(qk::bench::PaginaDeTPeloDataSet(*q));
}
BENCHMARK(BM_DataSetFirst100);

// The driver's cursor alone, without the dataset layer (to tell the layers' costs apart).
void BM_DriverCursorFirst100(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(qk::bench::PaginaDeTPeloCursor(*E().conn, kSql));
}
BENCHMARK(BM_DriverCursorFirst100);

void BM_RawSqliteFirst100(benchmark::State& state)
{
    RawSqliteReference reference(E().conn->Handle());
    for (auto _ : state)
        benchmark::DoNotOptimize(reference.First100());
}
BENCHMARK(BM_RawSqliteFirst100);


} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    E();
    qk::bench::TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);

    auto q = NewQuery();
    RawSqliteReference reference(E().conn->Handle());
    const double a = qk::bench::PaginaDeTPeloDataSet(*q), b = reference.First100();
    if (a != b) {
        std::fprintf(stderr, "checksums differ: %.2f vs %.2f\n", a, b);
        return 1;
    }
    const uint64_t before = E().conn->TranslationCount();
    qk::bench::PaginaDeTPeloDataSet(*q);
    auto q2 = NewQuery();   // another query with the same text
    qk::bench::PaginaDeTPeloDataSet(*q2);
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
