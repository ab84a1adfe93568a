#pragma once
// Registers the provider server's two port types once per load of the
// library, each module with its log: WS_MDE (IKVB, NFeStruct,
// NFeStructArray) and WS_CEP (IKVBCep, CepStruct, CepStructArray). Four
// steps each: the port type (namespace, "utf-8"), its default SOAP action
// "<namespace>#%operationName%", the record type, the array type; nothing
// per operation (rpc/encoded, no document option).
//
//   qk::provedor::RegistraProvedor();   // the library's load does it; later calls change nothing
//   qk::provedor::RegistroMDE().Log();
#include "platform/soap/module_registration.h"

namespace qk::provedor {

void RegistraProvedor();

qk::soap::ModuleRegistration& RegistroMDE();
qk::soap::ModuleRegistration& RegistroCEP();

} // namespace qk::provedor
