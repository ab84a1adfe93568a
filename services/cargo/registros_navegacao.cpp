#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType Container{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Container", {}};
QK_CONTRATO const RecordType Navio{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Navio", {}};
QK_CONTRATO const RecordType Porto{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Porto", {}};
QK_CONTRATO const RecordType Schedule{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Schedule", {}};
QK_CONTRATO const RecordType TerminalPorto{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "TerminalPorto", {}};
QK_CONTRATO const RecordType TipoContainer{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "TipoContainer", {}};
QK_CONTRATO const RecordType Transbordo{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Transbordo", {}};
QK_CONTRATO const RecordType Viagem{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Viagem", {}};

} // namespace qk::cargo
