/*
 * Describes the SOAP records for freight pre-calculation, routes, postal labels, toll vouchers,
 * loading slots and yard status. They form separate small trees: CargaPreCalculoFrete leads to its
 * order rows, WebService_Carga_ValePedagio to its toll plazas, and the loading record to orders
 * and then products. The remaining tables stand alone. Records refer to a load by an Int
 * ProtocoloCarga and not by nesting it.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// The two protocol fields differ in type: ProtocoloCarga is an Int with no nil form,
// ProtocoloTipoOperacao a nillable String. Weights are given per order through DadosPedidos, as
// this level has no total.
QK_CONTRATO const RecordType CargaPreCalculoFrete{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaPreCalculoFrete", {
    {"DadosPedidos", Kind::RecordArray, kOptional | kNillable, &CargaPreCalculoFreteDadosPedido, nullptr, "CargaPreCalculoFreteDadosPedido", DataContract("Dominio.ObjetosDeValor.WebService.Carga")},
    {"ProtocoloCarga", Kind::Int, kOptional},
    {"ProtocoloTipoOperacao", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType CargaPreCalculoFreteDadosPedido{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaPreCalculoFreteDadosPedido", {
    {"PesoCargaPedido", Kind::Decimal, kOptional},
    {"ProtocoloPedido", Kind::Int, kOptional}}};
// TempoViagemMinutos is an Int, so a trip of one hour and a half is 90 and fractions of a minute
// cannot be expressed. TipoUltimoPontoRoteirizacao may be nil, unlike the other non-string fields
// here.
QK_CONTRATO const RecordType CargaRotaFrete{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaRotaFrete", {
    {"Polilinha", Kind::String, kOptional | kNillable},
    {"ProtocoloCarga", Kind::Int, kOptional},
    {"TempoViagemMinutos", Kind::Int, kOptional},
    {"TipoUltimoPontoRoteirizacao", Kind::Enum, kOptional | kNillable, nullptr, &TipoUltimoPontoRoteirizacao}}};
QK_CONTRATO const RecordType PostagemCorreios{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "PostagemCorreios", {
    {"NumeroEtiqueta", Kind::String, kOptional | kNillable},
    {"NumeroPedidoEmbarcador", Kind::String, kOptional | kNillable},
    {"PLP", Kind::String, kOptional | kNillable}}};
// Valor is the amount for one plaza; the total has its own field in the voucher record.
QK_CONTRATO const RecordType PracaValePedagio{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "PracaValePedagio", {
    {"CodigoPraca", Kind::Int, kOptional},
    {"ConcessionariaCodigo", Kind::Int, kOptional},
    {"ConcessionariaNome", Kind::String, kOptional | kNillable},
    {"NomePraca", Kind::String, kOptional | kNillable},
    {"NomeRodovia", Kind::String, kOptional | kNillable},
    {"Valor", Kind::Decimal, kOptional}}};
// ValorTotalValePedagio is sent separately from the plaza values, and nothing in the table ties
// them together. With plazas of 10.50 and 8.00, whoever fills the record has to supply 18.50 if
// the total is to match. The C++ prefix separates this from MDFe_ValePedagio, which has the same
// element name in another namespace.
QK_CONTRATO const RecordType WebService_Carga_ValePedagio{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "ValePedagio", {
    {"CompraComEixosSuspensos", Kind::Boolean, kOptional},
    {"NumeroValePedagio", Kind::String, kOptional | kNillable},
    {"Observacao", Kind::String, kOptional | kNillable},
    {"PracasValePedagio", Kind::RecordArray, kOptional | kNillable, &PracaValePedagio, nullptr, "PracaValePedagio", DataContract("Dominio.ObjetosDeValor.WebService.Carga")},
    {"ProtocoloCarga", Kind::Int, kOptional},
    {"QuantidadeEixos", Kind::Int, kOptional},
    {"TipoIntegradora", Kind::Enum, kOptional, nullptr, &TipoIntegracao},
    {"ValorTotalValePedagio", Kind::Decimal, kOptional}}};
// Takes one Motorista and one Veiculo, not lists, and draws them from the Embarcador contracts;
// only the orders and products belong to the EncaixeRetira namespace.
QK_CONTRATO const RecordType WebService_Carregamento_EncaixeRetira_Carregamento{DataContract("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"), "Carregamento", {
    {"DataHoraEncaixe", Kind::String, kOptional | kNillable},
    {"Filial", Kind::Record, kOptional | kNillable, &Embarcador_Filial_Filial},
    {"ModeloVeicular", Kind::Record, kOptional | kNillable, &ModeloVeicular},
    {"Motorista", Kind::Record, kOptional | kNillable, &Embarcador_Carga_Motorista},
    {"Pedidos", Kind::RecordArray, kOptional | kNillable, &WebService_Carregamento_EncaixeRetira_Pedido, nullptr, "Pedido", DataContract("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira")},
    {"TipoCarga", Kind::Record, kOptional | kNillable, &TipoCargaEmbarcador},
    {"TipoOperacao", Kind::Record, kOptional | kNillable, &TipoOperacao},
    {"Transportador", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"Veiculo", Kind::Record, kOptional | kNillable, &Embarcador_Frota_Veiculo}}};
// CodigoIntegracao is an Int here but a String in the product table below, so a product code such
// as "007" keeps its zeros while an order code would become 7.
QK_CONTRATO const RecordType WebService_Carregamento_EncaixeRetira_Pedido{DataContract("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"), "Pedido", {
    {"CodigoIntegracao", Kind::Int, kOptional},
    {"IdLote", Kind::Int, kOptional},
    {"IdProposta", Kind::Int, kOptional},
    {"Produtos", Kind::RecordArray, kOptional | kNillable, &WebService_Carregamento_EncaixeRetira_Produto, nullptr, "Produto", DataContract("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira")}}};
QK_CONTRATO const RecordType WebService_Carregamento_EncaixeRetira_Produto{DataContract("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"), "Produto", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Peso", Kind::Decimal, kOptional},
    {"Quantidade", Kind::Decimal, kOptional}}};
// Date and time travel as two separate strings, so either can be absent or nil without the other,
// and a reader has to combine them.
QK_CONTRATO const RecordType AtualizacaoStatusEtapa{DataContract("Dominio.ObjetosDeValor.WebService.GestaoPatio"), "AtualizacaoStatusEtapa", {
    {"Data", Kind::String, kOptional | kNillable},
    {"Hora", Kind::String, kOptional | kNillable},
    {"Status", Kind::String, kOptional | kNillable}}};

} // namespace qk::services::cargo
