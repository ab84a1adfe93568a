#pragma once
// Registers the cargo contract with the SOAP run time, once per load of the
// library (module WSCargas, with its log): the port type ICargas (options,
// identifier, SOAP action, each operation with its registered parameters and
// its result), then every record type of the cargo contract followed by the
// item names of its array members and its element record, the reply and page
// wrappers, the array types and the enumerations.
//
//   qk::services::cargo::RegistraCargas();  // the library's load does it; more calls change nothing
#include "platform/soap/module_registration.h"

namespace qk::services::cargo {

void RegistraCargas();
qk::soap::ModuleRegistration& ModuloWSCargas();

// The element record of a record type of the cargo contract (same XML name,
// namespace and members), made at its first use: the one element class of a
// type that the other port types of the service share; never call it for a
// type of another contract.
const qk::soap::RecordType& Elemento(const qk::soap::RecordType& tipo);
// The element record once made (by registration or Elemento); nullptr otherwise.
const qk::soap::RecordType* ElementoDe(const qk::soap::RecordType& tipo);

} // namespace qk::services::cargo
