/*
 * Registers four port types with the SOAP layer, one module each. RegistraServicos gives each
 * module's Initialize an action that fetches the matching contract, and for all but the
 * endorsement service building that contract reads the namespaces from the settings. The settings
 * must therefore be in place before it runs.
 */
#include "services/other/registro.h"

#include "services/other/contratos.h"

namespace qk::services::other {

// A function-local static, as in the three functions below: it is made on the first call, so
// callers cannot reach it before it exists.
qk::soap::ModuleRegistration& RegistroRoteirizacao() {
    static qk::soap::ModuleRegistration r("U_RoterizacaoVisilogWS");
    return r;
}

qk::soap::ModuleRegistration& RegistroAverbacao() {
    static qk::soap::ModuleRegistration r("U_AverbacaoSeguroATM");
    return r;
}

qk::soap::ModuleRegistration& RegistroRastreabilidade() {
    static qk::soap::ModuleRegistration r("WSIntegracaoSafeTrace");
    return r;
}

qk::soap::ModuleRegistration& RegistroConsultaNFe() {
    static qk::soap::ModuleRegistration r("InvoiceCareServices1");
    return r;
}

void RegistraServicos() {
    using qk::soap::ModuleRegistration;
    using qk::soap::RegisterPort;
    RegistroRoteirizacao().Initialize([](ModuleRegistration& r) { RegisterPort(ContratoRoteirizacao(), r); });
    RegistroAverbacao().Initialize([](ModuleRegistration& r) { RegisterPort(ContratoAverbacao(), r); });
    RegistroRastreabilidade().Initialize([](ModuleRegistration& r) { RegisterPort(ContratoRastreabilidade(), r); });
    RegistroConsultaNFe().Initialize([](ModuleRegistration& r) {
        RegisterPort(ContratoConsultaNFe(), r);
        // The results' own simple types, text underneath.
        const std::string& ns = ContratoConsultaNFe().Namespace();
        // ns comes from the contract itself, so both types land in the namespace the port was
        // registered with.
        r.RegisterXSInfoSimple(ns, "ObterDadosNFeResult", qk::soap::Kind::String);
        r.RegisterXSInfoSimple(ns, "ObterListagemNFeResult", qk::soap::Kind::String);
    });
}

} // namespace qk::services::other
