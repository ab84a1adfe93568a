#pragma once
// A client of the cargo service over the registered port type ICargas. The
// service's address, credentials and time limits are settings (keys under
// "cargas/"); without an address a call fails with a message, never silently.
//
//   std::string erro;
//   auto endpoint = qk::services::cargo::LeEnderecoCargas(qk::services::cargo::LeitorPadrao(), erro);
//   qk::services::cargo::ClienteCargas cliente(*endpoint);
//   qk::soap::Record req(*qk::services::cargo::Requisicao("BuscarCargasPorTransportador"));
//   qk::soap::SoapError err;
//   qk::soap::RecordPtr reply = cliente.Chama(req, err);   // RetornoOfArrayOfCargaVQbIXuKl
#include <optional>
#include <string>

#include "platform/soap/client.h"
#include "services/cargo/namespaces.h"

namespace qk::services::cargo {

// qk::frame::Setting: the environment, then the settings file.
LeitorConfiguracao LeitorPadrao();

// cargas/url (no default), cargas/user and cargas/password (Basic
// authentication when a user is given), cargas/connect_timeout and
// cargas/timeout (seconds, default 10 and 30), cargas/max_reply_bytes
// (default 8 MiB), cargas/allow_plain_http ("true" lets the credentials go
// over plain http to a host other than this machine), cargas/ca_file (PEM).
// nullopt with `erro` when a value is missing or unusable.
std::optional<qk::soap::Endpoint> LeEnderecoCargas(const LeitorConfiguracao& setting, std::string& erro);
// The same settings under another group, for another port type of the
// service: `servico` completes the messages ("de cargas", "de NF-e").
std::optional<qk::soap::Endpoint> LeEndereco(const LeitorConfiguracao& setting, const std::string& grupo,
                                             const std::string& servico, std::string& erro);

class ClienteCargas {
public:
    explicit ClienteCargas(qk::soap::Endpoint endpoint);

    // `requisicao` is a record of an operation's request type (Requisicao);
    // returns that operation's reply wrapper, or nullptr with `erro` filled.
    qk::soap::RecordPtr Chama(const qk::soap::Record& requisicao, qk::soap::SoapError& erro);

private:
    qk::soap::SoapClient soap_;
};

} // namespace qk::services::cargo
