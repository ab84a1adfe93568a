#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType WebService_Carga_Carga{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "Carga", {}};
QK_CONTRATO const RecordType CargaAgrupadaAguardandoIntegracao{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaAgrupadaAguardandoIntegracao", {}};
QK_CONTRATO const RecordType CargaDocumentos{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaDocumentos", {}};
QK_CONTRATO const RecordType CargaFilhaAguardandoIntegracao{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaFilhaAguardandoIntegracao", {}};
QK_CONTRATO const RecordType CargaSituacao{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaSituacao", {}};
QK_CONTRATO const RecordType CodigosIntegracao{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CodigosIntegracao", {}};
QK_CONTRATO const RecordType DadosTransporte{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "DadosTransporte", {}};
QK_CONTRATO const RecordType Agrupador{DataContract("Dominio.ObjetosDeValor.WebService.Carga.Agrupamento"), "Agrupador", {}};
QK_CONTRATO const RecordType PedidoAgrupamento{DataContract("Dominio.ObjetosDeValor.WebService.Carga.Agrupamento"), "PedidoAgrupamento", {}};
QK_CONTRATO const RecordType Roteirizacao{DataContract("Dominio.ObjetosDeValor.WebService.Carga.Agrupamento"), "Roteirizacao", {}};
QK_CONTRATO const RecordType WebService_Carga_Resumo_Carga{DataContract("Dominio.ObjetosDeValor.WebService.Carga.Resumo"), "Carga", {}};
QK_CONTRATO const RecordType Documento{DataContract("Dominio.ObjetosDeValor.WebService.Carga.Resumo"), "Documento", {}};
QK_CONTRATO const RecordType WebService_Carga_Resumo_Pedido{DataContract("Dominio.ObjetosDeValor.WebService.Carga.Resumo"), "Pedido", {}};

} // namespace qk::cargo
