/*
 * Turns settings into the contract's namespaces, keeps one set for the whole process and derives
 * data-contract namespaces from it.
 */
#include "services/cargo/namespaces.h"

#include "frame/settings.h"

namespace qk::services::cargo {

Namespaces LeNamespaces(const LeitorConfiguracao& setting) {
    Namespaces n;
    n.servico = setting("soap/service_namespace", "http://tempuri.org/");
    // Used exactly as configured: DataContract adds the slash before 2004 itself, so this value
    // should end without one; only servico gets its ending adjusted.
    n.dataContractBase = setting("soap/data_contract_namespace_base", "http://schemas.datacontract.org");
    n.arrays = setting("soap/arrays_namespace", "http://schemas.microsoft.com/2003/10/Serialization/Arrays");
    n.mensagem = setting("soap/message_namespace", "http://schemas.microsoft.com/Message");
    // The SOAP action is the service namespace followed by the port type's name.
    if (!n.servico.empty() && n.servico.back() != '/') n.servico += '/';
    return n;
}

const Namespaces& NamespacesCarregados() {
    static const Namespaces n = LeNamespaces(
        [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); });
    return n;
}

// The CLR name is appended unchecked; an empty one yields a namespace ending in "/2004/07/".
std::string DataContract(std::string_view clrNamespace) {
    return NamespacesCarregados().dataContractBase + "/2004/07/" + std::string(clrNamespace);
}

} // namespace qk::services::cargo
