#pragma once
// An HTTP server on 127.0.0.1 for tests, plain or TLS, answering from a
// script: each request takes the next scripted reply (status, headers, body,
// a delay, or closing the connection without answering) and is recorded as
// received (method, path, headers, body). It runs on a thread of its own, so
// a blocking client on the test's thread talks to it as to any server.
//
//   LoopbackServer server;                          // or LoopbackServer server(TestCertificate::Make(dir));
//   server.Script({.status = 200, .body = R"({"status":"OK","message":"ok"})"});
//   … client.Send({.url = server.Url("/produtos"), …});
//   server.Received()[0].body
#include <QByteArray>
#include <QSslCertificate>
#include <QList>
#include <QSslKey>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qk::http::testing {

// A self-signed certificate (by default for localhost and 127.0.0.1) with
// its key, made with the openssl command line into `folder`.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
    static TestCertificate Make(const std::string& folder,
                                const std::string& subjectAltName = "DNS:localhost,IP:127.0.0.1");
};

struct ScriptedReply {
    int status = 200;
    std::string reason;                                   // empty: the usual phrase
    std::vector<std::pair<std::string, std::string>> headers{{"Content-Type", "application/json"}};
    std::string body;
    int delayMs = 0;                                      // before answering
    bool closeWithoutReply = false;                       // drop the connection instead (a reset)
    bool closeGently = false;                             // with any close below: an orderly close instead
    bool stallAfterHeaders = false;                       // send the headers, then keep the body and the line
    // A peer that drops the connection part way: as soon as the request's headers are in, its body
    // not read (recorded with what came of it); after sending the reply's headers; half-way
    // through the reply's body.
    bool closeBeforeRequestBody = false;
    bool closeAfterHeaders = false;
    bool closeMidBody = false;
};

struct ReceivedRequest {
    std::string method;
    std::string path;                                     // with the query
    std::vector<std::pair<std::string, std::string>> headers;   // as received, in order
    std::string body;
    // The first header of that name (case ignored), or nullopt.
    std::optional<std::string> Header(const std::string& name) const;
};

class LoopbackServer {
public:
    LoopbackServer();                                     // plain http
    explicit LoopbackServer(const TestCertificate& tls);  // https
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Mutual TLS: the handshake fails unless the client presents a
    // certificate issued by (or equal to) one of `trusted`. Before the first request.
    void RequireClientCertificate(const QList<QSslCertificate>& trusted);

    void Script(ScriptedReply reply);
    uint16_t Port() const;
    // "http://127.0.0.1:<port>" + path (https for a TLS server).
    std::string Url(const std::string& path = "") const;
    std::vector<ReceivedRequest> Received() const;
    void ClearReceived();

    // A port on 127.0.0.1 where nothing listens (bound and released).
    static uint16_t UnusedPort();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace qk::http::testing
