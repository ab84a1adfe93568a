#include "services/transport/registro.h"

#include "services/transport/portas.h"

namespace qk::transporte {

qk::soap::ModuleRegistration& ModuloNFe() {
    static qk::soap::ModuleRegistration m("WSNFe");
    return m;
}

qk::soap::ModuleRegistration& ModuloCTe() {
    static qk::soap::ModuleRegistration m("WSCTe");
    return m;
}

qk::soap::ModuleRegistration& ModuloMDFe() {
    static qk::soap::ModuleRegistration m("WSMDFe");
    return m;
}

void RegistraTransporte() {
    ModuloNFe().Initialize([](qk::soap::ModuleRegistration& r) { RegistraPorta(PortaNFe(), r); });
    ModuloCTe().Initialize([](qk::soap::ModuleRegistration& r) { RegistraPorta(PortaCTe(), r); });
    ModuloMDFe().Initialize([](qk::soap::ModuleRegistration& r) { RegistraPorta(PortaMDFe(), r); });
}

} // namespace qk::transporte
