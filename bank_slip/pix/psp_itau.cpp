/*
 * Talks to the PIX provider of bank 341 over HTTP with a client certificate and a bearer token.
 * The factory resolves the options from the title and the settings, and the constructor loads
 * certificate and key, so configuration errors surface before any request. Each charge operation
 * only picks a method and path for Chamar, which obtains the token, sends the body and reduces the
 * reply to a RespostaCobranca. Refusals become ErroPix with the HTTP status and other failures
 * keep status 0, a difference the charge logic relies on.
 */
#include "bank_slip/pix/psp_itau.h"

#include "bank_slip/pix/erro_pix.h"
#include "frame/settings.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace qk::bank_slip::pix {

using json = nlohmann::json;

namespace {

// The name is a segment of the settings path, so changing it detaches existing settings. Values
// other than 1 and 2 fall back to the test environment.
const char* NomeAmbiente(int ambiente) {
    switch (ambiente) {
    case 1: return "producao";
    case 2: return "pre_producao";
    default: return "teste";
    }
}

// The paths appended later begin with "/", so a trailing one here would be doubled.
std::string SemBarraFinal(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

QByteArray LerArquivo(const std::string& caminho, const char* oque) {
    QFile f(QString::fromStdString(caminho));
    if (!f.open(QIODevice::ReadOnly))
        throw ErroPix(std::string("Não foi possível ler o ") + oque + " do PIX: " + caminho);
    return f.readAll();
}

// A member that is absent or not a string reads as empty, so callers need one test for both.
std::string Texto(const json& j, const char* membro) {
    auto it = j.find(membro);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A refusal in the API's problem format (title, detail, violations); its
// text is the provider's, never the request's.
[[noreturn]] void Recusa(const qk::http::Response& r, const std::string& oque) {
    std::string titulo, detalhe;
    std::vector<ViolacaoPix> violacoes;
    // Parsing without exceptions lets a body that is not JSON, such as an HTML error page, still
    // end in an ErroPix; it then carries just the status.
    const json j = json::parse(r.body, nullptr, false);
    if (j.is_object()) {
        titulo = Texto(j, "title");
        detalhe = Texto(j, "detail");
        if (auto v = j.find("violacoes"); v != j.end() && v->is_array())
            for (const auto& e : *v)
                if (e.is_object()) violacoes.push_back({Texto(e, "razao"), Texto(e, "propriedade")});
    }
    std::string msg = oque + " recusada pelo provedor PIX (HTTP " + std::to_string(r.status) + ")";
    if (!titulo.empty()) msg += ": " + titulo;
    if (!detalhe.empty()) msg += " - " + detalhe;
    for (const auto& v : violacoes) msg += "\n" + v.propriedade + ": " + v.razao;
    throw ErroPix(msg, r.status, titulo, detalhe, violacoes);
}

} // namespace

OpcoesPsp OpcoesPspDe(const ConfiguracaoPix& cfg, const LeitorConfiguracao& ler) {
    const std::string prefixo = std::string("pix341/") + NomeAmbiente(cfg.Ambiente) + "/";
    // The title's own value wins over the setting. With Ambiente 1 and no ClientID, the reader is
    // asked for "pix341/producao/client_id".
    auto valor = [&](const std::string& proprio, const char* chave) {
        return proprio.empty() ? ler(prefixo + chave) : proprio;
    };
    OpcoesPsp o;
    o.urlToken = ler(prefixo + "token_url");
    o.urlApi = SemBarraFinal(ler(prefixo + "api_url"));
    o.clientId = valor(cfg.ClientID, "client_id");
    o.clientSecret = valor(cfg.ClientSecret, "client_secret");
    o.arqCertificado = valor(cfg.ArqCertificado, "certificate_file");
    o.arqChavePrivada = valor(cfg.ArqChavePrivada, "private_key_file");
    if (o.urlToken.empty() || o.urlApi.empty())
        throw ErroPix("Endereços do provedor PIX não configurados (" + prefixo + "token_url, " + prefixo + "api_url)");
    if (o.clientId.empty() || o.clientSecret.empty())
        throw ErroPix("Client ID ou Client Secret do PIX não informados");
    if (o.arqCertificado.empty() || o.arqChavePrivada.empty())
        throw ErroPix("Certificado ou chave privada do PIX não informados");
    // Zero or less keeps the HTTP client's default total timeout.
    if (cfg.TimeOut > 0) o.http.totalTimeoutMs = cfg.TimeOut;
    if (const std::string s = ler("pix341/connect_timeout"); !s.empty()) {
        bool ok = false;
        // The setting is in seconds and may have decimals: "2.5" gives 2500 ms. Text that is not a
        // number, zero and negative values are ignored.
        const double seg = QString::fromStdString(s).toDouble(&ok);
        if (ok && seg > 0) o.http.connectTimeoutMs = int(seg * 1000);
    }
    if (const std::string ca = ler("pix341/ca_file"); !ca.empty())
        o.http.caCertificates = QSslCertificate::fromData(LerArquivo(ca, "certificado da autoridade"), QSsl::Pem);
    return o;
}

PspItau::PspItau(OpcoesPsp opcoes) : opcoes_(std::move(opcoes)) {
    qk::http::Options http = opcoes_.http;
    http.clientCertificate = QSslCertificate(LerArquivo(opcoes_.arqCertificado, "certificado"), QSsl::Pem);
    const QByteArray chave = LerArquivo(opcoes_.arqChavePrivada, "arquivo da chave privada");
    http.clientKey = QSslKey(chave, QSsl::Rsa, QSsl::Pem);
    // QSslKey must be told the algorithm and is null when the file does not match it, so an RSA
    // reading is tried first and an elliptic-curve one second.
    if (http.clientKey.isNull()) http.clientKey = QSslKey(chave, QSsl::Ec, QSsl::Pem);
    if (http.clientCertificate.isNull() || http.clientKey.isNull())
        throw ErroPix("Certificado ou chave privada do PIX inválidos");
    client_ = std::make_unique<qk::http::HttpClient>(http);
}

// Authenticates on first use and keeps the token for the life of the object, so a lookup followed
// by a creation on one connection logs in once. A failed login leaves token_ empty, and the next
// call tries again.
const std::string& PspItau::Token() {
    if (!token_.empty()) return token_;
    qk::http::Request req;
    req.method = "POST";
    req.url = opcoes_.urlToken;
    req.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    req.body = "grant_type=client_credentials";
    req.basicAuth = true;
    req.user = opcoes_.clientId;
    req.password = opcoes_.clientSecret;
    const auto r = client_->Send(req);
    if (r.failure == qk::http::Failure::HttpStatus) Recusa(r, "Autenticação");
    if (r.failure != qk::http::Failure::None) throw ErroPix(r.errorText);
    const json j = json::parse(r.body, nullptr, false);
    token_ = j.is_object() ? Texto(j, "access_token") : std::string();
    if (token_.empty()) throw ErroPix("Resposta do provedor PIX sem token de acesso");
    return token_;
}

// Sends one authenticated request; the first call on a connection also triggers the token request,
// whose errors leave through here as well.
RespostaCobranca PspItau::Chamar(const char* metodo, const std::string& caminho, const std::string& corpo) {
    qk::http::Request req;
    req.method = metodo;
    req.url = opcoes_.urlApi + caminho;
    req.headers = {{"Authorization", "Bearer " + Token()}};
    if (!corpo.empty()) req.headers.push_back({"Content-Type", "application/json"});
    req.body = corpo;
    const auto r = client_->Send(req);
    if (r.failure == qk::http::Failure::HttpStatus) Recusa(r, "Requisição");
    if (r.failure != qk::http::Failure::None) throw ErroPix(r.errorText);
    const json j = json::parse(r.body, nullptr, false);
    // This error has status 0, so CriarCobrancaPixImediata rethrows it instead of creating a
    // second charge when the state of the first is unknown.
    if (!j.is_object()) throw ErroPix("Resposta inválida do provedor PIX");
    RespostaCobranca out;
    out.txid = Texto(j, "txid");
    out.status = Texto(j, "status");
    out.pixCopiaECola = Texto(j, "pixCopiaECola");
    // The location is looked for inside "loc" first and at the top level after that; it may end up
    // empty.
    if (auto loc = j.find("loc"); loc != j.end() && loc->is_object()) out.location = Texto(*loc, "location");
    if (out.location.empty()) out.location = Texto(j, "location");
    return out;
}

namespace {
// Encoding keeps an id with "/" or "?" within a single path segment.
std::string Caminho(const char* base, const std::string& txid) {
    return std::string(base) + QUrl::toPercentEncoding(QString::fromStdString(txid)).toStdString();
}
} // namespace

RespostaCobranca PspItau::CriarCobrancaVencimento(const std::string& txid, const std::string& corpo) {
    return Chamar("PUT", Caminho("/cobv/", txid), corpo);
}
RespostaCobranca PspItau::RevisarCobrancaVencimento(const std::string& txid, const std::string& corpo) {
    return Chamar("PATCH", Caminho("/cobv/", txid), corpo);
}
RespostaCobranca PspItau::ConsultarCobrancaImediata(const std::string& txid) {
    // The query is added after Caminho, which would otherwise escape its "?".
    return Chamar("GET", Caminho("/cob/", txid) + "?revisao=0", "");
}
RespostaCobranca PspItau::CriarCobrancaImediata(const std::string& txid, const std::string& corpo) {
    return Chamar("PUT", Caminho("/cob/", txid), corpo);
}

// The returned function owns the reader. It resolves settings and reads the certificate files anew
// at each use, so changed settings apply to the next connection, and its errors reach the caller
// as ErroPix.
FabricaPsp FabricaPspItau(LeitorConfiguracao ler) {
    return [ler = std::move(ler)](const ConfiguracaoPix& cfg) -> std::unique_ptr<PspPix> {
        return std::make_unique<PspItau>(OpcoesPspDe(cfg, ler));
    };
}

FabricaPsp FabricaPspItau() {
    return FabricaPspItau([](const std::string& chave) { return qk::frame::Setting(chave); });
}

} // namespace qk::bank_slip::pix
