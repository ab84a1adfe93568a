// Pages on the server, through the dataset layer and through libpq alone:
//  - the dataset's 100-row page of "select * from T order by ID" over a table
//    of 1,000,000 rows, against libpq running the same statement, kept
//    prepared, and reading the same four values of the same 100 rows;
//  - the supplies list's first and tenth page (as bench/catalogue opens them)
//    over 100,000 materials, against libpq running the same translated
//    statement, kept prepared, and reading the grid's fourteen columns of the
//    page's rows.
// Then it prints each figure with its reference and their ratio, from the
// medians when runs are repeated.
//
// A statement whose rows are read a page at a time runs on the server as a
// cursor (the driver declares one and fetches in batches), and a cursor cannot
// be a plain prepared SELECT: so the libpq reference for the 1,000,000-row page
// prepares the cursor's declaration once and, per page, runs it and fetches the
// 100 rows in one round trip (pipeline: BEGIN, the declaration, FETCH, COMMIT),
// the least libpq needs to read a page of an unbounded statement. The list
// statement is bounded (its ROWNUM limit), but read as a cursor too (see
// ListaLibpq).
//
// The server: QUIRMAK_TEST_PG (with PGPASSFILE), as the tests take it; the
// script page_bench.sh beside this file starts a throwaway cluster when it is
// not set. The data live in the database quirmak_bench_pagina, made from the
// template quirmak_template (scripts/pg-test-cluster.sh templates) on the first
// run and kept for the next ones.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/pagina_lista.h"
#include "bench/common/pagina_t.h"
#include "bench/common/table_reporter.h"
#include "catalogue/material_sql.h"
#include "catalogue/u_suprimentos.h"
#include "embedded_db/materiais_demo.h"
#include "embedded_db/talvo_database.h"
#include "platform/db/database.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/postgres/server_address.h"
#include "platform/db/query.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::postgres;

namespace {

constexpr int kRows = 1000000;
constexpr int kRead = qk::bench::kLinhasDaPagina;   // the rows of a page
constexpr int kMateriais = 100000;
const char* const kSql = "select * from T order by ID";
const char* const kBanco = "quirmak_bench_pagina";
const auto& kColunas = qk::bench::kColunasDaGrade;

std::string Servidor() {
    const char* v = std::getenv("QUIRMAK_TEST_PG");
    return v ? v : "";
}

// The server's address with another database.
std::string ComBanco(const std::string& endereco, const std::string& banco) {
    char* erro = nullptr;
    PQconninfoOption* opts = PQconninfoParse(endereco.c_str(), &erro);
    if (!opts) {
        std::fprintf(stderr, "QUIRMAK_TEST_PG: %s\n", erro ? erro : "?");
        std::exit(1);
    }
    std::string out;
    for (PQconninfoOption* o = opts; o->keyword; ++o)
        if (std::string(o->keyword) != "dbname" && o->val && *o->val)
            out += std::string(o->keyword) + "=" + QuotedValue(o->val) + " ";
    PQconninfoFree(opts);
    return out + "dbname=" + QuotedValue(banco);
}

struct Conexao {
    PGconn* c = nullptr;
    explicit Conexao(const std::string& endereco) : c(PQconnectdb(endereco.c_str())) {
        if (PQstatus(c) != CONNECTION_OK) {
            std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(c));
            std::exit(1);
        }
    }
    ~Conexao() { PQfinish(c); }
    std::string Valor(const std::string& sql) {
        PGresult* r = PQexec(c, sql.c_str());
        std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), PQresultErrorMessage(r));
            std::exit(1);
        }
        PQclear(r);
        return v;
    }
};

// --- values as the dataset reads them -----------------------------------------

// Days since 1899-12-30 of "YYYY-MM-DD[ HH:MM:SS]", as the driver reads a timestamp.
double Dias(const char* t) {
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    std::sscanf(t, "%d-%d-%d %d:%d:%d", &y, &m, &d, &hh, &mm, &ss);
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long dias = long(era) * 146097 + long(doe) - 719468 + 25569;   // 1970-01-01 is day 25569
    return double(dias) + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

bool Numero(Oid t) { return t == 20 || t == 21 || t == 23 || t == 700 || t == 701 || t == 1700; }
bool Data(Oid t) { return t == 1082 || t == 1114 || t == 1184; }

// One value of a result as the checksums count it: text by its length,
// numbers and dates by their value.
double Conta(const PGresult* r, int linha, int coluna) {
    if (PQgetisnull(r, linha, coluna)) return 0;
    const Oid t = PQftype(r, coluna);
    const char* v = PQgetvalue(r, linha, coluna);
    if (Numero(t)) return std::strtod(v, nullptr);
    if (Data(t)) return Dias(v);
    return double(PQgetlength(r, linha, coluna));
}

// --- the data -----------------------------------------------------------------

struct Env {
    std::string endereco;
    std::unique_ptr<Connection> conn;
    TSession session;
    std::unique_ptr<TDatabase> db;
    std::string lista;                        // the list statement as the server runs it
    std::vector<std::string> listaParametros; // the names of its $1…$n

    Env() {
        {
            Conexao admin(Servidor());
            if (admin.Valor(std::string("SELECT count(*) FROM pg_database WHERE datname = '") + kBanco + "'") == "0") {
                std::fprintf(stderr, "creating %s from quirmak_template ...\n", kBanco);
                admin.Valor(std::string("CREATE DATABASE ") + kBanco + " TEMPLATE quirmak_template");
            }
        }
        endereco = ComBanco(Servidor(), kBanco);
        {
            Conexao c(endereco);
            if (c.Valor("SELECT count(*) FROM pg_tables WHERE schemaname = 'public' AND tablename = 't'") == "0" ||
                c.Valor("SELECT count(*) FROM public.t") != std::to_string(kRows)) {
                std::fprintf(stderr, "building %d rows ...\n", kRows);
                c.Valor("DROP TABLE IF EXISTS public.t");
                c.Valor("CREATE TABLE public.t (id numeric(10) PRIMARY KEY, nome text, valor numeric(12,2), "
                        "data timestamp(0))");
                c.Valor("COMMENT ON COLUMN public.t.id IS 'NUMBER(10)'; COMMENT ON COLUMN public.t.nome IS "
                        "'VARCHAR2(60)'; COMMENT ON COLUMN public.t.valor IS 'NUMBER(12,2)'; COMMENT ON COLUMN "
                        "public.t.data IS 'DATE'");
                c.Valor("INSERT INTO public.t SELECT x, 'MATERIAL ' || x, x * 0.25, "
                        "timestamp '1899-12-30' + (45292 + x % 366) * interval '1 day' "
                        "FROM generate_series(1, 1000000) x");
                c.Valor("ANALYZE public.t");
            }
        }
        conn = embedded_db::OpenTalvoConnection(endereco);
        if (std::stoll(Valor("select count(*) from talvo_mat.material")) < kMateriais) {
            std::fprintf(stderr, "building %d demo materials ...\n", kMateriais);
            embedded_db::InsereMateriaisDemo(*conn, kMateriais);
        }
        {
            // The list reads the groups of USER. Where the server's USER is the
            // login role rather than the session's user, the login role gets the
            // demo user's groups, so that both sides read the same rows either way.
            Conexao c(endereco);
            c.Valor("INSERT INTO talvo_mat.grupo_usuario SELECT g.codigo_familia, g.codigo_grupo, upper(session_user), "
                    "g.manutencao, g.solicita_compra FROM talvo_mat.grupo_usuario g WHERE g.usuario = 'DEMO' "
                    "AND NOT EXISTS (SELECT 1 FROM talvo_mat.grupo_usuario o WHERE o.codigo_familia = g.codigo_familia "
                    "AND o.codigo_grupo = g.codigo_grupo AND o.usuario = upper(session_user))");
        }
        conn->Session().user = embedded_db::kDemoUser;
        auto* pg = dynamic_cast<PostgresConnection*>(conn.get());
        if (!pg) {
            std::fprintf(stderr, "not a server connection\n");
            std::exit(1);
        }
        auto t = pg->Translate(catalogue::ComPaginacao(catalogue::kSqlMaterial));
        lista = t->statements.at(0);
        listaParametros = t->paramNames.at(0);
        db = std::make_unique<TDatabase>(&session);
        db->SetDatabaseName("Data_Base");
        db->SetHandle(conn.get());
    }
    std::string Valor(const std::string& sql) {
        auto cur = conn->Query(sql, {});
        return cur->Next() ? cur->Value(0).AsString() : "";
    }
};

Env& E() {
    static Env env;
    return env;
}

// --- the dataset layer --------------------------------------------------------

std::unique_ptr<TQuery> NovaQuery(const std::string& sql) {
    auto q = std::make_unique<TQuery>();
    q->Session = &E().session;
    q->DatabaseName = "Data_Base";
    q->SQL().SetText(sql);
    return q;
}

// --- the references: libpq ----------------------------------------------------

// kSql as the server runs it, declared as a cursor by a statement kept prepared;
// each page in one round trip.
class PaginaLibpq {
public:
    PaginaLibpq() : c_(E().endereco) {
        auto* pg = dynamic_cast<PostgresConnection*>(E().conn.get());
        declaracao_ = "DECLARE pagina NO SCROLL CURSOR FOR " + pg->Translate(kSql)->statements.at(0);
        PGresult* r = PQprepare(c_.c, "pagina", declaracao_.c_str(), 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "prepare: %s\n", PQresultErrorMessage(r));
            std::exit(1);
        }
        PQclear(r);
    }
    // The page as above. The other forms tell apart where the driver's time goes
    // (the rows below the table): `lote` rows fetched instead of the page's 100
    // (the driver fetches a batch), the declaration sent as text and planned
    // each time (`preparado` false), the COMMIT in a round trip of its own (the
    // driver ends the cursor's transaction when the dataset closes).
    double Le(bool preparado = true, int lote = kRead, bool commitAParte = false) {
        PGconn* c = c_.c;
        PQenterPipelineMode(c);
        PQsendQueryParams(c, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (preparado) PQsendQueryPrepared(c, "pagina", 0, nullptr, nullptr, nullptr, 0);
        else PQsendQueryParams(c, declaracao_.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        const std::string fetch = "FETCH FORWARD " + std::to_string(lote) + " FROM pagina";
        PQsendQueryParams(c, fetch.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (commitAParte) PQsendQueryParams(c, "CLOSE pagina", 0, nullptr, nullptr, nullptr, nullptr, 0);
        else PQsendQueryParams(c, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(c);
        double sum = 0;
        size_t text = 0;
        for (int comando = 0; comando < 4; ++comando)
            while (PGresult* r = PQgetResult(c)) {
                if (PQresultStatus(r) == PGRES_FATAL_ERROR) std::fprintf(stderr, "%s", PQresultErrorMessage(r));
                if (comando == 2)
                    for (int i = 0; i < PQntuples(r) && i < kRead; ++i) {
                        sum += std::strtod(PQgetvalue(r, i, 0), nullptr);
                        text += size_t(PQgetlength(r, i, 1));
                        sum += std::strtod(PQgetvalue(r, i, 2), nullptr);
                        sum += Dias(PQgetvalue(r, i, 3));
                    }
                PQclear(r);
            }
        PQclear(PQgetResult(c));   // the pipeline's sync
        PQexitPipelineMode(c);
        if (commitAParte) PQclear(PQexec(c, "COMMIT"));
        return sum + double(text);
    }

private:
    Conexao c_;
    std::string declaracao_;
};

// The list statement as the server runs it, bound as the driver binds it (the
// page number a number, the texts of unknown type). The driver runs a statement
// whose rows a dataset reads as a cursor, which the server plans to give its
// first rows soon; run plainly, the same statement gets a plan that joins
// everything first (some 40 times slower here). So the reference declares the
// cursor too, by a statement kept prepared, and reads all its rows in one round
// trip (BEGIN, the declaration, FETCH ALL, COMMIT).
class ListaLibpq {
public:
    ListaLibpq() : c_(E().endereco) {
        c_.Valor(std::string("SET \"talvo.user\" = '") + embedded_db::kDemoUser + "'");   // the session's user, as the driver sets it
        // The driver sends the declaration with its values, so the server plans
        // it for them each time; kept prepared, the reference saves the parsing
        // but is planned for its values too (a generic plan may read the rows of
        // the unordered list in another order), so both read the same rows.
        c_.Valor("SET plan_cache_mode = force_custom_plan");
        std::vector<Oid> tipos;
        for (const auto& n : E().listaParametros) tipos.push_back(n == "PAGINA_INDEX" ? 1700 : 0);
        PGresult* r = PQprepare(c_.c, "lista", ("DECLARE lista NO SCROLL CURSOR FOR " + E().lista).c_str(),
                                int(tipos.size()), tipos.data());
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "prepare: %s\n", PQresultErrorMessage(r));
            std::exit(1);
        }
        PQclear(r);
    }
    double Le(int pagina) {
        PGconn* c = c_.c;
        const std::string p = std::to_string(pagina);
        std::vector<const char*> valores;
        for (const auto& n : E().listaParametros)
            valores.push_back(n == "PAGINA_INDEX" ? p.c_str() : n == "TIPO_MATERIAL" ? "M" : n == "SITUACAO" ? "T" : nullptr);
        PQenterPipelineMode(c);
        PQsendQueryParams(c, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendQueryPrepared(c, "lista", int(valores.size()), valores.data(), nullptr, nullptr, 0);
        PQsendQueryParams(c, "FETCH ALL FROM lista", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendQueryParams(c, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(c);
        double soma = 0;
        const int primeira = (pagina - 1) * catalogue::kLinhasPorPagina;
        for (int comando = 0; comando < 4; ++comando)
            while (PGresult* r = PQgetResult(c)) {
                if (PQresultStatus(r) == PGRES_FATAL_ERROR) std::fprintf(stderr, "%s", PQresultErrorMessage(r));
                if (comando == 2) {
                    if (colunas_.empty())
                        for (const char* nome : kColunas)
                            for (int i = 0; i < PQnfields(r); ++i) {
                                std::string f = PQfname(r, i);
                                std::transform(f.begin(), f.end(), f.begin(),
                                               [](unsigned char ch) { return char(std::toupper(ch)); });
                                if (f == nome) {
                                    colunas_.push_back(i);
                                    break;
                                }
                            }
                    for (int i = primeira; i < PQntuples(r) && i < primeira + catalogue::kLinhasPorPagina; ++i)
                        for (int k : colunas_) soma += Conta(r, i, k);
                }
                PQclear(r);
            }
        PQclear(PQgetResult(c));   // the pipeline's sync
        PQexitPipelineMode(c);
        return soma;
    }

private:
    Conexao c_;
    std::vector<int> colunas_;
};

PaginaLibpq& ReferenciaPagina() {
    static PaginaLibpq r;
    return r;
}
ListaLibpq& ReferenciaLista() {
    static ListaLibpq r;
    return r;
}

// --- the benchmarks -----------------------------------------------------------

void BM_ServerDataSetPage(benchmark::State& state) {
    auto q = NovaQuery(kSql);
    for (auto _ : state) benchmark::DoNotOptimize(qk::bench::PaginaDeTPeloDataSet(*q));
}
BENCHMARK(BM_ServerDataSetPage)->Unit(benchmark::kMicrosecond);

void BM_LibpqPage(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReferenciaPagina().Le());
}
BENCHMARK(BM_LibpqPage)->Unit(benchmark::kMicrosecond);

// Where the dataset's time on the server goes (rows shown under the table): the
// reference reading the driver's first batch rather than the page's rows, then
// with the declaration sent as text (as the driver sends a user's text), or with
// the cursor's COMMIT in a round trip of its own (as the driver ends the
// implicit transaction when the dataset closes a cursor it did not read to the end).
void BM_ServerCursorPage(benchmark::State& state) {   // the driver's cursor alone, no dataset
    for (auto _ : state) benchmark::DoNotOptimize(qk::bench::PaginaDeTPeloCursor(*E().conn, kSql));
}
BENCHMARK(BM_ServerCursorPage)->Unit(benchmark::kMicrosecond);

void BM_LibpqPageBatch(benchmark::State& state) {   // the driver's first batch
    for (auto _ : state) benchmark::DoNotOptimize(ReferenciaPagina().Le(true, PostgresOptions{}.firstFetchRows));
}
BENCHMARK(BM_LibpqPageBatch)->Unit(benchmark::kMicrosecond);

void BM_LibpqPageBatchText(benchmark::State& state) {   // ... and the declaration sent as text
    for (auto _ : state) benchmark::DoNotOptimize(ReferenciaPagina().Le(false, PostgresOptions{}.firstFetchRows));
}
BENCHMARK(BM_LibpqPageBatchText)->Unit(benchmark::kMicrosecond);

void BM_LibpqPageAsTheDriver(benchmark::State& state) {   // the first batch, the COMMIT in a round trip of its own
    for (auto _ : state) benchmark::DoNotOptimize(ReferenciaPagina().Le(true, PostgresOptions{}.firstFetchRows, true));
}
BENCHMARK(BM_LibpqPageAsTheDriver)->Unit(benchmark::kMicrosecond);

void BM_ServerListaPagina1(benchmark::State& state) {
    auto q = NovaQuery(catalogue::ComPaginacao(catalogue::kSqlMaterial));
    for (auto _ : state) benchmark::DoNotOptimize(qk::bench::PaginaPeloDataSet(*q, 1));
}
BENCHMARK(BM_ServerListaPagina1)->Unit(benchmark::kMicrosecond);

void BM_LibpqPagina1(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReferenciaLista().Le(1));
}
BENCHMARK(BM_LibpqPagina1)->Unit(benchmark::kMicrosecond);

void BM_ServerListaPagina10(benchmark::State& state) {
    auto q = NovaQuery(catalogue::ComPaginacao(catalogue::kSqlMaterial));
    for (auto _ : state) benchmark::DoNotOptimize(qk::bench::PaginaPeloDataSet(*q, 10));
}
BENCHMARK(BM_ServerListaPagina10)->Unit(benchmark::kMicrosecond);

void BM_LibpqPagina10(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReferenciaLista().Le(10));
}
BENCHMARK(BM_LibpqPagina10)->Unit(benchmark::kMicrosecond);


} // namespace

int main(int argc, char** argv) {
    if (Servidor().empty()) {
        std::printf("QUIRMAK_TEST_PG is not set: no server to measure against (bench/db_postgres/page_bench.sh "
                    "starts one).\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    embedded_db::InstallConnectionFactory();
    E();
    int rc = 0;
    {
        auto q = NovaQuery(kSql);
        const double a = qk::bench::PaginaDeTPeloDataSet(*q), b = ReferenciaPagina().Le();
        if (a != b || a == 0) {
            std::fprintf(stderr, "page: checksums differ or nothing read: %.2f vs %.2f\n", a, b);
            rc = 1;
        }
        auto l = NovaQuery(catalogue::ComPaginacao(catalogue::kSqlMaterial));
        for (int pagina : {1, 10}) {
            const double x = qk::bench::PaginaPeloDataSet(*l, pagina), y = ReferenciaLista().Le(pagina);
            if (std::abs(x - y) > 1e-6 * std::max(1.0, std::abs(y)) || x == 0) {
                std::fprintf(stderr, "list page %d: checksums differ or nothing read: %.2f vs %.2f\n", pagina, x, y);
                rc = 1;
            }
        }
    }
    qk::bench::TableReporter tabela;
    benchmark::RunSpecifiedBenchmarks(&tabela);
    struct Linha {
        const char *o_que, *figura, *referencia, *meta;
        double limite;
    };
    const Linha linhas[] = {
        {"dataset 100-row page over 1 M rows, against libpq (same statement kept prepared, same values)",
         "BM_ServerDataSetPage", "BM_LibpqPage", "<= 1.2", 1.2},
        {"catalogue list page 1 (100 000 materials), against libpq reading the same columns", "BM_ServerListaPagina1",
         "BM_LibpqPagina1", "-", 0},
        {"catalogue list page 10, against libpq reading the same columns", "BM_ServerListaPagina10", "BM_LibpqPagina10",
         "-", 0},
    };
    const Linha partes[] = {
        {"  the driver's cursor alone (no dataset)", "BM_ServerCursorPage", "BM_LibpqPage", "info", 0},
        {"  libpq fetching the driver's first batch (128 rows)", "BM_LibpqPageBatch", "BM_LibpqPage", "info", 0},
        {"  ... with the declaration sent as text (parsed each time)", "BM_LibpqPageBatchText", "BM_LibpqPage", "info", 0},
        {"  ... prepared, with the COMMIT in a round trip of its own (as the driver does)", "BM_LibpqPageAsTheDriver",
         "BM_LibpqPage", "info", 0},
    };
    std::printf("\n%-96s %12s %12s %7s %7s\n", "on the server", "figure", "reference", "ratio", "goal");
    for (const Linha& l : linhas) {
        const double f = tabela.Micros(l.figura), r = tabela.Micros(l.referencia);
        if (f <= 0 || r <= 0) continue;
        std::printf("%-96s %9.1f us %9.1f us %7.2f %7s\n", l.o_que, f, r, f / r, l.meta);
        std::printf("RESULT %s %.6g ms\nRESULT %s %.6g ms\n", l.figura, f / 1e3, l.referencia, r / 1e3);
    }
    for (const Linha& l : partes) {
        const double f = tabela.Micros(l.figura), r = tabela.Micros(l.referencia);
        if (f <= 0 || r <= 0) continue;
        std::printf("%-96s %9.1f us %9.1f us %7.2f %7s\n", l.o_que, f, r, f / r, l.meta);
        std::printf("RESULT %s %.6g ms\n", l.figura, f / 1e3);
    }
    benchmark::Shutdown();
    return rc;
}
