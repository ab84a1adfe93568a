/*
 * Defines five CTe record types with empty field lists, so each carries just a namespace and an
 * element name. CTe_Observacao and WebService_CTe_CTe have C++ names longer than their element
 * names, Observacao and CTe.
 */
#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType CTe_Observacao{DataContract("Dominio.ObjetosDeValor.CTe"), "Observacao", {}};
QK_CONTRATO const RecordType WebService_CTe_CTe{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "CTe", {}};
QK_CONTRATO const RecordType CTeAnterior{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "CTeAnterior", {}};
QK_CONTRATO const RecordType CTeAnteriorNota{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "CTeAnteriorNota", {}};
QK_CONTRATO const RecordType DocumentosCTe{DataContract("Dominio.ObjetosDeValor.WebService.CTe"), "DocumentosCTe", {}};

} // namespace qk::cargo
