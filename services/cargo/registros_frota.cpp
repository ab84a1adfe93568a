#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType Equipamento{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "Equipamento", {}};
QK_CONTRATO const RecordType Marca{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "Marca", {}};
QK_CONTRATO const RecordType Modelo{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "Modelo", {}};
QK_CONTRATO const RecordType Proprietario{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "Proprietario", {}};
QK_CONTRATO const RecordType SegmentoVeiculo{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "SegmentoVeiculo", {}};
QK_CONTRATO const RecordType TecnologiaRastreador{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "TecnologiaRastreador", {}};
QK_CONTRATO const RecordType TipoComunicacaoRastreador{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "TipoComunicacaoRastreador", {}};
QK_CONTRATO const RecordType Embarcador_Frota_Veiculo{DataContract("Dominio.ObjetosDeValor.Embarcador.Frota"), "Veiculo", {}};

} // namespace qk::cargo
