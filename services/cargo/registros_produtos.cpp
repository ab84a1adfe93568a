#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType BlocosPedidosCarregamento{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "BlocosPedidosCarregamento", {}};
QK_CONTRATO const RecordType CanalEntrega{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "CanalEntrega", {}};
QK_CONTRATO const RecordType CanalVenda{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "CanalVenda", {}};
QK_CONTRATO const RecordType Deposito{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "Deposito", {}};
QK_CONTRATO const RecordType FinalidadeProduto{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "FinalidadeProduto", {}};
QK_CONTRATO const RecordType LinhaSeparacao{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "LinhaSeparacao", {}};
QK_CONTRATO const RecordType MarcaProduto{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "MarcaProduto", {}};
QK_CONTRATO const RecordType Embarcador_Pedido_Produto{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "Produto", {}};
QK_CONTRATO const RecordType ProdutoDivisaoCapacidade{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "ProdutoDivisaoCapacidade", {}};
QK_CONTRATO const RecordType RateioFreteProduto{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "RateioFreteProduto", {}};
QK_CONTRATO const RecordType RateioFreteProdutoComponentes{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "RateioFreteProdutoComponentes", {}};
QK_CONTRATO const RecordType TipoEmbalagem{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "TipoEmbalagem", {}};
QK_CONTRATO const RecordType EnderecoProduto{DataContract("Dominio.ObjetosDeValor.Embarcador.Produtos"), "EnderecoProduto", {}};

} // namespace qk::cargo
