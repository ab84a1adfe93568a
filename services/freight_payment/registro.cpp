/*
 * Hands the freight-payment contract and its types to the SOAP registration module, the port first
 * and then its three types.
 */
#include "services/freight_payment/registro.h"

#include "services/freight_payment/contrato.h"

namespace qk::services::freight_payment {

qk::soap::ModuleRegistration& RegistroPamCard() {
    static qk::soap::ModuleRegistration r("WS_PamCard");
    return r;
}

void RegistraPagamentoFrete() {
    RegistroPamCard().Initialize([](qk::soap::ModuleRegistration& r) {
        qk::soap::RegisterPort(ContratoWSTransacional(), r);
        // responseTO has no RecordType of its own, as the contract describes the reply as an array
        // of fieldTO; it is registered by name.
        r.RegisterXSInfoArray(NamespacePagamento(), "responseTO");
        r.RegisterRecordType(RequestTO());
        r.RegisterRecordType(FieldTO());
    });
}

} // namespace qk::services::freight_payment
