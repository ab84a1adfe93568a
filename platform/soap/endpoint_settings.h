#pragma once
// An outside service's address and limits read from the settings, under the
// service's own prefix: <prefix>/url (no default), <prefix>/connect_timeout
// and <prefix>/timeout (seconds, default 10 and 30), <prefix>/max_reply_bytes
// (default 8 MiB), <prefix>/ca_file (PEM), <prefix>/allow_plain_http.
// No credential is read: the services whose credentials are call parameters
// get them from the caller on every call, so none is ever stored. Because
// those parameters travel in the body, a plain-http address is refused unless
// it is a loopback address or <prefix>/allow_plain_http is "true", and an
// address that carries credentials is refused outright.
//
//   std::string erro;
//   auto e = qk::soap::ReadEndpoint(setting, "risco", "de gerenciamento de risco", erro);
//   if (!e) … erro …   // "O endereço do serviço de gerenciamento de risco não está configurado (risco/url)."
#include <functional>
#include <optional>
#include <string>

#include "platform/soap/client.h"

namespace qk::soap {

// (key, default) → value.
using SettingReader = std::function<std::string(const std::string&, const std::string&)>;

// `service` completes "O endereço do serviço …" in the messages ("de gerenciamento de risco").
std::optional<Endpoint> ReadEndpoint(const SettingReader& setting, const std::string& prefix,
                                     const std::string& service, std::string& error);

} // namespace qk::soap
