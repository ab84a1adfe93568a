#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType Embarcador_ConfiguracaoContabil_CentroResultado{DataContract("Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil"), "CentroResultado", {}};
QK_CONTRATO const RecordType ContaContabil{DataContract("Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil"), "ContaContabil", {}};
QK_CONTRATO const RecordType Embarcador_Filial_Filial{DataContract("Dominio.ObjetosDeValor.Embarcador.Filial"), "Filial", {}};
QK_CONTRATO const RecordType Embarcador_Financeiro_CentroResultado{DataContract("Dominio.ObjetosDeValor.Embarcador.Financeiro"), "CentroResultado", {}};
QK_CONTRATO const RecordType Justificativa{DataContract("Dominio.ObjetosDeValor.Embarcador.Financeiro"), "Justificativa", {}};
QK_CONTRATO const RecordType PlanoDeConta{DataContract("Dominio.ObjetosDeValor.Embarcador.Financeiro"), "PlanoDeConta", {}};
QK_CONTRATO const RecordType Componente{DataContract("Dominio.ObjetosDeValor.Embarcador.Frete"), "Componente", {}};
QK_CONTRATO const RecordType ComponenteAdicional{DataContract("Dominio.ObjetosDeValor.Embarcador.Frete"), "ComponenteAdicional", {}};
QK_CONTRATO const RecordType FreteRota{DataContract("Dominio.ObjetosDeValor.Embarcador.Frete"), "FreteRota", {}};
QK_CONTRATO const RecordType FreteValor{DataContract("Dominio.ObjetosDeValor.Embarcador.Frete"), "FreteValor", {}};

} // namespace qk::cargo
