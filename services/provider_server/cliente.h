#pragma once
// A client of the provider server's offered operations: XmlArmazenado and
// ConsultaNotasDestinadas of IKVB, ConsultaCep and ConsultaEndereco of
// IKVBCep. The AS_ calls (generic commands and updates on the server's
// data) are registered with the port types but this client refuses them,
// so no text a user types can reach them. Address and time limits are
// settings ("provedor_nfe/…", "provedor_cep/…"); the authentication text is
// a call parameter.
//
//   std::string erro;
//   auto e = qk::services::provider_server::LeEnderecoProvedor(qk::services::provider_server::Porta::Cep, qk::services::provider_server::LeitorPadrao(), erro);
//   qk::services::provider_server::ClienteProvedor cliente(qk::services::provider_server::Porta::Cep, *e);
//   qk::soap::Record req(*qk::services::provider_server::ContratoIKVBCep().Request("ConsultaCep"));
//   qk::soap::RecordPtr r = cliente.Chama(req, err);   // r->Get("return"): the CepStruct records
#include <optional>
#include <string>

#include "platform/soap/endpoint_settings.h"
#include "platform/soap/operations.h"

namespace qk::services::provider_server {

enum class Porta { NFeRecebidas, Cep };   // IKVB, IKVBCep

// qk::frame::Setting: the environment, then the settings file.
qk::soap::SettingReader LeitorPadrao();

// provedor_nfe/… or provedor_cep/…: url (no default), connect_timeout,
// timeout, max_reply_bytes, allow_plain_http, ca_file.
std::optional<qk::soap::Endpoint> LeEnderecoProvedor(Porta porta, const qk::soap::SettingReader& setting,
                                                     std::string& erro);

class ClienteProvedor {
public:
    ClienteProvedor(Porta porta, qk::soap::Endpoint endpoint);

    // `requisicao`: a record of an offered operation's Request type of this
    // port type. The reply: its Response record (result first), or nullptr
    // with `erro` filled (Refused, nothing sent, for an AS_ call).
    qk::soap::RecordPtr Chama(const qk::soap::Record& requisicao, qk::soap::SoapError& erro);

private:
    Porta porta_;
    qk::soap::SoapClient soap_;
};

} // namespace qk::services::provider_server
