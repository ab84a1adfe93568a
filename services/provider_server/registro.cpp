/*
 * Builds one registration object per module on first use and fills each with its port type, then
 * the record type, then the array type of that record.
 */
#include "services/provider_server/registro.h"

#include "services/provider_server/contrato.h"

namespace qk::services::provider_server {

// A function-local static, so callers share one registration even when the first call comes during
// another file's static initialisation.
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
        qk::soap::RegisterPort(ContratoIKVB(), r);
        r.RegisterRecordType(NFeStruct());
        r.RegisterXSInfoArray(kNamespaceNFe, "NFeStructArray");
    });
    RegistroCEP().Initialize([](qk::soap::ModuleRegistration& r) {
        qk::soap::RegisterPort(ContratoIKVBCep(), r);
        r.RegisterRecordType(CepStruct());
        r.RegisterXSInfoArray(kNamespaceCep, "CepStructArray");
    });
}

} // namespace qk::services::provider_server
