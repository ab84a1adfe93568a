#pragma once
// Registers the provider server's two port types once per load of the
// library, each module with its log: WS_MDE (IKVB, NFeStruct,
// NFeStructArray) and WS_CEP (IKVBCep, CepStruct, CepStructArray). Four
// steps each: the port type (namespace, "utf-8"), its default SOAP action
// "<namespace>#%operationName%", the record type, the array type; nothing
// per operation (rpc/encoded, no document option).
//
//   qk::services::provider_server::RegistraProvedor();  // the library's load does it; later calls change nothing
//   qk::services::provider_server::RegistroMDE().Log();
#include "platform/soap/module_registration.h"

namespace qk::services::provider_server {

void RegistraProvedor();

qk::soap::ModuleRegistration& RegistroMDE();
qk::soap::ModuleRegistration& RegistroCEP();

} // namespace qk::services::provider_server
