/*
 * Calls the provider server through one of its two port types, chosen by the Porta value given at
 * construction. Chama screens each request by its operation name, then sends it with the contract
 * of that port.
 */
#include "services/provider_server/cliente.h"

#include "frame/settings.h"
#include "services/provider_server/contrato.h"

namespace qk::services::provider_server {

qk::soap::SettingReader LeitorPadrao() {
    return [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); };
}

std::optional<qk::soap::Endpoint> LeEnderecoProvedor(Porta porta, const qk::soap::SettingReader& setting,
                                                     std::string& erro) {
    // A value other than Cep falls to the NF-e settings, just as it falls to ContratoIKVB in
    // Chama.
    if (porta == Porta::Cep)
        return qk::soap::ReadEndpoint(setting, "provedor_cep", "de consulta de CEP", erro);
    return qk::soap::ReadEndpoint(setting, "provedor_nfe", "de NF-e recebidas", erro);
}

ClienteProvedor::ClienteProvedor(Porta porta, qk::soap::Endpoint endpoint)
    : porta_(porta), soap_(std::move(endpoint)) {}

qk::soap::RecordPtr ClienteProvedor::Chama(const qk::soap::Record& requisicao, qk::soap::SoapError& erro) {
    const std::string& operacao = requisicao.Type().name;
    // Tested before anything reaches the SOAP client: "AS_Execute" ends here, while "ConsultaCep"
    // goes on.
    if (ChamadaDeProvedor(operacao)) {
        erro = qk::soap::RefusedError("A operação " + operacao +
                                      " do servidor provedor não é oferecida por este sistema. Nada foi enviado.");
        return nullptr;
    }
    return qk::soap::CallOperation(soap_, porta_ == Porta::Cep ? ContratoIKVBCep() : ContratoIKVB(), requisicao, erro);
}

} // namespace qk::services::provider_server
