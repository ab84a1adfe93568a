#include "services/trip_monitoring/cliente.h"

#include "frame/settings.h"
#include "platform/soap/endpoint_settings.h"
#include "platform/soap/registry.h"

namespace qk::monitoramento {

LeitorConfiguracao LeitorPadrao() {
    return [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); };
}

std::optional<qk::soap::Endpoint> LeEnderecoMonitoramento(const LeitorConfiguracao& setting, std::string& erro) {
    return qk::soap::ReadEndpoint(setting, "monitoramento", "de monitoramento de viagens", erro);
}

ClienteSivira::ClienteSivira(qk::soap::Endpoint endpoint) : soap_(std::move(endpoint)) {}

qk::soap::RecordPtr ClienteSivira::Chama(const qk::soap::Record& requisicao, const std::string& porta) {
    const std::string& operacao = requisicao.Type().name;
    const OperacaoSivira* op = OperacaoSoap(operacao);
    const qk::soap::PortType* port = qk::soap::InvokableRegistry::Global().Find(porta);
    if (!op || Requisicao(operacao) != &requisicao.Type() || !port) {
        qk::soap::SoapError erro;
        erro.kind = qk::soap::SoapError::Kind::Serialise;
        erro.text = "A operação " + operacao + " não está registrada em " + porta + ".";
        throw qk::soap::SoapException(erro);
    }
    const std::string resultado = op->resultado.tipo == ResultadoSivira::Nenhum ? std::string() : operacao + "Result";
    return soap_.InvokeDocument(*port, requisicao, *Resposta(operacao), resultado);
}

} // namespace qk::monitoramento
