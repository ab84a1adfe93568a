/*
 * Turns one service's text settings into an Endpoint, or into a Portuguese message for the user.
 * The address is checked first, then the timeouts, the reply cap and the certificate file; the
 * first failed check ends the read, so only one problem is reported at a time. The caller's error
 * string is written on failure and left as it was on success.
 */
#include "platform/soap/endpoint_settings.h"

#include <QSslCertificate>
#include <QUrl>

#include "platform/http/http_client.h"

namespace qk::soap {
namespace {

// Whole seconds from 1 to a day, or nullopt.
std::optional<int> Seconds(const std::string& text) {
    auto v = ParseInt(text);
    // At most 86400, so the later conversion to milliseconds gives 86,400,000, which fits a 32-bit
    // int.
    if (!v || *v < 1 || *v > 86400) return std::nullopt;
    return *v;
}

} // namespace

std::optional<Endpoint> ReadEndpoint(const SettingReader& setting, const std::string& prefix,
                                     const std::string& service, std::string& error) {
    Endpoint e;
    const std::string key = prefix + "/url";
    e.url = setting(key, "");
    if (e.url.empty()) {
        error = "O endereço do serviço " + service + " não está configurado (" + key + ").";
        return std::nullopt;
    }
    // StrictMode makes a malformed address invalid instead of letting QUrl repair it silently.
    const QUrl url(QString::fromStdString(e.url), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
        error = "O endereço do serviço " + service + " não é um endereço http ou https válido (" + key + ").";
        return std::nullopt;
    }
    if (!url.userInfo().isEmpty()) {
        error = "O endereço do serviço " + service + " não pode trazer credenciais (" + key +
                "); elas são informadas em cada chamada.";
        return std::nullopt;
    }
    // Compared with the exact text "true": "True" or "1" leaves plain http refused.
    e.http.allowPlainCredentials = setting(prefix + "/allow_plain_http", "") == "true";
    if (scheme == "http" && !e.http.allowPlainCredentials && !http::IsLoopbackHost(url.host().toStdString())) {
        error = "O endereço do serviço " + service + " usa http sem criptografia, e as credenciais vão em cada "
                "chamada: use https ou permita com " + prefix + "/allow_plain_http.";
        return std::nullopt;
    }
    auto connect = Seconds(setting(prefix + "/connect_timeout", "10"));
    auto total = Seconds(setting(prefix + "/timeout", "30"));
    if (!connect || !total) {
        error = "O tempo limite do serviço " + service + " deve ser um número de segundos entre 1 e 86400.";
        return std::nullopt;
    }
    e.http.connectTimeoutMs = *connect * 1000;
    e.http.totalTimeoutMs = *total * 1000;
    // The default passes through the same parsing as a configured value, as the text "8388608".
    auto bytes = ParseLong(setting(prefix + "/max_reply_bytes", std::to_string(8 * 1024 * 1024)));
    if (!bytes || *bytes < 1) {
        error = "O tamanho máximo da resposta do serviço " + service + " deve ser um número positivo de bytes.";
        return std::nullopt;
    }
    // One number caps both the HTTP reply and the SOAP limits, so the two can't disagree.
    e.http.maxReplyBytes = *bytes;
    e.limits.maxBytes = *bytes;
    if (std::string ca = setting(prefix + "/ca_file", ""); !ca.empty()) {
        e.http.caCertificates = QSslCertificate::fromPath(QString::fromStdString(ca), QSsl::Pem);
        // fromPath reports no error of its own; an empty list is the only sign that no certificate
        // was loaded.
        if (e.http.caCertificates.isEmpty()) {
            error = "O arquivo de certificados do serviço " + service + " não pôde ser lido: " + ca;
            return std::nullopt;
        }
    }
    return e;
}

} // namespace qk::soap
