#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType CargaPreCalculoFrete{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaPreCalculoFrete", {}};
QK_CONTRATO const RecordType CargaPreCalculoFreteDadosPedido{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaPreCalculoFreteDadosPedido", {}};
QK_CONTRATO const RecordType CargaRotaFrete{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaRotaFrete", {}};
QK_CONTRATO const RecordType PostagemCorreios{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "PostagemCorreios", {}};
QK_CONTRATO const RecordType PracaValePedagio{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "PracaValePedagio", {}};
QK_CONTRATO const RecordType WebService_Carga_ValePedagio{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "ValePedagio", {}};
QK_CONTRATO const RecordType WebService_Carregamento_EncaixeRetira_Carregamento{DataContract("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"), "Carregamento", {}};
QK_CONTRATO const RecordType WebService_Carregamento_EncaixeRetira_Pedido{DataContract("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"), "Pedido", {}};
QK_CONTRATO const RecordType WebService_Carregamento_EncaixeRetira_Produto{DataContract("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"), "Produto", {}};
QK_CONTRATO const RecordType AtualizacaoStatusEtapa{DataContract("Dominio.ObjetosDeValor.WebService.GestaoPatio"), "AtualizacaoStatusEtapa", {}};

} // namespace qk::cargo
