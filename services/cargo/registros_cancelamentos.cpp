#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType WebService_Carga_CargaCancelamento{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaCancelamento", {}};
QK_CONTRATO const RecordType WebService_CargaCancelamento_CargaCancelamento{DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento"), "CargaCancelamento", {}};
QK_CONTRATO const RecordType EnvioCancelamentoAverbacaoCTe{DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento"), "EnvioCancelamentoAverbacaoCTe", {}};
QK_CONTRATO const RecordType EnvioCancelamentoCTe{DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento"), "EnvioCancelamentoCTe", {}};
QK_CONTRATO const RecordType EnvioCancelamentoCarga{DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento"), "EnvioCancelamentoCarga", {}};
QK_CONTRATO const RecordType JustificativaCancelamento{DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento"), "JustificativaCancelamento", {}};

} // namespace qk::cargo
