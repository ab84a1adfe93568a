#include "services/freight_payment/registro.h"

#include "services/freight_payment/contrato.h"

namespace qk::pagamento {

qk::soap::ModuleRegistration& RegistroPamCard() {
    static qk::soap::ModuleRegistration r("WS_PamCard");
    return r;
}

void RegistraPagamentoFrete() {
    RegistroPamCard().Initialize([](qk::soap::ModuleRegistration& r) {
        using namespace qk::soap;
        const std::string& ns = NamespacePagamento();
        r.RegisterInterface(kWSTransacional, ns, "", "", "");
        r.RegisterDefaultSOAPAction(kWSTransacional, "");
        r.RegisterInvokeOptions(kWSTransacional, int(InvokeOption::Document));
        r.RegisterMethodInfo(kWSTransacional, "execute", "", "return", kOptional | kUnqualified);
        r.RegisterParamInfo(kWSTransacional, "execute", "arg0", "", "", "", kUnqualified);
        r.RegisterParamInfo(kWSTransacional, "execute", "return", "", "", "fields", kUnqualified);
        r.RegisterXSInfoArray(ns, "responseTO");
        r.RegisterXSClass(&RequestTO(), ns, "requestTO");
        r.RegisterExternalPropName(&RequestTO(), "fields", "fields");
        r.RegisterXSClass(&FieldTO(), ns, "fieldTO");
    });
}

} // namespace qk::pagamento
