#include "services/provider_server/cliente.h"

#include "frame/settings.h"
#include "platform/soap/registry.h"
#include "services/provider_server/contrato.h"

namespace qk::provedor {

qk::soap::SettingReader LeitorPadrao() {
    return [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); };
}

std::optional<qk::soap::Endpoint> LeEnderecoProvedor(Porta porta, const qk::soap::SettingReader& setting,
                                                     std::string& erro) {
    if (porta == Porta::Cep)
        return qk::soap::ReadEndpoint(setting, "provedor_cep", "de consulta de CEP", erro);
    return qk::soap::ReadEndpoint(setting, "provedor_nfe", "de NF-e recebidas", erro);
}

ClienteProvedor::ClienteProvedor(Porta porta, qk::soap::Endpoint endpoint)
    : porta_(porta), soap_(std::move(endpoint)) {}

qk::soap::RecordPtr ClienteProvedor::Chama(const qk::soap::Record& requisicao, qk::soap::SoapError& erro) {
    erro = {};
    const std::string& operacao = requisicao.Type().name;
    const qk::soap::PortContract& contrato = porta_ == Porta::Cep ? ContratoIKVBCep() : ContratoIKVB();
    if (ChamadaDeProvedor(operacao)) {
        erro.kind = qk::soap::SoapError::Kind::Refused;
        erro.text = "A operação " + operacao + " do servidor provedor não é oferecida por este sistema. Nada foi enviado.";
        return nullptr;
    }
    const qk::soap::PortType* port = qk::soap::InvokableRegistry::Global().Find(contrato.Port());
    if (!port) {
        erro.kind = qk::soap::SoapError::Kind::Refused;
        erro.text = "O tipo de porta " + contrato.Port() + " não está registrado. Nada foi enviado.";
        return nullptr;
    }
    return qk::soap::CallOperation(soap_, *port, contrato, requisicao, erro);
}

} // namespace qk::provedor
