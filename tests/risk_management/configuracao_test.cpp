// The trip-request service's namespaces and address come from the settings;
// its access code is never among them.
#include <gtest/gtest.h>

#include <map>

#include "services/risk_management/cliente.h"
#include "services/risk_management/namespaces.h"

namespace qk::services::risk_management {
namespace {

LeitorConfiguracao De(std::map<std::string, std::string> valores) {
    return [valores](const std::string& k, const std::string& def) {
        auto it = valores.find(k);
        return it == valores.end() ? def : it->second;
    };
}

TEST(ConfiguracaoRisco, NamespacesPadraoCompartilhadosEProprios) {
    Namespaces n = LeNamespaces(De({}));
    EXPECT_EQ(n.servico, "http://tempuri.org/");
    EXPECT_EQ(n.dataContractBase, "http://schemas.datacontract.org");
    n = LeNamespaces(De({{"soap/service_namespace", "urn:servicos"},
                         {"soap/data_contract_namespace_base", "http://contratos.exemplo"}}));
    EXPECT_EQ(n.servico, "urn:servicos/");
    EXPECT_EQ(n.dataContractBase, "http://contratos.exemplo");
    n = LeNamespaces(De({{"soap/service_namespace", "urn:servicos"}, {"risco/service_namespace", "http://smp.exemplo/"},
                         {"risco/data_contract_namespace_base", "http://dc.exemplo"}}));
    EXPECT_EQ(n.servico, "http://smp.exemplo/");
    EXPECT_EQ(n.dataContractBase, "http://dc.exemplo");
}

TEST(ConfiguracaoRisco, EnderecoDoServico) {
    std::string erro;
    auto e = LeEnderecoRisco(De({{"risco/url", "https://smp.exemplo/SMP.svc"}, {"risco/timeout", "90"}}), erro);
    ASSERT_TRUE(e) << erro;
    EXPECT_EQ(e->url, "https://smp.exemplo/SMP.svc");
    EXPECT_FALSE(e->basicAuth);
    EXPECT_TRUE(e->user.empty());
    EXPECT_TRUE(e->password.empty());
    EXPECT_EQ(e->http.connectTimeoutMs, 10000);
    EXPECT_EQ(e->http.totalTimeoutMs, 90000);
    // Plain http to this machine, or where the setting allows it.
    EXPECT_TRUE(LeEnderecoRisco(De({{"risco/url", "http://127.0.0.1:8080/SMP.svc"}}), erro)) << erro;
    EXPECT_TRUE(LeEnderecoRisco(De({{"risco/url", "http://10.0.0.5/SMP.svc"}, {"risco/allow_plain_http", "true"}}), erro))
        << erro;
}

TEST(ConfiguracaoRisco, EnderecoRecusado) {
    struct Caso { std::map<std::string, std::string> valores; std::string mensagem; };
    const Caso casos[] = {
        {{}, "O endereço do serviço de gerenciamento de risco não está configurado (risco/url)."},
        {{{"risco/url", "https://erp:segredo@smp.exemplo/SMP.svc"}},
         "O endereço do serviço de gerenciamento de risco não pode trazer credenciais (risco/url); elas são "
         "informadas em cada chamada."},
        {{{"risco/url", "http://smp.exemplo/SMP.svc"}},
         "O endereço do serviço de gerenciamento de risco usa http sem criptografia, e as credenciais vão em cada "
         "chamada: use https ou permita com risco/allow_plain_http."},
        {{{"risco/url", "ftp://smp.exemplo/SMP.svc"}},
         "O endereço do serviço de gerenciamento de risco não é um endereço http ou https válido (risco/url)."},
        {{{"risco/url", "https://smp.exemplo/"}, {"risco/connect_timeout", "0"}},
         "O tempo limite do serviço de gerenciamento de risco deve ser um número de segundos entre 1 e 86400."},
    };
    for (const Caso& c : casos) {
        std::string erro;
        EXPECT_FALSE(LeEnderecoRisco(De(c.valores), erro)) << c.mensagem;
        EXPECT_EQ(erro, c.mensagem);
    }
}

} // namespace
} // namespace qk::services::risk_management
