#pragma once
// The port type ISMP of the trip-request service: its twelve operations in
// slot order, each with its parameters (the access code `token` first) and
// its reply model, a .NET service's port type; and the module ApisulLogProd
// that registers the port type and every model with the SOAP run time, once
// per load of the library.
//
//   qk::services::risk_management::RegistraApisulLogProd();  // the library's load does it
//   qk::soap::Record req(*qk::services::risk_management::Requisicao("InsereSMP"));
//   req.Set("token", int32_t{4711});
//   req.Set("smp", std::make_unique<qk::soap::Record>(qk::services::risk_management::SMPModeloIntegracao));
#include <string>
#include <string_view>

#include "platform/soap/module_registration.h"
#include "platform/soap/operations.h"

namespace qk::services::risk_management {

inline const std::string kISMP = "ISMP";

const qk::soap::PortContract& ISMP();

// The request element of an operation (named after it, in the service
// namespace, its parameters as members in order) and its response element
// (the operation's name and "Response", holding "<operação>Result").
const qk::soap::RecordType* Requisicao(std::string_view operacao);
const qk::soap::RecordType* Resposta(std::string_view operacao);

// The element form of a model: an empty type derived from it, under the same
// XML name and namespace; nullptr for any other type.
const qk::soap::RecordType* ElementoDe(const qk::soap::RecordType& modelo);

// The registration's body, in the contract's order: the port type (namespace,
// encoding, default SOAP action, document style, per operation its return
// element, its registered parameter and its result part), the array types,
// then each model, the item names of its array members and its element form.
void RegistraISMP(qk::soap::ModuleRegistration& modulo);

// The module's registration in the run time's registries; runs once per load.
qk::soap::ModuleRegistration& ModuloApisulLogProd();
void RegistraApisulLogProd();

} // namespace qk::services::risk_management
