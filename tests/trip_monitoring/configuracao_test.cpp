// The trip-monitoring service's namespace and address come from the
// settings; Login and Senha are never among them.
#include <gtest/gtest.h>

#include <map>

#include "services/trip_monitoring/cliente.h"

namespace qk::services::trip_monitoring {
namespace {

// The returned reader holds its own copy of the map, so it stays valid after the temporary passed
// in is gone. A key missing from the map yields the caller's default, which is how De({}) brings
// out the built-in defaults.
LeitorConfiguracao De(std::map<std::string, std::string> valores) {
    return [valores](const std::string& k, const std::string& def) {
        auto it = valores.find(k);
        return it == valores.end() ? def : it->second;
    };
}

TEST(ConfiguracaoSivira, NamespaceEEndereco) {
    EXPECT_EQ(LeNamespace(De({})), "http://localhost/sivirafull/Service.asmx");
    EXPECT_EQ(LeNamespace(De({{"monitoramento/namespace", "http://rastreio.exemplo/sivirafull/Service.asmx"}})),
              "http://rastreio.exemplo/sivirafull/Service.asmx");
    std::string erro;
    // Settings arrive as text, so the limit "65536" must come out as the number 65536. An https
    // address needs no further permission.
    auto e = LeEnderecoMonitoramento(De({{"monitoramento/url", "https://rastreio.exemplo/sivirafull/Service.asmx"},
                                         {"monitoramento/max_reply_bytes", "65536"}}),
                                     erro);
    ASSERT_TRUE(e) << erro;
    EXPECT_FALSE(e->basicAuth);
    EXPECT_EQ(e->limits.maxBytes, 65536);
    // The same erro string is reused for both refusals. Each failing call has to replace its
    // content, because the two messages are compared whole.
    EXPECT_FALSE(LeEnderecoMonitoramento(De({{"monitoramento/url", "http://rastreio.exemplo/sivirafull/Service.asmx"}}),
                                         erro));
    EXPECT_EQ(erro, "O endereço do serviço de monitoramento de viagens usa http sem criptografia, e as credenciais vão "
                    "em cada chamada: use https ou permita com monitoramento/allow_plain_http.");
    EXPECT_FALSE(LeEnderecoMonitoramento(De({}), erro));
    EXPECT_EQ(erro, "O endereço do serviço de monitoramento de viagens não está configurado (monitoramento/url).");
}

} // namespace
} // namespace qk::services::trip_monitoring
