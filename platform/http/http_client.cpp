#include "platform/http/http_client.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <memory>

namespace qk::http {

namespace {

std::string Seconds(int ms) {
    const int s = ms / 1000;
    return s * 1000 == ms ? std::to_string(s) + " s" : std::to_string(ms) + " ms";
}

// The address without user information, for texts.
// Some services take a key or a password in the query; a message names the
// host and path only, so that it can be shown and logged as it is.
std::string Shown(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toStdString();
}

// A request body that can be read once and never rewound. Qt sends a
// request again on its own when the connection drops before any answer,
// after rewinding the body; with this body it cannot, and the call fails
// instead (QNetworkReply::ContentReSendError): the peer gets each request
// at most once, and the caller sees the failure.
class OneShotBody : public QIODevice {
public:
    explicit OneShotBody(QByteArray data) : data_(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return data_.size() - read_ + QIODevice::bytesAvailable(); }
    bool reset() override { return false; }

protected:
    qint64 readData(char* out, qint64 most) override {
        const qint64 n = std::min(most, qint64(data_.size()) - read_);
        std::memcpy(out, data_.constData() + read_, size_t(n));
        read_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 read_ = 0;
};

// A failure of the connection itself or a reply that breaks HTTP, as opposed to an HTTP status
// that Qt also reports as an error (its codes for 4xx and 5xx are spread over several ranges: 400
// is a "protocol" code, 407 a "proxy" one).
bool TransportError(QNetworkReply::NetworkError e) {
    const int code = int(e);
    return (code >= 1 && code <= 99) || e == QNetworkReply::ProtocolFailure;
}

} // namespace

bool IsLoopbackHost(const std::string& host) {
    const QString h = QString::fromStdString(host).toLower();
    if (h == "localhost") return true;
    QHostAddress a;
    return a.setAddress(h) && a.isLoopback();
}

HttpClient::HttpClient(Options options) : options_(std::move(options)) {}
HttpClient::~HttpClient() = default;

Response HttpClient::Send(const Request& request) {
    Response out;
    const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
        out.failure = Failure::Other;
        out.errorText = "Endereço inválido: " + Shown(url);
        return out;
    }
    const bool sendsCredentials = request.basicAuth || !url.userInfo().isEmpty();
    if (scheme == "http" && sendsCredentials && !options_.allowPlainCredentials &&
        !IsLoopbackHost(url.host().toStdString())) {
        out.failure = Failure::PlainCredentials;
        out.errorText = "Credenciais não são enviadas sem criptografia (http) para " + url.host().toStdString() +
                        ": use https no endereço ou permita com a configuração webhook/allow_plain_http.";
        return out;
    }

    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Redirects come back as their status: credentials never follow them elsewhere.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto& [name, value] : request.headers)
        req.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    if (request.basicAuth) {
        const QByteArray pair = QByteArray::fromStdString(request.user + ":" + request.password);
        req.setRawHeader("Authorization", "Basic " + pair.toBase64());
    }
    if (scheme == "https") {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!options_.caCertificates.isEmpty()) ssl.addCaCertificates(options_.caCertificates);
        if (!options_.clientCertificate.isNull()) {
            ssl.setLocalCertificate(options_.clientCertificate);
            ssl.setPrivateKey(options_.clientKey);
        }
        req.setSslConfiguration(ssl);
    }

    QNetworkAccessManager manager;
    manager.setAutoDeleteReplies(false);
    const QByteArray method = QByteArray::fromStdString(request.method).toUpper();
    // A request that may change something at the peer goes with a body that
    // cannot be rewound (sent whole as it is read, its length told
    // beforehand), so it is sent at most once. A GET without a body only
    // reads: it keeps its plain form (no Content-Length), and Qt may ask
    // again once after a dropped connection, as HTTP allows for a safe method.
    OneShotBody body(QByteArray::fromStdString(request.body));
    std::unique_ptr<QNetworkReply> reply;
    if (method == "GET" && request.body.empty()) {
        reply.reset(manager.get(req));
    } else {
        req.setHeader(QNetworkRequest::ContentLengthHeader, body.bytesAvailable());
        req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        reply.reset(manager.sendCustomRequest(req, method, &body));
    }

    enum class Stop { None, ConnectTimeout, TotalTimeout, TooLarge } stop = Stop::None;
    QByteArray received;
    QString tlsErrors;
    QEventLoop loop;
    QTimer connectTimer, totalTimer;
    connectTimer.setSingleShot(true);
    totalTimer.setSingleShot(true);
    auto abortWith = [&](Stop why) {
        if (stop != Stop::None || reply->isFinished()) return;
        stop = why;
        reply->abort();
    };
    QObject::connect(&connectTimer, &QTimer::timeout, [&] { abortWith(Stop::ConnectTimeout); });
    QObject::connect(&totalTimer, &QTimer::timeout, [&] { abortWith(Stop::TotalTimeout); });
    QObject::connect(reply.get(), &QNetworkReply::requestSent, [&] { connectTimer.stop(); });
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, [&](const QList<QSslError>& errors) {
        for (const QSslError& e : errors) tlsErrors += (tlsErrors.isEmpty() ? "" : "; ") + e.errorString();
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, [&] {
        connectTimer.stop();
        bool ok = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && length > options_.maxReplyBytes) abortWith(Stop::TooLarge);
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        received += reply->readAll();
        if (received.size() > options_.maxReplyBytes) abortWith(Stop::TooLarge);
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connectTimer.start(options_.connectTimeoutMs);
    totalTimer.start(options_.totalTimeoutMs);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    connectTimer.stop();
    totalTimer.stop();
    if (stop == Stop::None) received += reply->readAll();

    switch (stop) {
    case Stop::ConnectTimeout:
        out.failure = Failure::Timeout;
        out.errorText = "Socket Error # 10060\r\nTempo esgotado (" + Seconds(options_.connectTimeoutMs) +
                        ") ao conectar a " + Shown(url) + ".";
        return out;
    case Stop::TotalTimeout:
        out.failure = Failure::Timeout;
        out.errorText = "Tempo esgotado (" + Seconds(options_.totalTimeoutMs) + ") aguardando a resposta de " +
                        Shown(url) + ".";
        return out;
    case Stop::TooLarge:
        out.failure = Failure::TooLarge;
        out.errorText = "A resposta de " + Shown(url) + " excede o limite de " +
                        std::to_string(options_.maxReplyBytes) + " bytes.";
        return out;
    case Stop::None:
        break;
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status line and headers came, then the connection failed before the body they announced
    // was whole: what came is no answer (the peer's outcome is unknown), and nothing is resent.
    if (status.isValid() && status.toInt() > 0 && TransportError(reply->error())) {
        out.failure = Failure::Other;
        out.errorText = "Erro de comunicação com " + Shown(url) +
                        ": a conexão foi encerrada antes do fim da resposta (HTTP " + std::to_string(status.toInt()) +
                        ", " + std::to_string(received.size()) + " bytes recebidos); nada foi reenviado.";
        return out;
    }
    if (status.isValid() && status.toInt() > 0) {
        out.status = status.toInt();
        out.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
        out.body = received.toStdString();
        if (out.status < 200 || out.status > 299) out.failure = Failure::HttpStatus;
        return out;
    }
    switch (reply->error()) {
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::RemoteHostClosedError:
        out.failure = Failure::Other;
        out.errorText = "Erro de comunicação com " + Shown(url) +
                        ": a conexão foi encerrada antes da resposta; nada foi reenviado.";
        break;
    case QNetworkReply::ConnectionRefusedError:
        out.failure = Failure::Refused;
        out.errorText = "Socket Error # 10061\r\nConexão recusada por " + Shown(url) + ".";
        break;
    case QNetworkReply::TimeoutError:
        out.failure = Failure::Timeout;
        out.errorText = "Tempo esgotado aguardando " + Shown(url) + ".";
        break;
    case QNetworkReply::SslHandshakeFailedError:
        out.failure = Failure::Tls;
        out.errorText = "Falha na verificação TLS de " + Shown(url) + ": " +
                        (tlsErrors.isEmpty() ? reply->errorString() : tlsErrors).toStdString();
        break;
    default:
        out.failure = tlsErrors.isEmpty() ? Failure::Other : Failure::Tls;
        out.errorText = (tlsErrors.isEmpty() ? "Erro de comunicação com " + Shown(url) + ": " +
                                                   reply->errorString().toStdString()
                                             : "Falha na verificação TLS de " + Shown(url) + ": " +
                                                   tlsErrors.toStdString());
        break;
    }
    return out;
}

} // namespace qk::http
