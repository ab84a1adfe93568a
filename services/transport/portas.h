#pragma once
// The three port types of the transport-management service beside the cargo
// port type: INFe (34 operations), ICTe (42) and IMDFe (11), each a .NET
// service's port type (qk::soap::wcf) declared by a module of its own (WSNFe,
// WSCTe, WSMDFe); and the own types that each registers first, in the
// contract's order.
//
//   const qk::soap::PortContract& cte = qk::services::transport::PortaCTe();
//   cte.Find("BuscarCTesTk")->parameters[2].name;   // "token"
#include <span>

#include "platform/soap/operations.h"

namespace qk::services::transport {

inline constexpr const char* kINFe = "INFe";
inline constexpr const char* kICTe = "ICTe";
inline constexpr const char* kIMDFe = "IMDFe";

const qk::soap::PortContract& PortaNFe();
const qk::soap::PortContract& PortaCTe();
const qk::soap::PortContract& PortaMDFe();

// One of a port type's own types, where the contract fixes the order in
// which they are registered: a record type, an enumeration or an array type
// (its CLR namespace and XML name).
struct TipoProprio {
    const qk::soap::RecordType* registro = nullptr;
    const qk::soap::EnumType* enumeracao = nullptr;
    const char* clrArray = nullptr;
    const char* array = nullptr;
};
// The own types each port type registers before the others, which follow in
// the order they are reached.
std::span<const TipoProprio> OrdemNFe();
std::span<const TipoProprio> OrdemCTe();
std::span<const TipoProprio> OrdemMDFe();

} // namespace qk::services::transport
