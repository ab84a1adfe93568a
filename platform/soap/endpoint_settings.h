#pragma once
// The address and time limits of an outside SOAP service, read from the
// settings under one prefix. Credentials are no setting: the services that
// need them take them as call parameters.
//
//   std::string erro;
//   auto e = qk::soap::EndpointFromSettings(setting, "averbacao", "de averbação de seguro", erro);
//   // averbacao/url (no default), averbacao/connect_timeout and averbacao/timeout
//   // (seconds, default 10 and 30), averbacao/max_reply_bytes (default 8 MiB),
//   // averbacao/allow_plain_http ("true"), averbacao/ca_file (PEM)
#include <functional>
#include <optional>
#include <string>

#include "platform/soap/client.h"

namespace qk::soap {

// (key, default) → value.
using SettingReader = std::function<std::string(const std::string&, const std::string&)>;

// nullopt with `erro` (Portuguese, naming the service as "o serviço " + `servico`)
// when a value is missing or unusable.
std::optional<Endpoint> EndpointFromSettings(const SettingReader& setting, const std::string& prefix,
                                             const std::string& servico, std::string& erro);

} // namespace qk::soap
