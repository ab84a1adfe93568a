// A material save (change, post, commit) on a demo database in the temp
// folder, with the product post to a loopback webhook service answering "OK"
// and without a post, then the post's cost as a ratio of the save alone. The
// ratio is worked out from the real times per iteration in the table above it.
//
// Each post makes its client and logs the call through the client's own
// connection (opened by the first post and kept for the session), as a save does.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "catalogue/webhooks_api_posts.h"
#include "embedded_db/talvo_database.h"
#include "platform/db/database.h"
#include "platform/http/testing/loopback_server.h"

using namespace qk;

namespace {

struct Env {
    std::filesystem::path dir;
    std::unique_ptr<db::sqlite::SqliteConnection> conn;
    std::unique_ptr<db::TDatabase> database;
    std::unique_ptr<http::testing::LoopbackServer> server;

    Env() {
        dir = std::filesystem::temp_directory_path() / ("quirmak_webhook_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string path = (dir / "demo.db").string();
        embedded_db::CreateDemoDatabase(path);
        embedded_db::InstallConnectionFactory();
        conn = embedded_db::OpenTalvoDatabase(path);
        database = std::make_unique<db::TDatabase>();
        database->SetDatabaseName("Data_Base");
        database->Params().Add("SERVER NAME=" + path);
        database->Params().Add("USER NAME=DEMO");
        database->Params().Add("DEFAULT COMPANY=1");
        database->SetHandle(conn.get());
        server = std::make_unique<http::testing::LoopbackServer>();
    }
    ~Env() {
        database.reset();
        conn.reset();
        server.reset();
        std::filesystem::remove_all(dir);
    }
    void Url(const char* url) {
        conn->Execute("update side.TALVO_MAT__INTEGRACAO_API set URL = :u", {{"u", url ? Variant(url) : Variant()}});
    }
    void Save(bool post, int i) {
        conn->StartTransaction();
        conn->Execute("update TALVO_MAT.MATERIAL set NOME = :n where CODIGO_MATERIAL = 1001",
                      {{"n", Variant("CAIXA " + std::to_string(i))}});
        if (post) {
            server->Script({.status = 200, .body = R"({"status":"OK","message":"recebido"})"});
            if (catalogue::TProdutos().Post_Produto("1001", "U", "N") != "OK") {
                conn->Rollback();
                throw std::runtime_error("post failed");
            }
        }
        conn->Commit();
    }
};

Env* env = nullptr;

void BM_SaveWithoutPost(benchmark::State& state) {
    env->Url(nullptr);
    int i = 0;
    for (auto _ : state) env->Save(false, ++i);
}

void BM_SaveWithPost(benchmark::State& state) {
    env->Url(env->server->Url().c_str());
    int i = 0;
    for (auto _ : state) env->Save(true, ++i);
    env->server->ClearReceived();
}

// Where a post's time goes: making the client (its connection kept for the
// session), one HTTP round trip of the same size, the same towards an address
// that refuses the connection, and the save with such a post (its database work).
void BM_ClientOnly(benchmark::State& state) {
    for (auto _ : state) {
        catalogue::TConexao conexao;
        benchmark::DoNotOptimize(&conexao);
    }
}

void BM_HttpOnly(benchmark::State& state) {
    const std::string body(230, 'x');
    http::HttpClient client;
    for (auto _ : state) {
        env->server->Script({.status = 200, .body = R"({"status":"OK","message":"recebido"})"});
        if (client.Send({.method = "POST", .url = env->server->Url("/produtos"), .body = body}).failure !=
            http::Failure::None)
            throw std::runtime_error("round trip failed");
    }
    env->server->ClearReceived();
}

// The save with a post whose service refuses the connection at once (nothing
// listens on the address): the post's own database work (the material read, the
// service looked up, the log row written and committed through the client's
// connection) without the HTTP exchange.
void BM_SaveWithRefusedPost(benchmark::State& state) {
    env->Url("http://127.0.0.1:9/produtos");   // the discard port: nothing listens there
    int i = 0;
    for (auto _ : state) {
        env->conn->StartTransaction();
        env->conn->Execute("update TALVO_MAT.MATERIAL set NOME = :n where CODIGO_MATERIAL = 1001",
                           {{"n", Variant("CAIXA " + std::to_string(++i))}});
        benchmark::DoNotOptimize(catalogue::TProdutos().Post_Produto("1001", "U", "N"));
        env->conn->Commit();
    }
}

// The HTTP exchange alone towards the same refusing address.
void BM_HttpRefusedOnly(benchmark::State& state) {
    const std::string body(230, 'x');
    http::HttpClient client;
    for (auto _ : state)
        benchmark::DoNotOptimize(client.Send({.method = "POST", .url = "http://127.0.0.1:9/produtos", .body = body}).failure);
}

BENCHMARK(BM_ClientOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HttpRefusedOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWithRefusedPost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HttpOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWithoutPost)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SaveWithPost)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> realNs;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
                realNs[r.run_name.function_name] = r.GetAdjustedRealTime() *
                                                   (r.time_unit == benchmark::kMicrosecond ? 1e3 : 1);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Env e;
    env = &e;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double alone = reporter.realNs["BM_SaveWithoutPost"], with = reporter.realNs["BM_SaveWithPost"];
    if (alone > 0 && with > 0)
        std::printf("save with post / save alone: %.1f (post adds %.0f us)\n", with / alone, (with - alone) / 1e3);
    env = nullptr;
    benchmark::Shutdown();
    return 0;
}
