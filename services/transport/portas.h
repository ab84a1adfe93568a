#pragma once
// The three port types of the transport-management service beside the cargo
// port type: INFe (34 operations), ICTe (42) and IMDFe (11), each declared by
// a module of its own (WSNFe, WSCTe, WSMDFe).
//
//   const qk::transporte::Porta& cte = qk::transporte::PortaCTe();
//   cte.OperacaoPorNome("BuscarCTesTk")->parametros[2].nome;   // "token"
#include "services/transport/porta.h"

namespace qk::transporte {

inline constexpr const char* kINFe = "INFe";
inline constexpr const char* kICTe = "ICTe";
inline constexpr const char* kIMDFe = "IMDFe";

const Porta& PortaNFe();
const Porta& PortaCTe();
const Porta& PortaMDFe();

} // namespace qk::transporte
