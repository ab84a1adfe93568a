#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType Localidade{DataContract("Dominio.ObjetosDeValor"), "Localidade", {}};
QK_CONTRATO const RecordType Endereco{DataContract("Dominio.ObjetosDeValor.Embarcador.Localidade"), "Endereco", {}};
QK_CONTRATO const RecordType EnderecoDadosComplementares{DataContract("Dominio.ObjetosDeValor.Embarcador.Localidade"), "EnderecoDadosComplementares", {}};
QK_CONTRATO const RecordType Pais{DataContract("Dominio.ObjetosDeValor.Embarcador.Localidade"), "Pais", {}};
QK_CONTRATO const RecordType Regiao{DataContract("Dominio.ObjetosDeValor.Embarcador.Localidade"), "Regiao", {}};
QK_CONTRATO const RecordType Fronteira{DataContract("Dominio.ObjetosDeValor.Embarcador.Logistica"), "Fronteira", {}};
QK_CONTRATO const RecordType SubareaCliente{DataContract("Dominio.ObjetosDeValor.Embarcador.Logistica"), "SubareaCliente", {}};

} // namespace qk::cargo
