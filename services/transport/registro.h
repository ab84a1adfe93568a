#pragma once
// Registers the NF-e, CT-e and MDF-e port types, each from a module of its
// own (WSNFe, WSCTe, WSMDFe) whose registration runs once per load of the
// library and keeps a log of every registry call it made: the port type,
// then every type it reaches, its own types first in the contract's order,
// each record type followed by the item names of its array members and its
// element form, then the array types and the enumerations. Each module's
// lookups answer among its own classes only; the types it shares with the
// cargo contract are registered with the cargo contract's one class per type.
//
//   qk::services::transport::RegistraTransporte();  // the library's load does it; more calls change nothing
//   qk::services::transport::ModuloCTe().Count("RegisterXSClass");  // 238: 119 record types and their element forms
#include "platform/soap/module_registration.h"

namespace qk::services::transport {

void RegistraTransporte();

qk::soap::ModuleRegistration& ModuloNFe();
qk::soap::ModuleRegistration& ModuloCTe();
qk::soap::ModuleRegistration& ModuloMDFe();

// The element form of one of this module's own record types (same name,
// namespace and members, derived from it); nullptr for any other type.
const qk::soap::RecordType* ElementoProprio(const qk::soap::RecordType& tipo);

} // namespace qk::services::transport
