// Inspection hook of Quirmak_2_test: what the library's load registered of
// the trip-request and trip-monitoring contracts.
#include <sstream>
#include <string>

#include "libs/exportacao.h"
#include "platform/soap/registry.h"
#include "services/risk_management/ismp.h"
#include "services/trip_monitoring/sivira.h"

// NAME=value lines: ISMP (its operations, -1 when not registered), the
// registration log's length of ApisulLogProd and of WSIntegracaoRavex, and
// the binding of the HTTP GET port type (0 SOAP, 1 HTTP GET, 2 HTTP POST).
QK_EXPORT const char* QuirmakTest_ContratosRisco() {
    static std::string texto;
    auto& ports = qk::soap::InvokableRegistry::Global();
    const qk::soap::PortType* ismp = ports.Find(qk::risco::kISMP);
    const qk::soap::PortType* get = ports.Find(qk::monitoramento::kHttpGet);
    std::ostringstream o;
    o << "ISMP=" << (ismp ? int(ismp->methods.size()) : -1)
      << "\nAPISULLOGPROD=" << qk::risco::ModuloApisulLogProd().Log().size()
      << "\nWSINTEGRACAORAVEX=" << qk::monitoramento::ModuloWSIntegracaoRavex().Log().size()
      << "\nHTTPGET=" << (get ? int(get->binding) : -1) << "\n";
    texto = o.str();
    return texto.c_str();
}
