// The HTTP client against the loopback server: how each way a call can end
// is reported, what goes on the wire, and the TLS and credential rules.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/http/http_client.h"
#include "platform/http/testing/loopback_server.h"

namespace qk::http {
namespace {

using testing::LoopbackServer;
using testing::ScriptedReply;
using testing::TestCertificate;

const TestCertificate& Certificate() {
    static QTemporaryDir dir;
    static const TestCertificate cert = TestCertificate::Make(dir.path().toStdString());
    return cert;
}

Options Fast() {
    Options o;
    o.connectTimeoutMs = 2000;
    o.totalTimeoutMs = 1500;
    o.maxReplyBytes = 1000;
    return o;
}

struct Case {
    const char* name;
    ScriptedReply reply;
    Failure failure;
    int status;
    std::string body;
    std::string errorStart;   // errorText starts with it
};

TEST(HttpClient, EachWayACallEndsIsReported) {
    const std::string big(1001, 'x');
    const std::vector<Case> cases = {
        {"ok", {.status = 200, .body = "{\"status\":\"OK\"}"}, Failure::None, 200, "{\"status\":\"OK\"}", ""},
        {"created", {.status = 201, .body = "feito"}, Failure::None, 201, "feito", ""},
        {"not found", {.status = 404, .body = "nada"}, Failure::HttpStatus, 404, "nada", ""},
        {"own status", {.status = 450, .reason = "Blocked", .body = "b"}, Failure::HttpStatus, 450, "b", ""},
        {"server error", {.status = 500, .body = ""}, Failure::HttpStatus, 500, "", ""},
        // Statuses that Qt files under its "protocol" and "proxy" errors are still answers.
        {"bad request", {.status = 400, .body = "{\"erro\":1}"}, Failure::HttpStatus, 400, "{\"erro\":1}", ""},
        {"proxy authentication", {.status = 407, .body = "p"}, Failure::HttpStatus, 407, "p", ""},
        {"redirect is a status", {.status = 301, .headers = {{"Location", "http://127.0.0.1:1/x"}}},
         Failure::HttpStatus, 301, "", ""},
        {"too slow", {.status = 200, .body = "tarde", .delayMs = 6000}, Failure::Timeout, 0, "",
         "Tempo esgotado (1500 ms) aguardando a resposta de http://127.0.0.1:"},
        {"closed", {.closeWithoutReply = true}, Failure::Other, 0, "", "Erro de comunicação com http://127.0.0.1:"},
        {"too large", {.status = 200, .body = big}, Failure::TooLarge, 0, "", "A resposta de http://127.0.0.1:"},
        {"just the limit", {.status = 200, .body = std::string(1000, 'y')}, Failure::None, 200,
         std::string(1000, 'y'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.Script(c.reply);
        server.Script({.status = 200, .body = "de novo"});   // what a second request would get
        HttpClient client(Fast());
        const Response r = client.Send({.method = "POST", .url = server.Url("/x"), .body = "{}"});
        EXPECT_EQ(server.Received().size(), 1u);
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.errorText.substr(0, std::string(c.errorStart).size()), c.errorStart) << r.errorText;
        EXPECT_EQ(r.errorText.empty(), c.errorStart.empty()) << r.errorText;
    }
}

// Qt sends a request again on its own when the connection drops before any
// answer: the service would get an insert twice. A request that may change
// something goes at most once; the call ends on the failure path.
TEST(HttpClient, ADroppedConnectionEndsTheCallAndNothingIsSentAgain) {
    struct Case { const char* method; std::string body; };
    const Case cases[] = {{"POST", "{\"id\":1}"}, {"PUT", "{\"id\":1}"}, {"DELETE", "{\"id\":1}"},
                          {"PATCH", "{\"id\":1}"}, {"POST", ""}, {"DELETE", ""}, {"GET", "{\"id\":1}"}};
    for (const Case& c : cases)
      for (bool gently : {false, true}) {
        SCOPED_TRACE(std::string(c.method) + " with " + (c.body.empty() ? "no body" : "a body") +
                     (gently ? ", orderly close" : ", reset"));
        LoopbackServer server;
        server.Script({.closeWithoutReply = true, .closeGently = gently});
        server.Script({.status = 200, .body = "{\"status\":\"OK\"}"});
        HttpClient client(Fast());
        const Response r = client.Send({.method = c.method, .url = server.Url("/produtos?chave=1"), .body = c.body});
        EXPECT_EQ(r.failure, Failure::Other);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.errorText, "Erro de comunicação com http://127.0.0.1:" + std::to_string(server.Port()) +
                                   "/produtos: a conexão foi encerrada antes da resposta; nada foi reenviado.");
        const auto got = server.Received();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].method, c.method);
        EXPECT_EQ(got[0].body, c.body);
        // The same client sends the next request as usual.
        const Response next = client.Send({.method = c.method, .url = server.Url("/produtos"), .body = c.body});
        EXPECT_EQ(next.failure, Failure::None) << next.errorText;
        EXPECT_EQ(next.body, "{\"status\":\"OK\"}");
        EXPECT_EQ(server.Received().size(), 2u);
    }
}

// A webhook peer that drops the connection at any stage: before reading the request's body,
// after the reply's headers, half-way through the reply's body. The call ends on the failure
// path, the peer got the request once, and nothing half-read passes for an answer.
TEST(HttpClient, APeerThatDropsTheConnectionAtAnyStageGetsTheRequestOnce) {
    struct Stage { const char* name; ScriptedReply reply; };
    const std::string answer = "{\"status\":\"OK\",\"message\":\"produto gravado\"}";
    const Stage stages[] = {
        {"before reading the body", {.closeBeforeRequestBody = true}},
        {"after the reply's headers", {.status = 200, .body = answer, .closeAfterHeaders = true}},
        {"half-way through the reply's body", {.status = 200, .body = answer, .closeMidBody = true}},
    };
    // A body larger than a socket's buffers, so that the client is still sending when the peer
    // stops reading; and a small one, sent whole at once.
    const std::string big = "{\"descricao\":\"" + std::string(4 << 20, 'x') + "\"}";
    for (const Stage& s : stages)
        for (const std::string* body : {&big, &answer})
            for (bool gently : {false, true}) {
                SCOPED_TRACE(std::string(s.name) + (body == &big ? ", big body" : ", small body") +
                             (gently ? ", orderly close" : ", reset"));
                LoopbackServer server;
                ScriptedReply drop = s.reply;
                drop.closeGently = gently;
                server.Script(drop);
                server.Script({.status = 200, .body = "{\"status\":\"OK\"}"});
                Options o = Fast();
                o.maxReplyBytes = 1 << 20;
                HttpClient client(o);
                const Response r = client.Send({.method = "POST", .url = server.Url("/produtos"), .body = *body});
                EXPECT_EQ(r.failure, Failure::Other) << r.errorText;
                EXPECT_EQ(r.body, "");
                EXPECT_EQ(r.errorText.rfind("Erro de comunicação com http://127.0.0.1:" +
                                                std::to_string(server.Port()) + "/produtos: ", 0),
                          0u)
                    << r.errorText;
                EXPECT_EQ(server.Received().size(), 1u);
            }
}

// A GET without a body only reads, and goes as it always went (no
// Content-Length): after a dropped connection Qt may ask once more.
TEST(HttpClient, APlainGetKeepsItsFormAndMayBeAskedAgain) {
    LoopbackServer server;
    server.Script({.closeWithoutReply = true});
    server.Script({.status = 200, .body = "lido"});
    HttpClient client(Fast());
    const Response r = client.Send({.method = "GET", .url = server.Url("/cob/1")});
    EXPECT_EQ(r.failure, Failure::None) << r.errorText;
    EXPECT_EQ(r.body, "lido");
    const auto got = server.Received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].method, "GET");
    EXPECT_EQ(got[1].Header("Content-Length"), std::nullopt);
}

TEST(HttpClient, TheTotalTimeLimitHoldsEvenWhenTheServerIsSlow) {
    LoopbackServer server;
    // The server answers 200 only after 8 s, far beyond the 1.5 s limit: a timeout without the
    // server's status and body is the client giving up first.
    server.Script({.status = 200, .body = "tarde", .delayMs = 8000});
    HttpClient client(Fast());
    const Response r = client.Send({.url = server.Url("/")});
    EXPECT_EQ(r.failure, Failure::Timeout);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.body, "");
}

TEST(HttpClient, ARefusedConnectionCarriesTheSocketErrorNumber) {
    HttpClient client(Fast());
    const uint16_t port = LoopbackServer::UnusedPort();
    const Response r = client.Send({.url = "http://127.0.0.1:" + std::to_string(port) + "/p"});
    EXPECT_EQ(r.failure, Failure::Refused);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errorText, "Socket Error # 10061\r\nConexão recusada por http://127.0.0.1:" + std::to_string(port) +
                               "/p.");
    EXPECT_EQ(r.errorText.substr(15, 5), "10061");
}

TEST(HttpClient, WhatTheServerReceives) {
    LoopbackServer server;
    server.Script({.status = 200, .body = "ok"});
    HttpClient client(Fast());
    const Response r = client.Send({.method = "DELETE",
                                    .url = server.Url("/api/produtos"),
                                    .headers = {{"Content-Type", "application/json"}, {"User-Agent", "teste"}},
                                    .body = "{\"a\":\"ção\"}",
                                    .basicAuth = true,
                                    .user = "usuário",
                                    .password = "s:nha"});
    ASSERT_EQ(r.failure, Failure::None) << r.errorText;
    const auto got = server.Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "DELETE");
    EXPECT_EQ(got[0].path, "/api/produtos");
    EXPECT_EQ(got[0].body, "{\"a\":\"ção\"}");
    EXPECT_EQ(got[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(got[0].Header("User-Agent"), "teste");
    // base64 of the UTF-8 text "usuário:s:nha", worked out by hand.
    EXPECT_EQ(got[0].Header("Authorization"), "Basic dXN1w6FyaW86czpuaGE=");
    EXPECT_EQ(got[0].Header("Content-Length"), "13");
}

TEST(HttpClient, ASelfSignedCertificateIsRefusedUnlessTrusted) {
    LoopbackServer server(Certificate());
    server.Script({.status = 200, .body = "segredo"});
    server.Script({.status = 200, .body = "confiável"});
    HttpClient strict(Fast());
    const Response refused = strict.Send({.url = server.Url("/"), .basicAuth = true, .user = "u", .password = "p"});
    EXPECT_EQ(refused.failure, Failure::Tls);
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.body, "");
    EXPECT_EQ(refused.errorText.rfind("Falha na verificação TLS de https://127.0.0.1:", 0), 0u) << refused.errorText;
    EXPECT_TRUE(server.Received().empty());

    Options trusting = Fast();
    trusting.caCertificates = {Certificate().certificate};
    HttpClient client(trusting);
    const Response ok = client.Send({.url = server.Url("/"), .basicAuth = true, .user = "u", .password = "p"});
    EXPECT_EQ(ok.failure, Failure::None) << ok.errorText;
    EXPECT_EQ(ok.body, "segredo");
}

TEST(HttpClient, AClientCertificateIsPresentedWhenTheServerAsksForOne) {
    QTemporaryDir dir;
    const TestCertificate cliente = TestCertificate::Make(dir.path().toStdString(), "DNS:cliente.example");
    QTemporaryDir outroDir;
    const TestCertificate estranho = TestCertificate::Make(outroDir.path().toStdString(), "DNS:cliente.example");
    LoopbackServer server(Certificate());
    server.RequireClientCertificate({cliente.certificate});
    server.Script({.status = 200, .body = "com certificado"});

    struct Caso { const char* nome; const TestCertificate* certificado; bool aceito; };
    const Caso casos[] = {{"sem certificado", nullptr, false},
                          {"certificado que o servidor não reconhece", &estranho, false},
                          {"certificado reconhecido", &cliente, true}};
    for (const auto& c : casos) {
        Options o = Fast();
        o.caCertificates = {Certificate().certificate};
        if (c.certificado) {
            o.clientCertificate = c.certificado->certificate;
            o.clientKey = c.certificado->key;
        }
        HttpClient client(o);
        const Response r = client.Send({.url = server.Url("/token")});
        if (c.aceito) {
            EXPECT_EQ(r.failure, Failure::None) << c.nome << ": " << r.errorText;
            EXPECT_EQ(r.body, "com certificado") << c.nome;
        } else {
            EXPECT_NE(r.failure, Failure::None) << c.nome;
            EXPECT_EQ(r.status, 0) << c.nome;
        }
    }
    EXPECT_EQ(server.Received().size(), 1u);
}

TEST(HttpClient, TheHostNameOfACertificateIsChecked) {
    // A trusted certificate made out to another name.
    QTemporaryDir dir;
    const TestCertificate other = TestCertificate::Make(dir.path().toStdString(), "DNS:outro.example");
    LoopbackServer server(other);
    server.Script({.status = 200});
    Options trusting = Fast();
    trusting.caCertificates = {other.certificate};
    HttpClient client(trusting);
    const Response r = client.Send({.url = server.Url("/")});
    EXPECT_EQ(r.failure, Failure::Tls) << r.errorText;
    EXPECT_TRUE(server.Received().empty());
}

TEST(HttpClient, AHandshakeThatNeverEndsIsAConnectTimeout) {
    // https to a plain server: the handshake waits for an answer that never comes.
    LoopbackServer plain;
    Options o = Fast();
    o.connectTimeoutMs = 300;
    o.totalTimeoutMs = 5000;
    HttpClient client(o);
    const Response r = client.Send({.url = "https://127.0.0.1:" + std::to_string(plain.Port()) + "/"});
    EXPECT_EQ(r.failure, Failure::Timeout);
    EXPECT_EQ(r.errorText.rfind("Socket Error # 10060\r\nTempo esgotado (300 ms) ao conectar a https://", 0), 0u)
        << r.errorText;
}

TEST(HttpClient, CredentialsGoOverPlainHttpOnlyToLoopbackOrWhenAllowed) {
    struct C {
        std::string url;
        bool auth;
        Failure expected;
    };
    // Nothing listens on these hosts; a call that is refused before sending
    // ends at once with PlainCredentials, one that is sent fails otherwise.
    HttpClient client(Fast());
    for (const C& c : std::vector<C>{{"http://ws.example.invalid/x", true, Failure::PlainCredentials},
                                     {"http://u:p@ws.example.invalid/x", false, Failure::PlainCredentials}}) {
        SCOPED_TRACE(c.url);
        const Response r = client.Send({.url = c.url, .basicAuth = c.auth, .user = "u", .password = "segredo"});
        EXPECT_EQ(r.failure, c.expected);
        EXPECT_EQ(r.errorText, "Credenciais não são enviadas sem criptografia (http) para ws.example.invalid: use "
                               "https no endereço ou permita com a configuração webhook/allow_plain_http.");
        EXPECT_EQ(r.errorText.find("segredo"), std::string::npos);
    }
    LoopbackServer server;
    server.Script({.status = 200, .body = "ok"});
    EXPECT_EQ(client.Send({.url = "http://localhost:" + std::to_string(server.Port()) + "/", .basicAuth = true,
                           .user = "u", .password = "p"})
                  .failure,
              Failure::None);
}

TEST(HttpClient, LoopbackHosts) {
    for (auto [host, loopback] : std::vector<std::pair<std::string, bool>>{
             {"localhost", true}, {"LOCALHOST", true}, {"127.0.0.1", true}, {"127.8.9.10", true}, {"::1", true},
             {"10.0.0.1", false}, {"example.com", false}, {"localhost.example.com", false}, {"", false}}) {
        EXPECT_EQ(IsLoopbackHost(host), loopback) << host;
    }
}

} // namespace
} // namespace qk::http
