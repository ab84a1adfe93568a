#pragma once
// The cargo port type ICargas: its 101 operations in the port type's order,
// each with its parameters in call order and the reply wrapper it answers
// with (the element "<operação>Result" of "<operação>Response"), in the
// service namespace; a .NET service's port type, registered with its
// interface identifier.
//
//   qk::soap::Record req(*qk::services::cargo::Requisicao("AgruparCargas"));
//   req.Set("ProtocoloCargas", std::vector<int32_t>{11, 12});
//   qk::services::cargo::ClienteCargas(endpoint).Chama(req, err);  // RetornoOfint
#include <string_view>

#include "platform/soap/operations.h"

namespace qk::services::cargo {

inline constexpr const char* kICargas = "ICargas";
// The identifier of the ICargas interface, registered with the port type.
inline constexpr const char* kICargasId = "{84AE44A1-D31A-3469-0250-07F89224BC94}";

const qk::soap::PortContract& ICargas();

// The request element of an operation (its parameters as members) and its
// reply element; nullptr for a name that is no operation of ICargas.
const qk::soap::RecordType* Requisicao(std::string_view operacao);
const qk::soap::RecordType* Resposta(std::string_view operacao);

} // namespace qk::services::cargo
