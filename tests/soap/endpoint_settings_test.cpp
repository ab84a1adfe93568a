// An outside service's address from the settings when its credentials are
// call parameters: the address never carries credentials, and plain http
// goes only to this machine or where the service's setting allows it.
#include <gtest/gtest.h>

#include <map>

#include "platform/soap/endpoint_settings.h"

namespace qk::soap {
namespace {

// The lambda holds its own copy of the map, so the reader stays valid after the argument is gone.
// The default is returned for a missing key only: a key with an empty value yields the empty
// string.
SettingReader De(std::map<std::string, std::string> valores) {
    return [valores](const std::string& k, const std::string& def) {
        auto it = valores.find(k);
        return it == valores.end() ? def : it->second;
    };
}

TEST(EndpointSettings, PlainHttpOnlyToThisMachineOrWhenAllowed) {
    struct Caso { std::string url; std::string permite; bool aceito; };
    // Permission takes the exact word "true", so "sim" does not grant it. An address in a private
    // network is not this machine and needs permission as well. A user name in the address is
    // refused even over https, with permission or on the loopback address, and so is an address
    // without a scheme.
    const Caso casos[] = {
        {"https://svc.exemplo/x", "", true},
        {"http://127.0.0.1:8080/x", "", true},
        {"http://[::1]:8080/x", "", true},
        {"http://localhost/x", "", true},
        {"http://svc.exemplo/x", "", false},
        {"http://192.168.0.10/x", "", false},
        {"http://192.168.0.10/x", "sim", false},
        {"http://192.168.0.10/x", "true", true},
        {"https://u:p@svc.exemplo/x", "true", false},
        {"http://u@127.0.0.1/x", "", false},
        {"svc.exemplo/x", "", false},
    };
    for (const Caso& c : casos) {
        std::string erro;
        // The first text is the prefix of the setting keys, as in svc/url. The second is the
        // service's name as it appears in messages.
        auto e = ReadEndpoint(De({{"svc/url", c.url}, {"svc/allow_plain_http", c.permite}}), "svc", "X", erro);
        EXPECT_EQ(bool(e), c.aceito) << c.url << " " << c.permite << ": " << erro;
        if (e) {
            EXPECT_EQ(e->url, c.url);
            EXPECT_FALSE(e->basicAuth);
            EXPECT_TRUE(e->user.empty() && e->password.empty());
        } else {
            // A search backwards from position 0 can match only at the start, so this checks how
            // the message begins.
            EXPECT_EQ(erro.rfind("O endereço do serviço X ", 0), 0u) << erro;
        }
    }
}

TEST(EndpointSettings, LimitsAndTheirDefaults) {
    std::string erro;
    auto e = ReadEndpoint(De({{"svc/url", "https://svc.exemplo/x"}}), "svc", "X", erro);
    ASSERT_TRUE(e) << erro;
    EXPECT_EQ(e->http.connectTimeoutMs, 10000);
    EXPECT_EQ(e->http.totalTimeoutMs, 30000);
    // Without a setting, the HTTP reply and the XML reader share the same limit of 8388608 bytes.
    EXPECT_EQ(e->http.maxReplyBytes, 8 * 1024 * 1024);
    EXPECT_EQ(e->limits.maxBytes, 8 * 1024 * 1024);
    e = ReadEndpoint(De({{"svc/url", "https://svc.exemplo/x"}, {"svc/connect_timeout", "3"}, {"svc/timeout", "86400"},
                         {"svc/max_reply_bytes", "4096"}}),
                     "svc", "X", erro);
    ASSERT_TRUE(e) << erro;
    // The settings are in seconds and the endpoint in milliseconds, so 3 becomes 3000. The longest
    // timeout allowed, 86400, becomes 86400000, which still fits in 32 bits.
    EXPECT_EQ(e->http.connectTimeoutMs, 3000);
    EXPECT_EQ(e->http.totalTimeoutMs, 86400000);
    EXPECT_EQ(e->limits.maxBytes, 4096);
    struct Caso { const char* chave; const char* valor; const char* mensagem; };
    // Each row breaks one rule beside a valid address: 86401 is one second past the longest
    // timeout, 0 is the first size below the allowed ones, and the certificate file does not
    // exist. The last row shows that the file is looked at while the settings are read, before any
    // call is made.
    for (const Caso& c : {Caso{"svc/timeout", "86401", "O tempo limite do serviço X deve ser um número de segundos entre 1 e 86400."},
                          Caso{"svc/max_reply_bytes", "0", "O tamanho máximo da resposta do serviço X deve ser um número positivo de bytes."},
                          Caso{"svc/ca_file", "/nao/existe.pem", "O arquivo de certificados do serviço X não pôde ser lido: /nao/existe.pem"}}) {
        EXPECT_FALSE(ReadEndpoint(De({{"svc/url", "https://svc.exemplo/x"}, {c.chave, c.valor}}), "svc", "X", erro));
        EXPECT_EQ(erro, c.mensagem);
    }
}

} // namespace
} // namespace qk::soap
