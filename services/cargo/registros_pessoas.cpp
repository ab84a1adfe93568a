#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType Banco{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "Banco", {}};
QK_CONTRATO const RecordType Certificado{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "Certificado", {}};
QK_CONTRATO const RecordType DadosBancarios{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "DadosBancarios", {}};
QK_CONTRATO const RecordType Embarcador_Pessoas_Empresa{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "Empresa", {}};
QK_CONTRATO const RecordType GrupoPessoa{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "GrupoPessoa", {}};
QK_CONTRATO const RecordType Pessoa{DataContract("Dominio.ObjetosDeValor.Embarcador.Pessoas"), "Pessoa", {}};
QK_CONTRATO const RecordType PerfilAcesso{DataContract("Dominio.ObjetosDeValor.Embarcador.Usuarios"), "PerfilAcesso", {}};

} // namespace qk::cargo
