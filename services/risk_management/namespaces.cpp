/*
 * Resolves the two namespace roots through a reader passed in as a function, so the fallback logic
 * in LeNamespaces stays apart from the process-wide copy that DataContract uses.
 */
#include "services/risk_management/namespaces.h"

#include "frame/settings.h"

namespace qk::services::risk_management {

Namespaces LeNamespaces(const LeitorConfiguracao& setting) {
    Namespaces n;
    // The inner lookup supplies the outer one's default and runs even when the risco/ key is set.
    n.servico = setting("risco/service_namespace", setting("soap/service_namespace", "http://tempuri.org/"));
    n.dataContractBase = setting("risco/data_contract_namespace_base",
                                 setting("soap/data_contract_namespace_base", "http://schemas.datacontract.org"));
    // The SOAP action is the service namespace followed by "ISMP/".
    if (!n.servico.empty() && n.servico.back() != '/') n.servico += '/';
    return n;
}

const Namespaces& NamespacesCarregados() {
    // Function-local, so tables built at load time can already call DataContract.
    static const Namespaces n = LeNamespaces(
        [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); });
    return n;
}

std::string DataContract(std::string_view clrNamespace) {
    return NamespacesCarregados().dataContractBase + "/2004/07/" + std::string(clrNamespace);
}

} // namespace qk::services::risk_management
