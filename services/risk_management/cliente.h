#pragma once
// A client of the trip-request service over the registered port type ISMP.
// The address and limits are settings under "risco/" (see
// qk::soap::ReadEndpoint); the access code `token` is a parameter of every
// call and is never stored.
//
//   std::string erro;
//   auto endpoint = qk::services::risk_management::LeEnderecoRisco(qk::services::risk_management::LeitorPadrao(), erro);
//   qk::services::risk_management::ClienteISMP cliente(*endpoint);
//   qk::soap::Record req(*qk::services::risk_management::Requisicao("BuscaListaSMP"));
//   req.Set("token", int32_t{token});
//   qk::soap::RecordPtr r = cliente.Chama(req);   // RetornoBuscaListaSMP; raises on any failure
#include <optional>
#include <string>

#include "platform/soap/client.h"
#include "services/risk_management/namespaces.h"

namespace qk::services::risk_management {

// qk::frame::Setting: the environment, then the settings file.
LeitorConfiguracao LeitorPadrao();

std::optional<qk::soap::Endpoint> LeEnderecoRisco(const LeitorConfiguracao& setting, std::string& erro);

class ClienteISMP {
public:
    explicit ClienteISMP(qk::soap::Endpoint endpoint);

    // `requisicao` is a record of an operation's request element (Requisicao);
    // returns that operation's reply model. A SOAP fault, a transport failure,
    // an HTTP error, a reply outside the contract and a reply whose result is
    // absent or nil raise qk::soap::SoapException: never an empty success.
    qk::soap::RecordPtr Chama(const qk::soap::Record& requisicao);

private:
    qk::soap::SoapClient soap_;
};

} // namespace qk::services::risk_management
