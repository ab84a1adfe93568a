/*
 * Describes the records for load queries, grouping and summaries as constant tables. Three trees
 * hang together by descriptor pointers: the full load with its drivers and orders, the Agrupador
 * with its orders and route stops, and the summary load, which leads to orders and then documents.
 * Wire names repeat between the trees, so the contract namespace in each table is part of the
 * type's identity. Within a table the rows follow ordinal name order, and a new field has to be
 * inserted at its sorted place.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// Motoristas and Pedidos take their items from different contract namespaces, so each array row
// states its own instead of inheriting this record's. The two dates are Kind::String, which leaves
// their format unchecked by the table.
QK_CONTRATO const RecordType WebService_Carga_Carga{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "Carga", {
    {"CargaDePreCarga", Kind::Boolean, kOptional},
    {"DataCriacaoCarga", Kind::String, kOptional | kNillable},
    {"DataPrevisaoEntrega", Kind::String, kOptional | kNillable},
    {"Destino", Kind::String, kOptional | kNillable},
    {"FilialOrigem", Kind::String, kOptional | kNillable},
    {"Motoristas", Kind::RecordArray, kOptional | kNillable, &Embarcador_Carga_Motorista, nullptr, "Motorista", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"NumeroCarga", Kind::String, kOptional | kNillable},
    {"Origem", Kind::String, kOptional | kNillable},
    {"Pedidos", Kind::RecordArray, kOptional | kNillable, &WebService_Carga_Pedido, nullptr, "Pedido", DataContract("Dominio.ObjetosDeValor.WebService.Carga")},
    {"Protocolo", Kind::Int, kOptional},
    {"TipoCarga", Kind::Record, kOptional | kNillable, &TipoCargaEmbarcador},
    {"Transportador", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"Veiculo", Kind::Record, kOptional | kNillable, &Embarcador_Frota_Veiculo}}};
// Points at CargaFilhaAguardandoIntegracao, defined further down; taking its address does not need
// it to be initialized yet.
QK_CONTRATO const RecordType CargaAgrupadaAguardandoIntegracao{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaAgrupadaAguardandoIntegracao", {
    {"CargasFilhas", Kind::RecordArray, kOptional | kNillable, &CargaFilhaAguardandoIntegracao, nullptr, "CargaFilhaAguardandoIntegracao", DataContract("Dominio.ObjetosDeValor.WebService.Carga")},
    {"ProtocoloCarga", Kind::Int, kOptional}}};
// Conhecimentos holds items from the WebService.CTe namespace, not from this record's own. The
// weights and amounts are decimals without kNillable: an unknown amount is left out, not sent as
// nil.
QK_CONTRATO const RecordType CargaDocumentos{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaDocumentos", {
    {"Conhecimentos", Kind::RecordArray, kOptional | kNillable, &WebService_CTe_CTe, nullptr, "CTe", DataContract("Dominio.ObjetosDeValor.WebService.CTe")},
    {"PesoBruto", Kind::Decimal, kOptional},
    {"PesoLiquido", Kind::Decimal, kOptional},
    {"ProtocoloCarga", Kind::Int, kOptional},
    {"ValorFrete", Kind::Decimal, kOptional},
    {"ValorFreteAPagar", Kind::Decimal, kOptional},
    {"ValorFreteEmbarcador", Kind::Decimal, kOptional},
    {"ValorFreteLiquido", Kind::Decimal, kOptional},
    {"ValorICMS", Kind::Decimal, kOptional}}};
// Holds only a protocol and no child list, so grouping stops at one level.
QK_CONTRATO const RecordType CargaFilhaAguardandoIntegracao{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaFilhaAguardandoIntegracao", {
    {"ProtocoloCarga", Kind::Int, kOptional}}};
// The quoted SituacaoCarga is the wire name, while &SituacaoCarga is the enum descriptor; renaming
// one leaves the other as it was.
QK_CONTRATO const RecordType CargaSituacao{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaSituacao", {
    {"Mensagem", Kind::String, kOptional | kNillable},
    {"NumeroCarga", Kind::String, kOptional | kNillable},
    {"ProtocoloCarga", Kind::Int, kOptional},
    {"SituacaoCarga", Kind::Enum, kOptional, nullptr, &SituacaoCarga}}};
// All three codes are optional, so a record with none of them still fits this table; any rule that
// at least one be present must be enforced elsewhere.
QK_CONTRATO const RecordType CodigosIntegracao{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CodigosIntegracao", {
    {"CodigoIntegracaoFilial", Kind::String, kOptional | kNillable},
    {"NumeroCarga", Kind::String, kOptional | kNillable},
    {"NumeroPedidoEmbarcador", Kind::String, kOptional | kNillable}}};
// The vehicle and both trailers share one descriptor, so a change to Embarcador_Frota_Veiculo
// reaches all three. The trailers are two fixed fields, not an array, and a third would need a new
// field.
QK_CONTRATO const RecordType DadosTransporte{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "DadosTransporte", {
    {"Motoristas", Kind::RecordArray, kOptional | kNillable, &Embarcador_Carga_Motorista, nullptr, "Motorista", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"NumeroCarga", Kind::String, kOptional | kNillable},
    {"ProtocoloCarga", Kind::Int, kOptional},
    {"Reboque1", Kind::Record, kOptional | kNillable, &Embarcador_Frota_Veiculo},
    {"Reboque2", Kind::Record, kOptional | kNillable, &Embarcador_Frota_Veiculo},
    {"Transportador", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"Veiculo", Kind::Record, kOptional | kNillable, &Embarcador_Frota_Veiculo}}};
// In the Roteirizacao row the outer element and its items have the same name: a list of two stops
// is one Roteirizacao element that contains two more. The field is Transportadora here but
// Transportador in DadosTransporte, though both link the same company descriptor.
QK_CONTRATO const RecordType Agrupador{DataContract("Dominio.ObjetosDeValor.WebService.Carga.Agrupamento"), "Agrupador", {
    {"CodigoAgrupador", Kind::String, kOptional | kNillable},
    {"DataPrevisaoInicioViagem", Kind::String, kOptional | kNillable},
    {"Pedidos", Kind::RecordArray, kOptional | kNillable, &PedidoAgrupamento, nullptr, "PedidoAgrupamento", DataContract("Dominio.ObjetosDeValor.WebService.Carga.Agrupamento")},
    {"Roteirizacao", Kind::RecordArray, kOptional | kNillable, &Roteirizacao, nullptr, "Roteirizacao", DataContract("Dominio.ObjetosDeValor.WebService.Carga.Agrupamento")},
    {"TipoViagem", Kind::String, kOptional | kNillable},
    {"Transportadora", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"Veiculo", Kind::Record, kOptional | kNillable, &Embarcador_Frota_Veiculo}}};
// NotasFiscal links the invoice type of the Embarcador.NFe namespace. Embarcador_CTe_NotaFiscal
// has the same wire name, NotaFiscal, in another namespace, and since both are RecordType objects
// the compiler would not notice a swap.
QK_CONTRATO const RecordType PedidoAgrupamento{DataContract("Dominio.ObjetosDeValor.WebService.Carga.Agrupamento"), "PedidoAgrupamento", {
    {"DataCarregamento", Kind::String, kOptional | kNillable},
    {"DataPrevisaoEntrega", Kind::String, kOptional | kNillable},
    {"Expedidor", Kind::Record, kOptional | kNillable, &Pessoa},
    {"IDIntegracao", Kind::Int, kOptional},
    {"NotasFiscal", Kind::RecordArray, kOptional | kNillable, &Embarcador_NFe_NotaFiscal, nullptr, "NotaFiscal", DataContract("Dominio.ObjetosDeValor.Embarcador.NFe")},
    {"NumeroCarga", Kind::String, kOptional | kNillable},
    {"NumeroPedido", Kind::String, kOptional | kNillable},
    {"PedidoDeEncaixe", Kind::Boolean, kOptional},
    {"Recebedor", Kind::Record, kOptional | kNillable, &Pessoa},
    {"Reentrega", Kind::Boolean, kOptional}}};
// Sequencia carries the stop's position as data, and the table itself imposes no order on the
// list. The unloading time is an Int, so it can't express part of a minute, and the dates are free
// text.
QK_CONTRATO const RecordType Roteirizacao{DataContract("Dominio.ObjetosDeValor.WebService.Carga.Agrupamento"), "Roteirizacao", {
    {"DataInicioDescarregamento", Kind::String, kOptional | kNillable},
    {"DataPrevisaoChegada", Kind::String, kOptional | kNillable},
    {"Destinatario", Kind::Record, kOptional | kNillable, &Pessoa},
    {"IdEntrega", Kind::String, kOptional | kNillable},
    {"JanelaDeRecebimento", Kind::String, kOptional | kNillable},
    {"Sequencia", Kind::Int, kOptional},
    {"TempoDescarregamentoMinutos", Kind::Int, kOptional}}};
// Has the wire name Carga, like WebService_Carga_Carga, but in the Resumo namespace. Situacao is a
// string here, whereas CargaSituacao reports its state through an enum.
QK_CONTRATO const RecordType WebService_Carga_Resumo_Carga{DataContract("Dominio.ObjetosDeValor.WebService.Carga.Resumo"), "Carga", {
    {"NumeroCarga", Kind::String, kOptional | kNillable},
    {"Pedidos", Kind::RecordArray, kOptional | kNillable, &WebService_Carga_Resumo_Pedido, nullptr, "Pedido", DataContract("Dominio.ObjetosDeValor.WebService.Carga.Resumo")},
    {"Protocolo", Kind::Int, kOptional},
    {"Situacao", Kind::String, kOptional | kNillable}}};
// Serves both document lists of the summary order below, so a field added here appears in each of
// them.
QK_CONTRATO const RecordType Documento{DataContract("Dominio.ObjetosDeValor.WebService.Carga.Resumo"), "Documento", {
    {"ChaveCTe", Kind::String, kOptional | kNillable},
    {"CodigoMensagem", Kind::String, kOptional | kNillable},
    {"Mensagem", Kind::String, kOptional | kNillable},
    {"Status", Kind::String, kOptional | kNillable}}};
// CTe and NFSe both contain Documento items, so only the enclosing field tells which kind of
// document an item is. NFSe sorts before NumeroPedidoEmbarcador because 'F' (0x46) comes before
// 'u' (0x75).
QK_CONTRATO const RecordType WebService_Carga_Resumo_Pedido{DataContract("Dominio.ObjetosDeValor.WebService.Carga.Resumo"), "Pedido", {
    {"CTe", Kind::RecordArray, kOptional | kNillable, &Documento, nullptr, "Documento", DataContract("Dominio.ObjetosDeValor.WebService.Carga.Resumo")},
    {"NFSe", Kind::RecordArray, kOptional | kNillable, &Documento, nullptr, "Documento", DataContract("Dominio.ObjetosDeValor.WebService.Carga.Resumo")},
    {"NumeroPedidoEmbarcador", Kind::String, kOptional | kNillable},
    {"Protocolo", Kind::Int, kOptional}}};

} // namespace qk::services::cargo
