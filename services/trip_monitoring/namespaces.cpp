#include "services/trip_monitoring/namespaces.h"

#include "frame/settings.h"

namespace qk::services::trip_monitoring {

std::string LeNamespace(const LeitorConfiguracao& setting) {
    // The service publishes no fixed namespace: each installation names its own host.
    return setting("monitoramento/namespace", "http://localhost/sivirafull/Service.asmx");
}

const std::string& Ns() {
    static const std::string ns = LeNamespace(
        [](const std::string& key, const std::string& def) { return qk::frame::Setting(key, def); });
    return ns;
}

} // namespace qk::services::trip_monitoring
