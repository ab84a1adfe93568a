#pragma once
// A client of one of the four text-only services. Address and time limits
// are settings: "roteirizacao/…", "averbacao/…", "rastreabilidade/…",
// "consulta_nfe/…" (url with no default, connect_timeout, timeout,
// max_reply_bytes, allow_plain_http, ca_file). The credentials go in each
// call's parameters, so a plain-http address to another machine is refused
// unless allow_plain_http says otherwise.
//
//   auto e = qk::services::other::LeEndereco(qk::services::other::Servico::Averbacao, qk::services::other::LeitorPadrao(), erro);
//   qk::services::other::ClienteServico cliente(qk::services::other::Servico::Averbacao, *e);
//   qk::soap::RecordPtr r = cliente.Chama(req, err);   // r->Text("return")
#include <optional>
#include <string>

#include "platform/soap/endpoint_settings.h"
#include "platform/soap/operations.h"

namespace qk::services::other {

enum class Servico { Roteirizacao, Averbacao, Rastreabilidade, ConsultaNFe };

qk::soap::SettingReader LeitorPadrao();
std::optional<qk::soap::Endpoint> LeEndereco(Servico servico, const qk::soap::SettingReader& setting,
                                             std::string& erro);
const qk::soap::PortContract& Contrato(Servico servico);

class ClienteServico {
public:
    ClienteServico(Servico servico, qk::soap::Endpoint endpoint);

    // `requisicao`: a Request record of one of the service's operations; the
    // reply's Response record (the result first), or nullptr with `erro`.
    qk::soap::RecordPtr Chama(const qk::soap::Record& requisicao, qk::soap::SoapError& erro);

private:
    Servico servico_;
    qk::soap::SoapClient soap_;
};

} // namespace qk::services::other
