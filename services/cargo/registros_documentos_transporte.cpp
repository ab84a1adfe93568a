#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType InformacoesAdicionais{DataContract("Dominio.ObjetosDeValor.WebService"), "InformacoesAdicionais", {}};
QK_CONTRATO const RecordType MesoRegiao{DataContract("Dominio.ObjetosDeValor.WebService"), "MesoRegiao", {}};
QK_CONTRATO const RecordType TipoDT{DataContract("Dominio.ObjetosDeValor.WebService"), "TipoDT", {}};
QK_CONTRATO const RecordType TipoPercurso{DataContract("Dominio.ObjetosDeValor.WebService"), "TipoPercurso", {}};
QK_CONTRATO const RecordType UnidadeNegocio{DataContract("Dominio.ObjetosDeValor.WebService"), "UnidadeNegocio", {}};
QK_CONTRATO const RecordType DocumentoTransporte{DataContract("Dominio.ObjetosDeValor.WebService.Rest"), "DocumentoTransporte", {}};
QK_CONTRATO const RecordType WebService_Rest_Motorista{DataContract("Dominio.ObjetosDeValor.WebService.Rest"), "Motorista", {}};
QK_CONTRATO const RecordType WebService_Rest_Veiculo{DataContract("Dominio.ObjetosDeValor.WebService.Rest"), "Veiculo", {}};
QK_CONTRATO const RecordType WebService_Rest_Dezozuze_Pedido{DataContract("Dominio.ObjetosDeValor.WebService.Rest.Dezozuze"), "Pedido", {}};
QK_CONTRATO const RecordType Stage{DataContract("Dominio.ObjetosDeValor.WebService.Rest.Dezozuze"), "Stage", {}};

} // namespace qk::cargo
