// Opens the supplies list's statement (the stored list statement wrapped in
// its page limit, as the list opens it) over 100,000 demo materials as the
// demo user, and reads the first page (PAGINA_INDEX 1, rows 1-100) and the
// tenth page (PAGINA_INDEX 10, rows 901-1000, the rows the grid shows after
// nine page advances), reading the grid's fourteen columns of each row. The
// same translated text runs through raw sqlite3 for the ratio (kept prepared,
// as the layer keeps its statements: bind, step, reset): reading only those
// columns of the page, and reading every column of every row as the dataset
// keeps them. The summary's ratios come from the
// table above it.
//
// The database is built once in $QK_CATALOGUE_BENCH_FILE (default: the temp
// folder's quirmak_catalogue_bench.db) and reused by later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/common/pagina_lista.h"
#include "bench/common/table_reporter.h"
#include "catalogue/material_sql.h"
#include "catalogue/u_suprimentos.h"
#include "embedded_db/materiais_demo.h"
#include "embedded_db/talvo_database.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_connection.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::sqlite;

namespace {

constexpr int kMateriais = 100000;
// The grid's columns.
const auto& kColunas = qk::bench::kColunasDaGrade;

std::string Arquivo() {
    if (const char* p = std::getenv("QK_CATALOGUE_BENCH_FILE")) return p;
    return (std::filesystem::temp_directory_path() / "quirmak_catalogue_bench.db").string();
}

std::string Sql() { return catalogue::ComPaginacao(catalogue::kSqlMaterial); }

struct Env {
    std::unique_ptr<SqliteConnection> conn;
    TSession session;
    std::unique_ptr<TDatabase> db;
    std::string traduzido;

    Env() {
        const std::string arq = Arquivo();
        if (!std::filesystem::exists(arq)) {
            std::fprintf(stderr, "building %d demo materials in %s ...\n", kMateriais, arq.c_str());
            embedded_db::CreateDemoDatabase(arq);
            auto c = embedded_db::OpenTalvoDatabase(arq);
            embedded_db::InsereMateriaisDemo(*c, kMateriais);
        }
        conn = embedded_db::OpenTalvoDatabase(arq);
        conn->Session().user = embedded_db::kDemoUser;
        auto t = conn->Translate(Sql());
        traduzido = t->statements.at(0);
        db = std::make_unique<TDatabase>(&session);
        db->SetDatabaseName("Data_Base");
        db->SetHandle(conn.get());
    }
};

Env& E() {
    static Env env;
    return env;
}


// --- The references: raw sqlite3 --------------------------------------------
// The same translated text kept prepared between openings, as the dataset layer
// keeps its statements (bound, stepped and reset, not prepared again), with the
// grid's columns found once.
class ReferenciaSqlite {
public:
    ReferenciaSqlite(sqlite3* h, const std::string& sql) {
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(h));
            std::exit(1);
        }
        for (const char* c : kColunas)
            for (int i = 0; i < sqlite3_column_count(st_); ++i)
                if (sqlite3_stricmp(sqlite3_column_name(st_, i), c) == 0) {
                    colunas_.push_back(i);
                    break;
                }
    }
    ~ReferenciaSqlite() { sqlite3_finalize(st_); }
    ReferenciaSqlite(const ReferenciaSqlite&) = delete;
    ReferenciaSqlite& operator=(const ReferenciaSqlite&) = delete;

    // The rows of page `pagina`, reading the grid's fourteen columns; the same checksum as PeloDataSet.
    double ColunasDaGrade(int pagina) {
        Liga(pagina);
        double soma = 0;
        const int pular = (pagina - 1) * catalogue::kLinhasPorPagina;
        for (int r = 0; r < pular + catalogue::kLinhasPorPagina && sqlite3_step(st_) == SQLITE_ROW; ++r) {
            if (r < pular) continue;
            for (int c : colunas_) {
                switch (sqlite3_column_type(st_, c)) {
                case SQLITE_NULL: break;
                case SQLITE_TEXT:
                    soma += double(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st_, c))).size());
                    break;
                default: soma += sqlite3_column_double(st_, c);
                }
            }
        }
        sqlite3_reset(st_);
        return soma;
    }

    // Every column of every row up to the page's end, as the dataset keeps them (the
    // detail form edits the list's own query, so the list holds whole rows).
    double LinhasInteiras(int pagina) {
        Liga(pagina);
        const int n = sqlite3_column_count(st_);
        std::vector<std::string> textos(static_cast<size_t>(n));
        double soma = 0;
        while (sqlite3_step(st_) == SQLITE_ROW)
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st_, c)) {
                case SQLITE_NULL: break;
                case SQLITE_TEXT:
                    textos[size_t(c)].assign(reinterpret_cast<const char*>(sqlite3_column_text(st_, c)),
                                             size_t(sqlite3_column_bytes(st_, c)));
                    soma += double(textos[size_t(c)].size());
                    break;
                default: soma += sqlite3_column_double(st_, c);
                }
            }
        sqlite3_reset(st_);
        return soma;
    }

private:
    void Liga(int pagina) {
        sqlite3_clear_bindings(st_);
        for (int i = 1; i <= sqlite3_bind_parameter_count(st_); ++i) {
            std::string nome = sqlite3_bind_parameter_name(st_, i) ? sqlite3_bind_parameter_name(st_, i) + 1 : "";
            for (char& ch : nome) ch = char(std::toupper((unsigned char)ch));
            if (nome == "TIPO_MATERIAL") sqlite3_bind_text(st_, i, "M", 1, SQLITE_STATIC);
            else if (nome == "SITUACAO") sqlite3_bind_text(st_, i, "T", 1, SQLITE_STATIC);
            else if (nome == "PAGINA_INDEX") sqlite3_bind_int(st_, i, pagina);
        }
    }

    sqlite3_stmt* st_ = nullptr;
    std::vector<int> colunas_;
};

ReferenciaSqlite& Referencia() {
    static ReferenciaSqlite r(E().conn->Handle(), E().traduzido);
    return r;
}

std::unique_ptr<TQuery> NovaQuery() {
    auto q = std::make_unique<TQuery>();
    q->Session = &E().session;
    q->DatabaseName = "Data_Base";
    q->SQL().SetText(Sql());
    return q;
}

void BM_ListaPagina1(benchmark::State& state) {
    auto q = NovaQuery();
    for (auto _ : state) benchmark::DoNotOptimize(qk::bench::PaginaPeloDataSet(*q, 1));
}
BENCHMARK(BM_ListaPagina1)->Unit(benchmark::kMicrosecond);

void BM_SqlitePagina1(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Referencia().ColunasDaGrade(1));
}
BENCHMARK(BM_SqlitePagina1)->Unit(benchmark::kMicrosecond);

void BM_ListaPagina10(benchmark::State& state) {
    auto q = NovaQuery();
    for (auto _ : state) benchmark::DoNotOptimize(qk::bench::PaginaPeloDataSet(*q, 10));
}
BENCHMARK(BM_ListaPagina10)->Unit(benchmark::kMicrosecond);

void BM_SqlitePagina10(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Referencia().ColunasDaGrade(10));
}
BENCHMARK(BM_SqlitePagina10)->Unit(benchmark::kMicrosecond);

void BM_SqliteLinhasInteirasPagina10(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Referencia().LinhasInteiras(10));
}
BENCHMARK(BM_SqliteLinhasInteirasPagina10)->Unit(benchmark::kMicrosecond);


} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    E();
    for (int pagina : {1, 10}) {
        auto q = NovaQuery();
        const double a = qk::bench::PaginaPeloDataSet(*q, pagina), b = Referencia().ColunasDaGrade(pagina);
        if (a != b || a == 0) {
            std::fprintf(stderr, "page %d: checksums differ or nothing read: %.0f vs %.0f\n", pagina, a, b);
            return 1;
        }
    }
    qk::bench::TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
    int rc = 0;
    for (const char* p : {"1", "10"}) {
        const double ds = table.Micros(std::string("BM_ListaPagina") + p),
                     raw = table.Micros(std::string("BM_SqlitePagina") + p);
        if (ds > 0 && raw > 0) {
            std::printf("page %s: list statement through the dataset %.1f us, raw sqlite3 %.1f us, ratio %.2f "
                        "(goal <= 1.5)\n",
                        p, ds, raw, ds / raw);
            if (ds / raw > 1.5) rc = 1;
        }
    }
    const double ds = table.Micros("BM_ListaPagina10"), inteiras = table.Micros("BM_SqliteLinhasInteirasPagina10");
    if (ds > 0 && inteiras > 0)
        std::printf("page 10, raw sqlite3 reading every column of the 1000 rows as the dataset keeps them %.1f us: "
                    "ratio %.2f\n",
                    inteiras, ds / inteiras);
    benchmark::Shutdown();
    return rc;
}
