/*
 * Binds the trip-monitoring contract to the shared SOAP layer: settings give an endpoint, the
 * client is built from it, and a call gives back a reply or throws.
 */
#include "services/trip_monitoring/cliente.h"

#include "frame/settings.h"
#include "platform/soap/endpoint_settings.h"

namespace qk::services::trip_monitoring {

LeitorConfiguracao LeitorPadrao() {
    return [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); };
}

std::optional<qk::soap::Endpoint> LeEnderecoMonitoramento(const LeitorConfiguracao& setting, std::string& erro) {
    return qk::soap::ReadEndpoint(setting, "monitoramento", "de monitoramento de viagens", erro);
}

ClienteSivira::ClienteSivira(qk::soap::Endpoint endpoint) : soap_(std::move(endpoint)) {}

qk::soap::RecordPtr ClienteSivira::Chama(const qk::soap::Record& requisicao, const qk::soap::PortContract& porta) {
    qk::soap::SoapError erro;
    // A statement of its own, so that erro is filled before ReplyOrThrow receives it.
    qk::soap::RecordPtr resposta = qk::soap::CallOperation(soap_, porta, requisicao, erro);
    return qk::soap::ReplyOrThrow(std::move(resposta), erro);
}

} // namespace qk::services::trip_monitoring
