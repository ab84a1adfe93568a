/*
 * Defines nine records of the WebService.Carga contract namespace by name alone. Each has an empty
 * field list, so these descriptors carry a type's identity and say nothing about its content.
 */
#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// The wire names CargaIntegracao and CargaIntegracaoCompleta are separate types, and no link
// between them is declared, so a change to one does not carry over to the other.
QK_CONTRATO const RecordType CargaIntegracao{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaIntegracao", {}};
QK_CONTRATO const RecordType CargaIntegracaoCompleta{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaIntegracaoCompleta", {}};
QK_CONTRATO const RecordType DadosTransporteMaritimo{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "DadosTransporteMaritimo", {}};
QK_CONTRATO const RecordType Despachante{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "Despachante", {}};
QK_CONTRATO const RecordType Especie{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "Especie", {}};
QK_CONTRATO const RecordType InLand{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "InLand", {}};
QK_CONTRATO const RecordType NavioViagem{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "NavioViagem", {}};
QK_CONTRATO const RecordType PortoViagem{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "PortoViagem", {}};
QK_CONTRATO const RecordType ViaTransporte{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "ViaTransporte", {}};

} // namespace qk::cargo
