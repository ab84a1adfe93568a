#pragma once
// The namespaces of the trip-request contract. They are settings read once,
// at the first use (QUIRMAK_… or the settings file): the service's own under
// "risco/", falling back to the ones the .NET-hosted services share under
// "soap/", then to the .NET defaults.
//
//   qk::services::risk_management::DataContract("ApisulLog.Integracao.Modelo")
//     // "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo"
#include <functional>
#include <string>
#include <string_view>

namespace qk::services::risk_management {

struct Namespaces {
    std::string servico;            // ISMP, its request and reply elements, SOAP actions ("…/" at the end)
    std::string dataContractBase;   // + "/2004/07/" + CLR namespace
};

// (key, default) → value; qk::frame::Setting in the library.
using LeitorConfiguracao = std::function<std::string(const std::string&, const std::string&)>;

Namespaces LeNamespaces(const LeitorConfiguracao& setting);
const Namespaces& NamespacesCarregados();

// The data-contract namespace of a CLR namespace.
std::string DataContract(std::string_view clrNamespace);

} // namespace qk::services::risk_management

// The contract's types are made before any load-time code of the library
// registers them, whatever the order in which the linker laid out its objects.
#define QK_RISCO __attribute__((init_priority(1000)))
