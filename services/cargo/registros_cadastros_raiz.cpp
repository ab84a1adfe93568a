/*
 * Defines four records by contract namespace and wire name, each with an empty field list; the
 * prefixed identifiers still carry the plain wire names Empresa, Filial and Motorista.
 */
#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType Cliente{DataContract("Dominio.ObjetosDeValor"), "Cliente", {}};
QK_CONTRATO const RecordType ObjetosDeValor_Empresa{DataContract("Dominio.ObjetosDeValor"), "Empresa", {}};
QK_CONTRATO const RecordType ObjetosDeValor_Filial{DataContract("Dominio.ObjetosDeValor"), "Filial", {}};
QK_CONTRATO const RecordType ObjetosDeValor_Motorista{DataContract("Dominio.ObjetosDeValor"), "Motorista", {}};

} // namespace qk::cargo
