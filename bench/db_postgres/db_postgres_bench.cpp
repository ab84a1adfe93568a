// The server driver against the server that QUIRMAK_TEST_PG names: a prepared
// INSERT run again inside a transaction, a one-row query outside any (with
// the implicit transaction that its cursor opens and ends), a 10,000-row
// cursor read in batches of 500, and the one-row query through libpq alone
// for comparison. "trips" is the number of round trips to the server per
// iteration. Works in a schema of its own, dropped at the end.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/db/postgres/postgres_connection.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::postgres;

namespace {

std::string Server() {
    const char* v = std::getenv("QUIRMAK_TEST_PG");
    return v ? v : "";
}

const std::string& Schema() {
    static const std::string s = "qk_bench_" + std::to_string(::getpid());
    return s;
}

std::unique_ptr<PostgresConnection> Open() {
    auto c = PostgresConnection::Open(Server());
    c->ExecNative("SET search_path = " + Schema() + ", pg_catalog, public");
    return c;
}

void Insert(benchmark::State& state) {
    auto c = Open();
    c->StartTransaction();
    const uint64_t trips = c->RoundTrips();
    int64_t i = 0;
    for (auto _ : state) c->Execute("INSERT INTO b (x, nome) VALUES (:x, :nome)", {{"x", Variant(++i)}, {"nome", Variant("MATERIAL")}});
    state.counters["trips"] = double(c->RoundTrips() - trips) / double(state.iterations());
    c->Rollback();
}
BENCHMARK(Insert);

void OneRowQuery(benchmark::State& state) {
    auto c = Open();
    const uint64_t trips = c->RoundTrips();
    int64_t i = 0;
    for (auto _ : state) {
        auto cur = c->Query("SELECT x, nome FROM t WHERE x = :x", {{"x", Variant(++i % 10000 + 1)}});
        while (cur->Next()) benchmark::DoNotOptimize(cur->Value(1));
    }
    state.counters["trips"] = double(c->RoundTrips() - trips) / double(state.iterations());
}
BENCHMARK(OneRowQuery);

void OneRowQueryLibpq(benchmark::State& state) {
    PGconn* c = PQconnectdb(Server().c_str());
    PQclear(PQexec(c, ("SET search_path = " + Schema()).c_str()));
    PQclear(PQprepare(c, "q", "SELECT x, nome FROM t WHERE x = $1", 1, nullptr));
    int64_t i = 0;
    for (auto _ : state) {
        const std::string v = std::to_string(++i % 10000 + 1);
        const char* values[] = {v.c_str()};
        PGresult* r = PQexecPrepared(c, "q", 1, values, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(PQgetvalue(r, 0, 1));
        PQclear(r);
    }
    state.counters["trips"] = 1;
    PQfinish(c);
}
BENCHMARK(OneRowQueryLibpq);

void TenThousandRows(benchmark::State& state) {
    auto c = Open();
    const uint64_t trips = c->RoundTrips();
    for (auto _ : state) {
        auto cur = c->Query("SELECT x, nome FROM t ORDER BY x", {});
        int64_t n = 0;
        while (cur->Next()) ++n;
        if (n != 10000) state.SkipWithError("rows missing");
    }
    state.counters["trips"] = double(c->RoundTrips() - trips) / double(state.iterations());
}
BENCHMARK(TenThousandRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (Server().empty()) {
        std::printf("QUIRMAK_TEST_PG is not set: no server to measure against.\n");
        return 0;
    }
    {
        auto c = PostgresConnection::Open(Server());
        c->ExecNative("CREATE SCHEMA " + Schema() + "; CREATE TABLE " + Schema() +
                      ".t (x integer PRIMARY KEY, nome text); INSERT INTO " + Schema() +
                      ".t SELECT g, 'MATERIAL ' || g FROM generate_series(1, 10000) g; CREATE TABLE " + Schema() +
                      ".b (x integer, nome text)");
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto c = PostgresConnection::Open(Server());
    c->ExecNative("DROP SCHEMA " + Schema() + " CASCADE");
    return 0;
}
