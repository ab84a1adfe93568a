#include "services/other/registro.h"

#include "services/other/contratos.h"

namespace qk::servicos {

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
    using qk::soap::InvokeOption;
    using qk::soap::ModuleRegistration;
    const int documento = int(InvokeOption::Document);
    RegistroRoteirizacao().Initialize([&](ModuleRegistration& r) {
        const std::string& ns = NamespacesCarregados().servico;
        r.RegisterInterface(kRoteirizacao, ns, "utf-8", "", "");
        r.RegisterDefaultSOAPAction(kRoteirizacao, ns + "%operationName%");
        r.RegisterInvokeOptions(kRoteirizacao, documento);
    });
    RegistroAverbacao().Initialize([](ModuleRegistration& r) {
        r.RegisterInterface(kAverbacao, kNamespaceAverbacao, "ISO-8859-1", "", "");
        r.RegisterDefaultSOAPAction(kAverbacao, std::string(kNamespaceAverbacao) + "#%operationName%");
    });
    RegistroRastreabilidade().Initialize([&](ModuleRegistration& r) {
        r.RegisterInterface(kRastreabilidade, NamespacesCarregados().rastreabilidade, "UTF-8", "", "");
        r.RegisterDefaultSOAPAction(kRastreabilidade, "");
        r.RegisterInvokeOptions(kRastreabilidade, documento);
    });
    RegistroConsultaNFe().Initialize([&](ModuleRegistration& r) {
        const std::string& ns = NamespacesCarregados().servico;
        r.RegisterInterface(kConsultaNFe, ns, "utf-8", "", "");
        r.RegisterDefaultSOAPAction(kConsultaNFe, ns + "%operationName%");
        r.RegisterInvokeOptions(kConsultaNFe, documento);
        r.RegisterXSInfoSimple(ns, "ObterDadosNFeResult", qk::soap::Kind::String);
        r.RegisterXSInfoSimple(ns, "ObterListagemNFeResult", qk::soap::Kind::String);
    });
}

} // namespace qk::servicos
