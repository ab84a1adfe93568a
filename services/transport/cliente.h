#pragma once
// A client of one of the NF-e, CT-e and MDF-e port types over its registered
// contract. Each port type has its own address and limits as settings (the
// keys of qk::services::cargo::LeEndereco under "transporte_nfe/", "transporte_cte/" and
// "transporte_mdfe/"); the namespaces are the service's (qk::services::cargo::Namespaces).
// A call hands back the operation's reply wrapper, owned by the caller; a
// fault, a transport failure, an HTTP error, a reply outside the contract and
// a missing or nil result are errors, never an empty success.
//
//   std::string erro;
//   auto endpoint = qk::services::transport::LeEnderecoTransporte(qk::services::cargo::LeitorPadrao(), qk::services::transport::PortaMDFe(), erro);
//   qk::services::transport::ClienteTransporte cliente(qk::services::transport::PortaMDFe(), *endpoint);
//   qk::soap::Record req(*qk::services::transport::PortaMDFe().Request("ConsultaStatusMDFePorChaveCTe"));
//   req.Set("chaveCTe", std::string("3519…"));
//   qk::soap::RecordPtr reply = cliente.Invoca(req);   // RetornoOfStatusMDFeCgwIm_SdB; throws SoapException
#include <optional>
#include <string>

#include "platform/soap/client.h"
#include "services/cargo/namespaces.h"
#include "services/transport/portas.h"

namespace qk::services::transport {

// The settings group of a port type ("transporte_nfe") and the service's name in messages ("de NF-e").
std::string GrupoConfiguracao(const qk::soap::PortContract& porta);
std::optional<qk::soap::Endpoint> LeEnderecoTransporte(const qk::services::cargo::LeitorConfiguracao& setting,
                                                       const qk::soap::PortContract& porta, std::string& erro);

class ClienteTransporte {
public:
    ClienteTransporte(const qk::soap::PortContract& porta, qk::soap::Endpoint endpoint);

    // `requisicao` is a record of one of the port type's request types
    // (PortContract::Request); nullptr with `erro` filled on any failure.
    qk::soap::RecordPtr Chama(const qk::soap::Record& requisicao, qk::soap::SoapError& erro);
    // The same, raising qk::soap::SoapException.
    qk::soap::RecordPtr Invoca(const qk::soap::Record& requisicao);

private:
    const qk::soap::PortContract& porta_;
    qk::soap::SoapClient soap_;
};

} // namespace qk::services::transport
