#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType AgrupamentoCarga{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "AgrupamentoCarga", {}};
QK_CONTRATO const RecordType Anexo{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Anexo", {}};
QK_CONTRATO const RecordType Averbacao{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Averbacao", {}};
QK_CONTRATO const RecordType Embarcador_Carga_BlocoCarregamento{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "BlocoCarregamento", {}};
QK_CONTRATO const RecordType CargaPedidoProduto{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "CargaPedidoProduto", {}};
QK_CONTRATO const RecordType Embarcador_Carga_Carregamento{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Carregamento", {}};
QK_CONTRATO const RecordType CarregamentoPreCarga{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "CarregamentoPreCarga", {}};
QK_CONTRATO const RecordType CentroCusto{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "CentroCusto", {}};
QK_CONTRATO const RecordType Distribuicao{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Distribuicao", {}};
QK_CONTRATO const RecordType DivisaoCapacidadeModeloVeicular{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "DivisaoCapacidadeModeloVeicular", {}};
QK_CONTRATO const RecordType Doca{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Doca", {}};
QK_CONTRATO const RecordType EDINotfis{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "EDINotfis", {}};
QK_CONTRATO const RecordType EmpresaResponsavel{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "EmpresaResponsavel", {}};
QK_CONTRATO const RecordType FaixaTemperatura{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "FaixaTemperatura", {}};
QK_CONTRATO const RecordType FreteNegociado{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "FreteNegociado", {}};
QK_CONTRATO const RecordType FreteNegociadoAprovador{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "FreteNegociadoAprovador", {}};
QK_CONTRATO const RecordType ModeloVeicular{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "ModeloVeicular", {}};
QK_CONTRATO const RecordType PropostaComercial{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "PropostaComercial", {}};
QK_CONTRATO const RecordType TipoCargaEmbarcador{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "TipoCargaEmbarcador", {}};
QK_CONTRATO const RecordType TipoDetalhe{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "TipoDetalhe", {}};
QK_CONTRATO const RecordType TipoOperacao{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "TipoOperacao", {}};
QK_CONTRATO const RecordType UnidadeDeMedida{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "UnidadeDeMedida", {}};
QK_CONTRATO const RecordType Embarcador_Carga_MontagemCarga_BlocoCarregamento{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga"), "BlocoCarregamento", {}};

} // namespace qk::cargo
