#pragma once
// Registers the freight-payment port type once per load of the library
// (module WS_PamCard, with its log), in ten steps: the port type (no
// encoding), the empty default SOAP action, the document style, execute
// with its return element "return" (9), the parameter arg0 (8), the return
// part (8, items "fields"), the array type responseTO, requestTO with the
// item name of its member fields, and fieldTO; all in the service's namespace.
//
//   qk::services::freight_payment::RegistraPagamentoFrete();
#include "platform/soap/module_registration.h"

namespace qk::services::freight_payment {

void RegistraPagamentoFrete();
qk::soap::ModuleRegistration& RegistroPamCard();

} // namespace qk::services::freight_payment
