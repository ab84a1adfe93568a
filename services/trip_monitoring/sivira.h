#pragma once
// The port types of the trip-monitoring service: SiviraFullWebServiceSoap
// (27 operations, document/literal) and its two plain-HTTP bindings
// SiviraFullWebServiceHttpGet and SiviraFullWebServiceHttpPost (11
// operations each, every parameter as text). Every operation takes the
// caller's Login and Senha first, on every call; the system stores neither.
// The unit WSIntegracaoRavex registers the three port types and then every
// record and array type, once per load of the library. The HTTP bindings are
// registered as such, and the SOAP client refuses to call them.
//
//   qk::services::trip_monitoring::RegistraWSIntegracaoRavex();  // the library's load does it
//   qk::soap::Record req(*qk::services::trip_monitoring::Requisicao("RetornarStatusVeiculo"));
//   req.Set("Login", login); req.Set("Senha", senha); req.Set("Placa", std::string("ABC1D23"));
#include <string>
#include <string_view>

#include "platform/soap/module_registration.h"
#include "platform/soap/operations.h"

namespace qk::services::trip_monitoring {

inline const std::string kSoap = "SiviraFullWebServiceSoap";
inline const std::string kHttpGet = "SiviraFullWebServiceHttpGet";
inline const std::string kHttpPost = "SiviraFullWebServiceHttpPost";

// Parameters are required and always written; a result "<operação>Result"
// is a record type or a list of them, and the HTTP bindings return the
// global element of the record type's name instead.
const qk::soap::PortContract& PortaSoap();       // 27 operations
// The 11 SOAP operations that take no record, ConsultaIndicadores apart.
const qk::soap::PortContract& PortaHttpGet();
const qk::soap::PortContract& PortaHttpPost();

// The request element of a SOAP operation (its name, the service namespace,
// the parameters as members in order) and its response element (the name
// and "Response", holding "<operação>Result" unless the operation has no result).
const qk::soap::RecordType* Requisicao(std::string_view operacao);
const qk::soap::RecordType* Resposta(std::string_view operacao);

// The registration's body: the three port types, then the types.
void RegistraSivira(qk::soap::ModuleRegistration& modulo);

qk::soap::ModuleRegistration& ModuloWSIntegracaoRavex();
void RegistraWSIntegracaoRavex();

} // namespace qk::services::trip_monitoring
