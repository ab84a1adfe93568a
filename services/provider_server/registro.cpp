#include "services/provider_server/registro.h"

#include "services/provider_server/contrato.h"

namespace qk::provedor {

qk::soap::ModuleRegistration& RegistroMDE() {
    static qk::soap::ModuleRegistration r("WS_MDE");
    return r;
}

qk::soap::ModuleRegistration& RegistroCEP() {
    static qk::soap::ModuleRegistration r("WS_CEP");
    return r;
}

void RegistraProvedor() {
    RegistroMDE().Initialize([](qk::soap::ModuleRegistration& r) {
        r.RegisterInterface(kIKVB, kNamespaceIKVB, "utf-8", "", "");
        r.RegisterDefaultSOAPAction(kIKVB, std::string(kNamespaceIKVB) + "#%operationName%");
        r.RegisterXSClass(&NFeStruct(), kNamespaceNFe, "NFeStruct");
        r.RegisterXSInfoArray(kNamespaceNFe, "NFeStructArray");
    });
    RegistroCEP().Initialize([](qk::soap::ModuleRegistration& r) {
        r.RegisterInterface(kIKVBCep, kNamespaceIKVBCep, "utf-8", "", "");
        r.RegisterDefaultSOAPAction(kIKVBCep, std::string(kNamespaceIKVBCep) + "#%operationName%");
        r.RegisterXSClass(&CepStruct(), kNamespaceCep, "CepStruct");
        r.RegisterXSInfoArray(kNamespaceCep, "CepStructArray");
    });
}

} // namespace qk::provedor
