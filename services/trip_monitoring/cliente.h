#pragma once
// A client of the trip-monitoring service over its registered SOAP port type.
// The address and limits are settings under "monitoramento/" (see
// qk::soap::ReadEndpoint); Login and Senha are parameters of every call and
// are never stored. The plain-HTTP bindings are refused, nothing sent.
//
//   std::string erro;
//   auto endpoint = qk::services::trip_monitoring::LeEnderecoMonitoramento(qk::services::trip_monitoring::LeitorPadrao(), erro);
//   qk::services::trip_monitoring::ClienteSivira cliente(*endpoint);
//   qk::soap::RecordPtr r = cliente.Chama(req);   // "<operação>Response"; raises on any failure
//   r->Child("RetornarStatusVeiculoResult")->IntValue("CodigoStatus");
#include <optional>
#include <string>

#include "platform/soap/client.h"
#include "services/trip_monitoring/namespaces.h"
#include "services/trip_monitoring/sivira.h"

namespace qk::services::trip_monitoring {

LeitorConfiguracao LeitorPadrao();

std::optional<qk::soap::Endpoint> LeEnderecoMonitoramento(const LeitorConfiguracao& setting, std::string& erro);

class ClienteSivira {
public:
    explicit ClienteSivira(qk::soap::Endpoint endpoint);

    // `requisicao` is a record of an operation's request element
    // (Requisicao). Returns the response element, whose result member
    // ("<operação>Result") is present and not nil; GravarLog's holds nothing.
    // A SOAP fault, a transport failure, an HTTP error, a reply outside the
    // contract, a missing or nil result and a call through a plain-HTTP
    // binding (`porta`) raise qk::soap::SoapException.
    qk::soap::RecordPtr Chama(const qk::soap::Record& requisicao, const qk::soap::PortContract& porta = PortaSoap());

private:
    qk::soap::SoapClient soap_;
};

} // namespace qk::services::trip_monitoring
