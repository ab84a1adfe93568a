/*
 * Registers order, invoice and protocol contract types from two WebService namespaces, Carga and
 * Pedido, with empty field lists, so a table holds just its identity.
 */
#include "services/cargo/tipos.h"

namespace qk::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType AjusteDatasPedido{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "AjusteDatasPedido", {}};
// Shares the contract name NotaFiscal with a record in the Embarcador.NFe namespace. Only the
// namespace tells them apart in a message, so lookups need both parts, and the C++ names carry
// prefixes to avoid a clash.
QK_CONTRATO const RecordType WebService_Carga_NotaFiscal{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "NotaFiscal", {}};
QK_CONTRATO const RecordType WebService_Carga_Pedido{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "Pedido", {}};
QK_CONTRATO const RecordType WebService_Carga_Protocolos{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "Protocolos", {}};
QK_CONTRATO const RecordType AlteracaoPedido{DataContract("Dominio.ObjetosDeValor.WebService.Pedido"), "AlteracaoPedido", {}};
QK_CONTRATO const RecordType Filiais{DataContract("Dominio.ObjetosDeValor.WebService.Pedido"), "Filiais", {}};
QK_CONTRATO const RecordType Organizacao{DataContract("Dominio.ObjetosDeValor.WebService.Pedido"), "Organizacao", {}};
QK_CONTRATO const RecordType RetornoAlteracaoPedido{DataContract("Dominio.ObjetosDeValor.WebService.Pedido"), "RetornoAlteracaoPedido", {}};

} // namespace qk::cargo
