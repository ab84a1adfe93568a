#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType Documentacao{DataContract("Dominio.ObjetosDeValor.Embarcador.Documentos"), "Documentacao", {}};
QK_CONTRATO const RecordType Embarcador_Documentos_Protocolos{DataContract("Dominio.ObjetosDeValor.Embarcador.Documentos"), "Protocolos", {}};
QK_CONTRATO const RecordType ICMS{DataContract("Dominio.ObjetosDeValor.Embarcador.ICMS"), "ICMS", {}};
QK_CONTRATO const RecordType ISS{DataContract("Dominio.ObjetosDeValor.Embarcador.ISS"), "ISS", {}};
QK_CONTRATO const RecordType MDFe_ValePedagio{DataContract("Dominio.ObjetosDeValor.MDFe"), "ValePedagio", {}};

} // namespace qk::cargo
