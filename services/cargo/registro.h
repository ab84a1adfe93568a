#pragma once
// Registers the cargo contract in the SOAP run time's two registries: the
// port type ICargas (options, SOAP action, each operation with its registered
// parameters and its result), then every record type of the cargo contract
// followed by the item names of its array members and its element record,
// the reply and page wrappers, the array types and the enumerations.
//
//   qk::cargo::RegistraCargas();   // the library's load does it; more calls change nothing
#include "platform/soap/record.h"

namespace qk::cargo {

void RegistraCargas();

// The element record of a record type of the cargo contract (same XML name,
// namespace and members); nullptr for any other type.
const qk::soap::RecordType* ElementoDe(const qk::soap::RecordType& tipo);

} // namespace qk::cargo
