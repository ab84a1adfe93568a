/*
 * Plays the peer for blocking HTTP calls in tests: it listens on loopback, takes requests apart
 * and answers from a queue. The test's thread fills that queue and reads the records, while a
 * second thread owns the listener and its sockets; the two meet in Impl, under its mutex. Bytes of
 * a connection gather in a buffer until Parse finds a whole request, Next records it and picks the
 * reply, and Answer writes it or drops the connection. Construction returns once the listener has
 * reported its port; destruction ends the event loop and waits for the thread.
 */
#include "platform/http/testing/loopback_server.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <deque>
#include <stdexcept>

namespace qk::http::testing {

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

std::string Phrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

bool SameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// The file names are fixed, so a second call with the same folder overwrites the first pair.
// -nodes leaves the key unencrypted, which lets QSslKey load it without a passphrase.
TestCertificate TestCertificate::Make(const std::string& folder, const std::string& subjectAltName) {
    const QString dir = QString::fromStdString(folder);
    const QString cert = dir + "/loopback_cert.pem", key = dir + "/loopback_key.pem";
    QProcess p;
    p.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                        "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=localhost", "-addext",
                        "subjectAltName=" + QString::fromStdString(subjectAltName)});
    // An openssl that cannot be started also ends here, because waitForFinished then returns
    // false.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("openssl could not make the test certificate: " +
                                 p.readAllStandardError().toStdString());
    TestCertificate t;
    t.certificate = QSslCertificate(ReadAll(cert), QSsl::Pem);
    t.key = QSslKey(ReadAll(key), QSsl::Ec, QSsl::Pem);
    // Qt's constructors do not throw on bad PEM but give null objects, hence the explicit check.
    if (t.certificate.isNull() || t.key.isNull()) throw std::runtime_error("test certificate unreadable");
    return t;
}

std::optional<std::string> ReceivedRequest::Header(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (SameName(n, name)) return v;
    return std::nullopt;
}

// Declared ahead because Impl owns the thread while the thread's class uses Impl. The constructors
// and destructor of LoopbackServer must stay below the full definition, since unique_ptr needs the
// complete type to delete it.
class ServerThread;

struct LoopbackServer::Impl {
    // Guards what both threads touch while the server runs: the script, the records, clientCas and
    // the start and stop state. It is not recursive, so a method holding it must not call another
    // that locks it.
    mutable QMutex mutex;
    QWaitCondition ready;
    bool started = false;
    uint16_t port = 0;
    std::deque<ScriptedReply> script;
    std::vector<ReceivedRequest> received;
    std::optional<TestCertificate> tls;
    QList<QSslCertificate> clientCas;   // empty: no client certificate asked
    std::unique_ptr<ServerThread> thread;
    QTcpServer* server = nullptr;   // lives on the thread

    // The next reply drops the connection before the request's body is read.
    bool NextClosesBeforeBody() const {
        QMutexLocker lock(&mutex);
        return !script.empty() && script.front().closeBeforeRequestBody;
    }

    // Recording and taking the reply happen under one lock, before a byte is answered, so a client
    // that has its reply already finds the request in Received(). An empty script gives a 500 with
    // a telling body instead of leaving the client to wait.
    ScriptedReply Next(ReceivedRequest request) {
        QMutexLocker lock(&mutex);
        received.push_back(std::move(request));
        if (script.empty()) {
            ScriptedReply none;
            none.status = 500;
            none.body = "no reply scripted";
            return none;
        }
        ScriptedReply r = std::move(script.front());
        script.pop_front();
        return r;
    }
};

namespace {

// abort() discards unsent data and drops the line at once; disconnectFromHost() first lets pending
// data go out.
void Close(QTcpSocket* socket, const ScriptedReply& r) {
    socket->flush();
    if (r.closeGently) socket->disconnectFromHost();
    else socket->abort();
}

void Answer(QTcpSocket* socket, const ScriptedReply& r) {
    if (r.closeWithoutReply || r.closeBeforeRequestBody) {
        Close(socket, r);
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " " +
                     QByteArray::fromStdString(r.reason.empty() ? Phrase(r.status) : r.reason) + "\r\n";
    for (const auto& [n, v] : r.headers) out += QByteArray::fromStdString(n + ": " + v + "\r\n");
    // The full length is announced even if the body is then cut or withheld: with closeMidBody an
    // 11-byte body goes out as 5 bytes under "Content-Length: 11", so the client can tell that it
    // is incomplete.
    out += "Content-Length: " + QByteArray::number(qsizetype(r.body.size())) + "\r\nConnection: close\r\n\r\n";
    // The socket stays open with the body owed, so the client waits until its own time limit. This
    // case wins over the two closes below.
    if (r.stallAfterHeaders) {
        socket->write(out);
        return;
    }
    if (r.closeAfterHeaders || r.closeMidBody) {
        if (r.closeMidBody) out += QByteArray::fromStdString(r.body.substr(0, r.body.size() / 2));
        socket->write(out);
        // Without this wait, the abort() in Close could throw away the bytes just queued.
        socket->waitForBytesWritten(1000);
        Close(socket, r);
        return;
    }
    out += QByteArray::fromStdString(r.body);
    socket->write(out);
    socket->disconnectFromHost();
}

// The request line and headers (the text before the blank line), and the body's length as told.
ReceivedRequest Head(const QByteArray& head, qsizetype& length) {
    const QList<QByteArray> lines = head.split('\n');
    ReceivedRequest r;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = first.value(0).toStdString();
    r.path = first.value(1).toStdString();
    length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const std::string name = line.left(colon).trimmed().toStdString();
        const std::string value = line.mid(colon + 1).trimmed().toStdString();
        if (SameName(name, "Content-Length")) length = std::stoll(value);
        r.headers.emplace_back(name, value);
    }
    return r;
}

// Reads one request from the buffer when it is complete.
std::optional<ReceivedRequest> Parse(QByteArray& buffer) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return std::nullopt;
    qsizetype length = 0;
    ReceivedRequest r = Head(buffer.left(end), length);
    // The 4 is the blank line's "\r\n\r\n": with 40 bytes before it and a told length of 5, the
    // request is whole at 49 bytes. Until then the buffer stays untouched and is parsed again from
    // its start when more arrives. Without a Content-Length the body counts as empty.
    if (buffer.size() < end + 4 + length) return std::nullopt;
    r.body = buffer.mid(end + 4, length).toStdString();
    buffer.remove(0, end + 4 + length);
    return r;
}

class Server : public QTcpServer {
public:
    explicit Server(LoopbackServer::Impl* impl) : impl_(impl) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        QTcpSocket* socket;
        if (impl_->tls) {
            auto* ssl = new QSslSocket(this);
            ssl->setSocketDescriptor(descriptor);
            // Certificate, key and verify mode must all be in place before startServerEncryption()
            // begins the handshake.
            ssl->setLocalCertificate(impl_->tls->certificate);
            ssl->setPrivateKey(impl_->tls->key);
            {
                QMutexLocker lock(&impl_->mutex);
                if (impl_->clientCas.isEmpty()) {
                    ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
                } else {
                    // Starts from the socket's own configuration, because setSslConfiguration
                    // replaces it whole and would otherwise lose the certificate and key set
                    // above.
                    QSslConfiguration cfg = ssl->sslConfiguration();
                    cfg.setCaCertificates(impl_->clientCas);
                    cfg.setPeerVerifyMode(QSslSocket::VerifyPeer);
                    ssl->setSslConfiguration(cfg);
                }
            }
            ssl->startServerEncryption();
            socket = ssl;
        } else {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        }
        // Shared with the lambda below, so it outlives this method and lasts as long as the
        // connection's handler.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            if (socket->state() != QAbstractSocket::ConnectedState) return;   // dropped by a script
            *buffer += socket->readAll();
            const qsizetype headersEnd = buffer->indexOf("\r\n\r\n");
            // Asked before Parse, which would hold out for the whole body. The front entry cannot
            // change before Next takes it: only this thread pops, and Script adds at the back.
            if (headersEnd >= 0 && impl_->NextClosesBeforeBody()) {
                // What came of the body stays with the request; the rest is never read.
                qsizetype length = 0;
                ReceivedRequest request = Head(buffer->left(headersEnd), length);
                request.body = buffer->mid(headersEnd + 4).toStdString();
                buffer->clear();
                Answer(socket, impl_->Next(std::move(request)));
                return;
            }
            auto request = Parse(*buffer);
            if (!request) return;
            // The reply is taken when the request is complete, not when its delay ends, so the
            // request is on record while the client still waits.
            const ScriptedReply reply = impl_->Next(std::move(*request));
            if (reply.delayMs <= 0) {
                Answer(socket, reply);
                return;
            }
            QPointer<QTcpSocket> guard(socket);
            // A timer rather than a sleep keeps the event loop free for other connections. The
            // client may have given up meanwhile, hence the check of the socket's state.
            QTimer::singleShot(reply.delayMs, socket, [guard, reply] {
                if (guard && guard->state() == QAbstractSocket::ConnectedState) Answer(guard, reply);
            });
        });
    }

private:
    LoopbackServer::Impl* impl_;
};

} // namespace

class ServerThread : public QThread {
public:
    explicit ServerThread(LoopbackServer::Impl* impl) : impl_(impl) {}

protected:
    void run() override {
        // Created inside run() so that the listener and its sockets belong to this thread and get
        // their events from exec().
        Server server(impl_);
        const bool ok = server.listen(QHostAddress::LocalHost, 0);
        {
            QMutexLocker lock(&impl_->mutex);
            // Port 0 in listen() lets the system choose; a stored 0 tells the waiting constructor
            // that listening failed.
            impl_->port = ok ? server.serverPort() : 0;
            impl_->server = &server;
            impl_->started = true;
            impl_->ready.wakeAll();
        }
        if (ok) exec();
        // Declared after the listener, so the lock is released before the listener is destroyed;
        // by then the pointer is null and the destructor cannot post to a dead object.
        QMutexLocker lock(&impl_->mutex);
        impl_->server = nullptr;
    }

private:
    LoopbackServer::Impl* impl_;
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
    impl_->thread = std::make_unique<ServerThread>(impl_.get());
    impl_->thread->start();
    QMutexLocker lock(&impl_->mutex);
    while (!impl_->started) impl_->ready.wait(&impl_->mutex);
    if (impl_->port == 0) throw std::runtime_error("loopback server could not listen");
}

LoopbackServer::LoopbackServer(const TestCertificate& tls) : impl_(std::make_unique<Impl>()) {
    // Must precede start(): the server thread reads tls without the lock.
    impl_->tls = tls;
    impl_->thread = std::make_unique<ServerThread>(impl_.get());
    impl_->thread->start();
    QMutexLocker lock(&impl_->mutex);
    while (!impl_->started) impl_->ready.wait(&impl_->mutex);
    if (impl_->port == 0) throw std::runtime_error("loopback server could not listen");
}

LoopbackServer::~LoopbackServer() {
    {
        QMutexLocker lock(&impl_->mutex);
        if (impl_->server) {
            QThread* t = impl_->thread.get();
            // Queued to the listener, so quit() runs inside the event loop even when the
            // destructor comes before exec() has begun.
            QMetaObject::invokeMethod(impl_->server, [t] { t->quit(); }, Qt::QueuedConnection);
        }
    }
    // Waits with the mutex released, since run() needs it to finish.
    impl_->thread->wait();
}

void LoopbackServer::Script(ScriptedReply reply) {
    QMutexLocker lock(&impl_->mutex);
    impl_->script.push_back(std::move(reply));
}

// Read for each new TLS connection, so it does not affect handshakes already begun; an empty list
// asks for no certificate.
void LoopbackServer::RequireClientCertificate(const QList<QSslCertificate>& trusted) {
    QMutexLocker lock(&impl_->mutex);
    impl_->clientCas = trusted;
}

// Needs no lock: the port is written once, before the constructor returns.
uint16_t LoopbackServer::Port() const { return impl_->port; }

std::string LoopbackServer::Url(const std::string& path) const {
    return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port) + path;
}

// Returns a copy, which stays valid while the server goes on recording.
std::vector<ReceivedRequest> LoopbackServer::Received() const {
    QMutexLocker lock(&impl_->mutex);
    return impl_->received;
}

// Replies still waiting in the script are kept.
void LoopbackServer::ClearReceived() {
    QMutexLocker lock(&impl_->mutex);
    impl_->received.clear();
}

uint16_t LoopbackServer::UnusedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const uint16_t port = s.serverPort();
    s.close();
    return port;
}

} // namespace qk::http::testing
