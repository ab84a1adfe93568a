#include "platform/soap/endpoint_settings.h"

#include <QSslCertificate>

namespace qk::soap {
namespace {

// Whole seconds from 1 to a day, or nullopt.
std::optional<int> Seconds(const std::string& text) {
    auto v = ParseInt(text);
    if (!v || *v < 1 || *v > 86400) return std::nullopt;
    return *v;
}

} // namespace

std::optional<Endpoint> EndpointFromSettings(const SettingReader& setting, const std::string& prefix,
                                             const std::string& servico, std::string& erro) {
    Endpoint e;
    e.url = setting(prefix + "/url", "");
    if (e.url.empty()) {
        erro = "O endereço do serviço " + servico + " não está configurado (" + prefix + "/url).";
        return std::nullopt;
    }
    auto connect = Seconds(setting(prefix + "/connect_timeout", "10"));
    auto total = Seconds(setting(prefix + "/timeout", "30"));
    if (!connect || !total) {
        erro = "O tempo limite do serviço " + servico + " deve ser um número de segundos entre 1 e 86400.";
        return std::nullopt;
    }
    e.http.connectTimeoutMs = *connect * 1000;
    e.http.totalTimeoutMs = *total * 1000;
    auto bytes = ParseLong(setting(prefix + "/max_reply_bytes", std::to_string(8 * 1024 * 1024)));
    if (!bytes || *bytes < 1) {
        erro = "O tamanho máximo da resposta do serviço " + servico + " deve ser um número positivo de bytes.";
        return std::nullopt;
    }
    e.http.maxReplyBytes = *bytes;
    e.limits.maxBytes = *bytes;
    e.http.allowPlainCredentials = setting(prefix + "/allow_plain_http", "") == "true";
    if (std::string ca = setting(prefix + "/ca_file", ""); !ca.empty()) {
        e.http.caCertificates = QSslCertificate::fromPath(QString::fromStdString(ca), QSsl::Pem);
        if (e.http.caCertificates.isEmpty()) {
            erro = "O arquivo de certificados do serviço " + servico + " não pôde ser lido: " + ca;
            return std::nullopt;
        }
    }
    return e;
}

} // namespace qk::soap
