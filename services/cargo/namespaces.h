#pragma once
// The namespaces of the transport-management contract, by role. They are
// settings (QUIRMAK_SOAP_… or the [soap] group of the settings file) read once
// when the library loads; the defaults are the peers' .NET defaults.
//
//   qk::services::cargo::DataContract("Dominio.ObjetosDeValor.Embarcador.NFe")
//     // "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.NFe"
#include <functional>
#include <string>
#include <string_view>

namespace qk::services::cargo {

struct Namespaces {
    std::string servico;            // port types, request and reply elements, SOAP actions ("…/" at the end)
    std::string dataContractBase;   // + "/2004/07/" + CLR namespace
    std::string arrays;             // ArrayOfstring, ArrayOfint, ArrayOfanyType
    std::string mensagem;           // StreamBody
};

// (key, default) → value; qk::frame::Setting in the library.
using LeitorConfiguracao = std::function<std::string(const std::string&, const std::string&)>;

Namespaces LeNamespaces(const LeitorConfiguracao& setting);
// The values read from the settings at the first use, then kept.
const Namespaces& NamespacesCarregados();

// The data-contract namespace of a CLR namespace.
std::string DataContract(std::string_view clrNamespace);

} // namespace qk::services::cargo

// The contract's types are made before any load-time code of the library
// registers them, whatever the order in which the linker laid out its objects.
#define QK_CONTRATO __attribute__((init_priority(1000)))
