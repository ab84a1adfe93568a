#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType Funcionario{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Funcionario", {}};
QK_CONTRATO const RecordType Embarcador_Carga_Motorista{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Motorista", {}};
QK_CONTRATO const RecordType MotoristaContato{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "MotoristaContato", {}};

} // namespace qk::cargo
