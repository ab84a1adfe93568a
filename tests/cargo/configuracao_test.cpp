// The service's namespaces and address come from the settings, with the
// peers' .NET defaults for the namespaces and no default for the address.
#include <gtest/gtest.h>

#include <map>

#include "services/cargo/cliente.h"
#include "services/cargo/namespaces.h"

namespace qk::services::cargo {
namespace {

// Makes a settings reader out of a map. The map is captured by copy, so the reader stays valid
// after the temporary passed in is gone. A missing key yields the caller's default, which is what
// lets the tests see the defaults of the code they exercise.
LeitorConfiguracao De(std::map<std::string, std::string> valores) {
    return [valores](const std::string& k, const std::string& def) {
        auto it = valores.find(k);
        return it == valores.end() ? def : it->second;
    };
}

TEST(ConfiguracaoCargas, NamespacesPadraoEConfigurados) {
    Namespaces n = LeNamespaces(De({}));
    EXPECT_EQ(n.servico, "http://tempuri.org/");
    EXPECT_EQ(n.dataContractBase, "http://schemas.datacontract.org");
    EXPECT_EQ(n.arrays, "http://schemas.microsoft.com/2003/10/Serialization/Arrays");
    EXPECT_EQ(n.mensagem, "http://schemas.microsoft.com/Message");
    n = LeNamespaces(De({{"soap/service_namespace", "urn:cargas"},
                         {"soap/data_contract_namespace_base", "http://contratos.exemplo"},
                         {"soap/arrays_namespace", "urn:arrays"},
                         {"soap/message_namespace", "urn:msg"}}));
    // The slash is added to the service namespace alone: urn:cargas becomes urn:cargas/, while the
    // other three come back exactly as set.
    EXPECT_EQ(n.servico, "urn:cargas/");   // the SOAP action follows it with "ICargas/…"
    EXPECT_EQ(n.dataContractBase, "http://contratos.exemplo");
    EXPECT_EQ(n.arrays, "urn:arrays");
    EXPECT_EQ(n.mensagem, "urn:msg");
}

TEST(ConfiguracaoCargas, EnderecoDoServico) {
    std::string erro;
    auto e = LeEnderecoCargas(De({{"cargas/url", "https://tms.exemplo/Cargas.svc"}, {"cargas/user", "erp"},
                                  {"cargas/password", "segredo"}, {"cargas/connect_timeout", "4"},
                                  {"cargas/timeout", "90"}, {"cargas/max_reply_bytes", "1000000"}}),
                              erro);
    ASSERT_TRUE(e) << erro;
    EXPECT_EQ(e->url, "https://tms.exemplo/Cargas.svc");
    // No setting turns authentication on: having a user is enough, and the second address, without
    // one, has it off.
    EXPECT_TRUE(e->basicAuth);
    EXPECT_EQ(e->user, "erp");
    EXPECT_EQ(e->password, "segredo");
    // The settings are in seconds and the client's fields in milliseconds: 4 becomes 4000 and 90
    // becomes 90000.
    EXPECT_EQ(e->http.connectTimeoutMs, 4000);
    EXPECT_EQ(e->http.totalTimeoutMs, 90000);
    EXPECT_EQ(e->http.maxReplyBytes, 1000000);
    // One setting feeds two limits, the bytes accepted from the network and the bytes the parser
    // takes, so they cannot drift apart.
    EXPECT_EQ(e->limits.maxBytes, 1000000);
    EXPECT_FALSE(e->http.allowPlainCredentials);

    e = LeEnderecoCargas(De({{"cargas/url", "http://10.0.0.5/Cargas.svc"}, {"cargas/allow_plain_http", "true"}}), erro);
    ASSERT_TRUE(e) << erro;
    EXPECT_FALSE(e->basicAuth);
    // With nothing configured the limits are 10 seconds to connect, 30 for the whole call and 8
    // MiB, that is 8388608 bytes, for the reply.
    EXPECT_EQ(e->http.connectTimeoutMs, 10000);
    EXPECT_EQ(e->http.totalTimeoutMs, 30000);
    EXPECT_EQ(e->http.maxReplyBytes, 8 * 1024 * 1024);
    EXPECT_TRUE(e->http.allowPlainCredentials);
}

TEST(ConfiguracaoCargas, EnderecoAusenteOuInvalidoEhRecusado) {
    struct Caso { std::map<std::string, std::string> valores; std::string mensagem; };
    const std::string url = "https://tms.exemplo/Cargas.svc";
    // After the first, each row keeps a good address and breaks one other setting, so the message
    // can come from that setting alone. Both timeouts share one message, given for a number out of
    // range (0) as well as for text (dez). The last row relies on the file not existing where the
    // tests run.
    const Caso casos[] = {
        {{}, "O endereço do serviço de cargas não está configurado (cargas/url)."},
        {{{"cargas/url", url}, {"cargas/timeout", "0"}},
         "O tempo limite do serviço de cargas deve ser um número de segundos entre 1 e 86400."},
        {{{"cargas/url", url}, {"cargas/connect_timeout", "dez"}},
         "O tempo limite do serviço de cargas deve ser um número de segundos entre 1 e 86400."},
        {{{"cargas/url", url}, {"cargas/max_reply_bytes", "-1"}},
         "O tamanho máximo da resposta do serviço de cargas deve ser um número positivo de bytes."},
        {{{"cargas/url", url}, {"cargas/ca_file", "/nao/existe.pem"}},
         "O arquivo de certificados do serviço de cargas não pôde ser lido: /nao/existe.pem"},
    };
    for (const Caso& c : casos) {
        std::string erro;
        EXPECT_FALSE(LeEnderecoCargas(De(c.valores), erro)) << c.mensagem;
        EXPECT_EQ(erro, c.mensagem);
    }
}

} // namespace
} // namespace qk::services::cargo
