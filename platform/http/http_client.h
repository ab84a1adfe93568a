#pragma once
// The one HTTP client of the system (webhook, payment provider, SOAP peers).
// A call blocks until the reply, a failure or a time limit, and meanwhile
// processes no user input, so no second save can start behind it. TLS peers
// are always verified (peer and host name); credentials never travel over
// plain http except to a loopback address or where the caller allows it.
// A request that may change something at the peer (any but a GET without a
// body) is sent at most once: a connection dropped before the answer ends
// the call as a failure, and nothing is sent again behind the caller's back.
//
//   qk::http::HttpClient client(options);
//   auto r = client.Send({.method = "POST", .url = "https://host/produtos", .body = json,
//                         .user = "u", .password = "p", .basicAuth = true});
//   if (r.failure != qk::http::Failure::None) … r.errorText …
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qk::http {

// How a call ended. HttpStatus: the server answered outside 200–299.
enum class Failure { None, Refused, Timeout, Tls, HttpStatus, PlainCredentials, TooLarge, Other };

struct Options {
    int connectTimeoutMs = 10000;     // until the request is on the wire (name, connect, TLS)
    int totalTimeoutMs = 30000;       // the whole call
    int64_t maxReplyBytes = 8 * 1024 * 1024;
    // Credentials may go over plain http to a host that is not a loopback address.
    bool allowPlainCredentials = false;
    // Trusted in addition to the system's certificate authorities.
    QList<QSslCertificate> caCertificates;
    // Presented when the server asks for a client certificate (mutual TLS);
    // unused when null. Initialised here: its default constructor is
    // explicit, and `Options{}` may not call it on its own.
    QSslCertificate clientCertificate = QSslCertificate();
    QSslKey clientKey;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method = "GET";       // GET, POST, PUT, DELETE (a body goes with any of them)
    std::string url;
    Headers headers;                  // sent as given
    std::string body;
    bool basicAuth = false;           // send "Authorization: Basic …" with the first request
    std::string user;
    std::string password;
};

struct Response {
    Failure failure = Failure::None;
    int status = 0;                   // HTTP status, 0 when none came
    std::string reason;               // the status line's reason phrase
    std::string body;                 // also for an error status
    // Portuguese text of a failure other than HttpStatus, safe to show and
    // log (never carries credentials). A refused connection reads
    // "Socket Error # 10061" on its first line, a connect time-out
    // "Socket Error # 10060".
    std::string errorText;
};

class HttpClient {
public:
    explicit HttpClient(Options options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    Response Send(const Request& request);
    const Options& GetOptions() const { return options_; }

private:
    Options options_;
};

// "localhost", 127.0.0.0/8 and ::1.
bool IsLoopbackHost(const std::string& host);

} // namespace qk::http
