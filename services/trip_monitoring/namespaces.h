#pragma once
// The trip-monitoring service's own namespace (the form of its endpoint's
// address, a host and "/sivirafull/Service.asmx"): the namespace of its port
// types, of every one of its types and the base of its SOAP actions. A
// setting, monitoramento/namespace, read once at the first use.
//
//   qk::services::trip_monitoring::Ns()   // "http://localhost/sivirafull/Service.asmx" unless set
#include <functional>
#include <string>

namespace qk::services::trip_monitoring {

// (key, default) → value; qk::frame::Setting in the library.
using LeitorConfiguracao = std::function<std::string(const std::string&, const std::string&)>;

std::string LeNamespace(const LeitorConfiguracao& setting);
const std::string& Ns();

} // namespace qk::services::trip_monitoring

// The contract's types are made before any load-time code of the library
// registers them, whatever the order in which the linker laid out its objects.
#define QK_MONITORAMENTO __attribute__((init_priority(1000)))
