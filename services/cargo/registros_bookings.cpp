#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType Booking{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "Booking", {}};
QK_CONTRATO const RecordType BookingContainer{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingContainer", {}};
QK_CONTRATO const RecordType BookingContainerDetails{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingContainerDetails", {}};
QK_CONTRATO const RecordType BookingPortage{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingPortage", {}};
QK_CONTRATO const RecordType BookingPortageCargoDetails{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingPortageCargoDetails", {}};
QK_CONTRATO const RecordType BookingPortageFreight{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingPortageFreight", {}};
QK_CONTRATO const RecordType BookingPortageRoutingInformation{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingPortageRoutingInformation", {}};
QK_CONTRATO const RecordType BookingStatus{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingStatus", {}};
QK_CONTRATO const RecordType BookingStatusAir{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingStatusAir", {}};
QK_CONTRATO const RecordType BookingStatusMaritme{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "BookingStatusMaritme", {}};
QK_CONTRATO const RecordType CargaAtualizacaoRolagem{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaAtualizacaoRolagem", {}};
QK_CONTRATO const RecordType EmbarqueContainer{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "EmbarqueContainer", {}};
QK_CONTRATO const RecordType RetornoBooking{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "RetornoBooking", {}};

} // namespace qk::cargo
