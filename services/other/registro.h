#pragma once
// Registers the four text-only port types once per load of the library,
// each module with its log:
//   U_RoterizacaoVisilogWS   port type (service namespace, "utf-8"), SOAP action template, document style
//   U_AverbacaoSeguroATM     port type ("urn:ATMWebSvr", "ISO-8859-1"), "urn:ATMWebSvr#%operationName%"
//   WSIntegracaoSafeTrace    port type (traceability namespace, "UTF-8"), empty SOAP action, document style
//   InvoiceCareServices1     port type (service namespace, "utf-8"), SOAP action template, document style,
//                            then the text types ObterDadosNFeResult and ObterListagemNFeResult
// Nothing per operation or parameter.
//
//   qk::services::other::RegistraServicos();
#include "platform/soap/module_registration.h"

namespace qk::services::other {

void RegistraServicos();

qk::soap::ModuleRegistration& RegistroRoteirizacao();
qk::soap::ModuleRegistration& RegistroAverbacao();
qk::soap::ModuleRegistration& RegistroRastreabilidade();
qk::soap::ModuleRegistration& RegistroConsultaNFe();

} // namespace qk::services::other
