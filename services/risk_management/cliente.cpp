#include "services/risk_management/cliente.h"

#include "frame/settings.h"
#include "platform/soap/endpoint_settings.h"
#include "platform/soap/registry.h"
#include "services/risk_management/ismp.h"

namespace qk::risco {

LeitorConfiguracao LeitorPadrao() {
    return [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); };
}

std::optional<qk::soap::Endpoint> LeEnderecoRisco(const LeitorConfiguracao& setting, std::string& erro) {
    return qk::soap::ReadEndpoint(setting, "risco", "de gerenciamento de risco", erro);
}

ClienteISMP::ClienteISMP(qk::soap::Endpoint endpoint) : soap_(std::move(endpoint)) {}

qk::soap::RecordPtr ClienteISMP::Chama(const qk::soap::Record& requisicao) {
    const std::string& operacao = requisicao.Type().name;
    const qk::soap::RecordType* resposta = Resposta(operacao);
    const qk::soap::PortType* port = qk::soap::InvokableRegistry::Global().Find(kISMP);
    if (!resposta || Requisicao(operacao) != &requisicao.Type() || !port) {
        qk::soap::SoapError erro;
        erro.kind = qk::soap::SoapError::Kind::Serialise;
        erro.text = "A operação " + operacao + " não está registrada em " + kISMP + ".";
        throw qk::soap::SoapException(erro);
    }
    return soap_.Invoke(*port, requisicao, *resposta);
}

} // namespace qk::risco
