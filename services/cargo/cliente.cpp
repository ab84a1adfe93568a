/*
 * Turns configuration settings into a checked SOAP endpoint and makes calls through it. Settings
 * are read through a function passed in, so the same checks work on any source. The first bad
 * setting ends the reading with a message in erro and no endpoint; ClienteCargas then takes a
 * finished endpoint and sends each request over it.
 */
#include "services/cargo/cliente.h"

#include <QSslCertificate>

#include "frame/settings.h"
#include "services/cargo/icargas.h"

namespace qk::services::cargo {
namespace {

// Whole seconds from 1 to a day, or nullopt.
std::optional<int> Segundos(const std::string& texto) {
    // Text that does not parse as an integer is refused like a value out of range.
    auto v = qk::soap::ParseInt(texto);
    if (!v || *v < 1 || *v > 86400) return std::nullopt;
    return *v;
}

} // namespace

LeitorConfiguracao LeitorPadrao() {
    return [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); };
}

std::optional<qk::soap::Endpoint> LeEndereco(const LeitorConfiguracao& setting, const std::string& grupo, const std::string& servico,
                                             std::string& erro) {
    // The group prefixes each key, so "cargas" reads "cargas/url", "cargas/timeout" and so on.
    const std::string g = grupo + "/";
    qk::soap::Endpoint e;
    e.url = setting(g + "url", "");
    if (e.url.empty()) {
        erro = "O endereço do serviço " + servico + " não está configurado (" + g + "url).";
        return std::nullopt;
    }
    e.user = setting(g + "user", "");
    e.password = setting(g + "password", "");
    // A user name alone turns basic authentication on; an empty one leaves it off even if a
    // password is set.
    e.basicAuth = !e.user.empty();
    auto connect = Segundos(setting(g + "connect_timeout", "10"));
    auto total = Segundos(setting(g + "timeout", "30"));
    if (!connect || !total) {
        erro = "O tempo limite do serviço " + servico + " deve ser um número de segundos entre 1 e 86400.";
        return std::nullopt;
    }
    // The upper limit of 86400 seconds becomes 86,400,000 milliseconds, which still fits a 32-bit
    // int.
    e.http.connectTimeoutMs = *connect * 1000;
    e.http.totalTimeoutMs = *total * 1000;
    auto bytes = qk::soap::ParseLong(setting(g + "max_reply_bytes", std::to_string(8 * 1024 * 1024)));
    if (!bytes || *bytes < 1) {
        erro = "O tamanho máximo da resposta do serviço " + servico + " deve ser um número positivo de bytes.";
        return std::nullopt;
    }
    e.http.maxReplyBytes = *bytes;
    // The same limit, 8 MiB by default, bounds both the HTTP reply and the SOAP reading.
    e.limits.maxBytes = *bytes;
    // Only the exact text "true" permits it; "1" or "True" counts as no.
    e.http.allowPlainCredentials = setting(g + "allow_plain_http", "") == "true";
    if (std::string ca = setting(g + "ca_file", ""); !ca.empty()) {
        e.http.caCertificates = QSslCertificate::fromPath(QString::fromStdString(ca), QSsl::Pem);
        // A missing file and one without PEM certificates both give an empty list, so either is
        // reported as unreadable.
        if (e.http.caCertificates.isEmpty()) {
            erro = "O arquivo de certificados do serviço " + servico + " não pôde ser lido: " + ca;
            return std::nullopt;
        }
    }
    return e;
}

std::optional<qk::soap::Endpoint> LeEnderecoCargas(const LeitorConfiguracao& setting, std::string& erro) {
    return LeEndereco(setting, "cargas", "de cargas", erro);
}

ClienteCargas::ClienteCargas(qk::soap::Endpoint endpoint) : soap_(std::move(endpoint)) {}

qk::soap::RecordPtr ClienteCargas::Chama(const qk::soap::Record& requisicao, qk::soap::SoapError& erro) {
    return qk::soap::CallForResult(soap_, ICargas(), requisicao, erro);
}

} // namespace qk::services::cargo
