/*
 * Describes products and what surrounds them in an order: packaging, brand, purpose, storage
 * address, separation line, capacity divisions and the share of freight that falls on a product.
 * Embarcador_Pedido_Produto is the centre and points to most of the smaller records, while the
 * freight tables stand apart and identify a product by its code in text. Several array rows hold
 * records from other namespaces, so the item namespace follows the item's record and not the
 * record that owns the row. Rows keep ordinal name order, and new ones belong at their sorted
 * place.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// Connects one order, by its protocol number, to its loading blocks. The items are named
// BlocoCarregamento, and since that name exists in two namespaces, the record pointer and the
// MontagemCarga namespace have to be changed together or not at all.
QK_CONTRATO const RecordType BlocosPedidosCarregamento{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "BlocosPedidosCarregamento", {
    {"BlocosCarregamento", Kind::RecordArray, kOptional | kNillable, &Embarcador_Carga_MontagemCarga_BlocoCarregamento, nullptr, "BlocoCarregamento", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga")},
    {"ProtocoloPedido", Kind::Int, kOptional}}};
// Has the same fields as CanalVenda but a contract name of its own, so the two cannot replace each
// other in a message.
QK_CONTRATO const RecordType CanalEntrega{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "CanalEntrega", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"Filial", Kind::Record, kOptional | kNillable, &Embarcador_Filial_Filial}}};
QK_CONTRATO const RecordType CanalVenda{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "CanalVenda", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"Filial", Kind::Record, kOptional | kNillable, &Embarcador_Filial_Filial}}};
QK_CONTRATO const RecordType Deposito{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "Deposito", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// Credit and debit accounts share the PlanoDeConta record. Only the row name tells them apart, so
// code that builds a message has to match each account to its row with care.
QK_CONTRATO const RecordType FinalidadeProduto{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "FinalidadeProduto", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"PlanoContaCredito", Kind::Record, kOptional | kNillable, &PlanoDeConta},
    {"PlanoContaDebito", Kind::Record, kOptional | kNillable, &PlanoDeConta}}};
// NivelPrioridade and Roteiriza cannot be nil. Leaving NivelPrioridade out is the way to give no
// priority, as 0 would be an actual value.
QK_CONTRATO const RecordType LinhaSeparacao{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "LinhaSeparacao", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"Filial", Kind::Record, kOptional | kNillable, &Embarcador_Filial_Filial},
    {"NivelPrioridade", Kind::Int, kOptional},
    {"Roteiriza", Kind::Boolean, kOptional}}};
QK_CONTRATO const RecordType MarcaProduto{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "MarcaProduto", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// Altura and AlturaCM, like the other size pairs, are independent rows; nothing here converts one
// into the other. Counts of boxes are Int, but pallets are Decimal, so 2.5 pallets is valid and
// 2.5 boxes is not. Imuno is the one numeric row that may be nil. UnidadeMedida is a String here,
// while capacity divisions use a record for their unit. Filiais and Organizacao are arrays despite
// the singular look of the second, with items from WebService.Pedido, and ProdutoLotes takes its
// items from Embarcador.NFe. CodigocEAN follows CodigoProduto because lowercase c sorts after
// capitals.
QK_CONTRATO const RecordType Embarcador_Pedido_Produto{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "Produto", {
    {"Altura", Kind::Decimal, kOptional},
    {"AlturaCM", Kind::Decimal, kOptional},
    {"Atualizar", Kind::Boolean, kOptional},
    {"CSTICMS", Kind::String, kOptional | kNillable},
    {"Camada", Kind::Decimal, kOptional},
    {"Canal", Kind::String, kOptional | kNillable},
    {"CanalDistribuicao", Kind::String, kOptional | kNillable},
    {"ClasseLogistica", Kind::String, kOptional | kNillable},
    {"Codigo", Kind::Int, kOptional},
    {"CodigoDocumentacao", Kind::String, kOptional | kNillable},
    {"CodigoEAN", Kind::String, kOptional | kNillable},
    {"CodigoGrupoProduto", Kind::String, kOptional | kNillable},
    {"CodigoNCM", Kind::String, kOptional | kNillable},
    {"CodigoNFCI", Kind::String, kOptional | kNillable},
    {"CodigoOrganizacao", Kind::String, kOptional | kNillable},
    {"CodigoProduto", Kind::String, kOptional | kNillable},
    {"CodigocEAN", Kind::String, kOptional | kNillable},
    {"Comprimento", Kind::Decimal, kOptional},
    {"ComprimentoCM", Kind::Decimal, kOptional},
    {"DescricaoGrupoProduto", Kind::String, kOptional | kNillable},
    {"DescricaoProduto", Kind::String, kOptional | kNillable},
    {"EnderecoProduto", Kind::Record, kOptional | kNillable, &EnderecoProduto},
    {"Filiais", Kind::RecordArray, kOptional | kNillable, &Filiais, nullptr, "Filiais", DataContract("Dominio.ObjetosDeValor.WebService.Pedido")},
    {"FinalidadeProduto", Kind::Record, kOptional | kNillable, &FinalidadeProduto},
    {"IdDemanda", Kind::String, kOptional | kNillable},
    {"Imuno", Kind::Int, kOptional | kNillable},
    {"InativarCadastro", Kind::Boolean, kOptional},
    {"Largura", Kind::Decimal, kOptional},
    {"LarguraCM", Kind::Decimal, kOptional},
    {"Lastro", Kind::Decimal, kOptional},
    {"LinhaSeparacao", Kind::Record, kOptional | kNillable, &LinhaSeparacao},
    {"MarcaProduto", Kind::Record, kOptional | kNillable, &MarcaProduto},
    {"MetroCubito", Kind::Decimal, kOptional},
    {"Observacao", Kind::String, kOptional | kNillable},
    {"ObservacaoCarga", Kind::String, kOptional | kNillable},
    {"Organizacao", Kind::RecordArray, kOptional | kNillable, &Organizacao, nullptr, "Organizacao", DataContract("Dominio.ObjetosDeValor.WebService.Pedido")},
    {"OrigemMercadoria", Kind::String, kOptional | kNillable},
    {"PalletFechado", Kind::Boolean, kOptional},
    {"PesoLiquidoUnitario", Kind::Decimal, kOptional},
    {"PesoTotalEmbalagem", Kind::Decimal, kOptional},
    {"PesoUnitario", Kind::Decimal, kOptional},
    {"ProdutoDivisoesCapacidade", Kind::RecordArray, kOptional | kNillable, &ProdutoDivisaoCapacidade, nullptr, "ProdutoDivisaoCapacidade", DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido")},
    {"ProdutoLotes", Kind::RecordArray, kOptional | kNillable, &Lote, nullptr, "Lote", DataContract("Dominio.ObjetosDeValor.Embarcador.NFe")},
    {"QtdPalet", Kind::Decimal, kOptional},
    {"Quantidade", Kind::Decimal, kOptional},
    {"QuantidadeCaixa", Kind::Int, kOptional},
    {"QuantidadeCaixaPorPallet", Kind::Int, kOptional},
    {"QuantidadeCaixasVazias", Kind::Int, kOptional},
    {"QuantidadeCaixasVaziasPlanejadas", Kind::Int, kOptional},
    {"QuantidadeEmbalagem", Kind::Decimal, kOptional},
    {"QuantidadePallet", Kind::Decimal, kOptional},
    {"QuantidadePlanejada", Kind::Decimal, kOptional},
    {"QuantidadePorCaixa", Kind::Int, kOptional},
    {"Setor", Kind::String, kOptional | kNillable},
    {"SetorLogistica", Kind::String, kOptional | kNillable},
    {"SiglaModalidade", Kind::String, kOptional | kNillable},
    {"SiglaUnidade", Kind::String, kOptional | kNillable},
    {"TemperaturaTransporte", Kind::String, kOptional | kNillable},
    {"TipoEmbalagem", Kind::Record, kOptional | kNillable, &TipoEmbalagem},
    {"UnidadeMedida", Kind::String, kOptional | kNillable},
    {"ValorDesconto", Kind::Decimal, kOptional},
    {"ValorTotal", Kind::Decimal, kOptional},
    {"ValorUnitario", Kind::Decimal, kOptional}}};
// Repeats the capacity, floor, column and unit rows of DivisaoCapacidadeModeloVeicular and adds
// the actual and planned quantities. It has no Codigo, so a match with a vehicle's division has to
// rest on other values such as Piso and Coluna, either of which may be nil.
QK_CONTRATO const RecordType ProdutoDivisaoCapacidade{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "ProdutoDivisaoCapacidade", {
    {"Capacidade", Kind::Decimal, kOptional},
    {"Coluna", Kind::Int, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"Piso", Kind::Int, kOptional | kNillable},
    {"Quantidade", Kind::Decimal, kOptional},
    {"QuantidadePlanejada", Kind::Decimal, kOptional},
    {"UnidadeDeMedida", Kind::Record, kOptional | kNillable, &UnidadeDeMedida}}};
// Links to its product, order, load and invoice by text codes and not by record pointers, so a
// reader has to look those up on its own. The net freight, ICMS and toll shares are separate rows
// beside ValorRateado, and the table does not state or check that they add up to it.
QK_CONTRATO const RecordType RateioFreteProduto{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "RateioFreteProduto", {
    {"ChaveNFe", Kind::String, kOptional | kNillable},
    {"CodigoProduto", Kind::String, kOptional | kNillable},
    {"DescricaoProduto", Kind::String, kOptional | kNillable},
    {"ListaRateioComponentes", Kind::RecordArray, kOptional | kNillable, &RateioFreteProdutoComponentes, nullptr, "RateioFreteProdutoComponentes", DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido")},
    {"NumeroCarga", Kind::String, kOptional | kNillable},
    {"NumeroPedido", Kind::String, kOptional | kNillable},
    {"ValorRateado", Kind::Decimal, kOptional},
    {"ValorRateadoFreteLiquido", Kind::Decimal, kOptional},
    {"ValorRateadoICMS", Kind::Decimal, kOptional},
    {"ValorRateadoValePedagio", Kind::Decimal, kOptional}}};
// One freight component's share for a product, used as the item of ListaRateioComponentes.
// ValorRateadoComponete is the element name in the contract, so a different spelling would stop it
// from matching.
QK_CONTRATO const RecordType RateioFreteProdutoComponentes{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "RateioFreteProdutoComponentes", {
    {"CodigoIntegracaoComponente", Kind::String, kOptional | kNillable},
    {"DescricaoComponente", Kind::String, kOptional | kNillable},
    {"ValorRateadoComponete", Kind::Decimal, kOptional}}};
// Referred to by the product's TipoEmbalagem row as a nested record, so the code and description
// travel inside the product.
QK_CONTRATO const RecordType TipoEmbalagem{DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"), "TipoEmbalagem", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// Belongs to the Produtos namespace although the product that points to it is in Pedido. A plain
// record row gives no item namespace, so this definition is where that difference is recorded.
QK_CONTRATO const RecordType EnderecoProduto{DataContract("Dominio.ObjetosDeValor.Embarcador.Produtos"), "EnderecoProduto", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"Filial", Kind::Record, kOptional | kNillable, &Embarcador_Filial_Filial},
    {"NivelPrioridade", Kind::Int, kOptional}}};

} // namespace qk::services::cargo
