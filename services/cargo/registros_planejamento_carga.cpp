/*
 * Describes how loads are planned and grouped: loadings, vehicle models and their capacity,
 * operation and cargo types, negotiated freight and attachments. Embarcador_Carga_Carregamento is
 * the widest of the planning records and ties together a driver, vehicles, order protocols and
 * loading blocks. Many of the others are small code and description pairs that larger messages
 * refer to. Arrays come in two forms: record arrays name a record and its contract namespace,
 * while int and string arrays have no record and take their item namespace from
 * NamespacesCarregados().arrays.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// ProtocoloCargasAgrupadas has no record or enum, hence the two nullptr slots before the item
// name. Its items are elements named int in the shared arrays namespace, so grouping loads 7 and 9
// gives two int elements inside one ProtocoloCargasAgrupadas.
QK_CONTRATO const RecordType AgrupamentoCarga{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "AgrupamentoCarga", {
    {"ProtocoloCargaAgrupadora", Kind::Int, kOptional},
    {"ProtocoloCargasAgrupadas", Kind::IntArray, kOptional | kNillable, nullptr, nullptr, "int", NamespacesCarregados().arrays}}};
// Arquivo is declared as String, so file content has to be in text form before it is placed here;
// the table does not say which encoding is used.
QK_CONTRATO const RecordType Anexo{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Anexo", {
    {"Arquivo", Kind::String, kOptional | kNillable},
    {"Extensao", Kind::String, kOptional | kNillable},
    {"Nome", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType Averbacao{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Averbacao", {
    {"CNPJResponsavel", Kind::String, kOptional | kNillable},
    {"CNPJSeguradora", Kind::String, kOptional | kNillable},
    {"NomeSeguradora", Kind::String, kOptional | kNillable},
    {"NumeroApolice", Kind::String, kOptional | kNillable},
    {"NumeroAverbacao", Kind::String, kOptional | kNillable}}};
// The contract name BlocoCarregamento is used again for a different record in the MontagemCarga
// namespace. This one carries an integration code and a description and no block value, so the two
// are not interchangeable.
QK_CONTRATO const RecordType Embarcador_Carga_BlocoCarregamento{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "BlocoCarregamento", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// Produto is a String and not a link to the product record. Quantities are Decimal, so a part
// quantity such as 2.5 is valid, and the planned quantity is a separate row from the actual one.
QK_CONTRATO const RecordType CargaPedidoProduto{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "CargaPedidoProduto", {
    {"NumeroLotePedidoProdutoLote", Kind::String, kOptional | kNillable},
    {"PesoTotalEmbalagem", Kind::Decimal, kOptional},
    {"PesoUnitario", Kind::Decimal, kOptional},
    {"Produto", Kind::String, kOptional | kNillable},
    {"Quantidade", Kind::Decimal, kOptional},
    {"QuantidadePlanejada", Kind::Decimal, kOptional},
    {"Valor", Kind::Decimal, kOptional},
    {"ValorUnitario", Kind::Decimal, kOptional}}};
// Takes one driver, whereas CarregamentoPreCarga takes a list. Veiculo and Reboque1 share one
// vehicle record, so a change to that record affects both. ProtocoloPreCarga is a String although
// the neighbouring protocol rows are Int or IntArray, so it cannot be handled as a number without
// a conversion. The block list takes its item namespace from Embarcador.Pedido, where its record
// is defined.
QK_CONTRATO const RecordType Embarcador_Carga_Carregamento{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Carregamento", {
    {"BlocosPedidosCarregamento", Kind::RecordArray, kOptional | kNillable, &BlocosPedidosCarregamento, nullptr, "BlocosPedidosCarregamento", DataContract("Dominio.ObjetosDeValor.Embarcador.Pedido")},
    {"CodigoIntegracaoFilial", Kind::String, kOptional | kNillable},
    {"CodigoIntegracaoTipoCarga", Kind::String, kOptional | kNillable},
    {"CodigoIntegracaoTipoOperacao", Kind::String, kOptional | kNillable},
    {"CodigoModeloVeicular", Kind::String, kOptional | kNillable},
    {"Motorista", Kind::Record, kOptional | kNillable, &Embarcador_Carga_Motorista},
    {"NumeroCarregamento", Kind::String, kOptional | kNillable},
    {"Observacao", Kind::String, kOptional | kNillable},
    {"ProtocoloCarregamento", Kind::Int, kOptional},
    {"ProtocoloIntegracaoCarga", Kind::Int, kOptional},
    {"ProtocoloPreCarga", Kind::String, kOptional | kNillable},
    {"ProtocolosPedidos", Kind::IntArray, kOptional | kNillable, nullptr, nullptr, "int", NamespacesCarregados().arrays},
    {"Reboque1", Kind::Record, kOptional | kNillable, &Embarcador_Frota_Veiculo},
    {"Veiculo", Kind::Record, kOptional | kNillable, &Embarcador_Frota_Veiculo}}};
// The item name of Motoristas is the contract name Motorista and not the prefixed C++ name, since
// the item name is message text and the pointer is what selects the table.
QK_CONTRATO const RecordType CarregamentoPreCarga{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "CarregamentoPreCarga", {
    {"Motoristas", Kind::RecordArray, kOptional | kNillable, &Embarcador_Carga_Motorista, nullptr, "Motorista", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"NumeroPreCarga", Kind::String, kOptional | kNillable},
    {"Transportador", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"Veiculo", Kind::Record, kOptional | kNillable, &Embarcador_Frota_Veiculo}}};
QK_CONTRATO const RecordType CentroCusto{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "CentroCusto", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType Distribuicao{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Distribuicao", {
    {"TipoOperacao", Kind::Record, kOptional | kNillable, &TipoOperacao},
    {"TransportadorDistribuidor", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"Veiculo", Kind::Record, kOptional | kNillable, &Embarcador_Frota_Veiculo}}};
// Piso and Coluna may be nil, so a division without a floor or column can be told apart from one
// at position 0. Capacidade has no meaning without UnidadeDeMedida, yet both are optional, so a
// reader has to cope with one arriving without the other.
QK_CONTRATO const RecordType DivisaoCapacidadeModeloVeicular{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "DivisaoCapacidadeModeloVeicular", {
    {"Capacidade", Kind::Decimal, kOptional},
    {"Codigo", Kind::Int, kOptional},
    {"Coluna", Kind::Int, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"Piso", Kind::Int, kOptional | kNillable},
    {"UnidadeDeMedida", Kind::Record, kOptional | kNillable, &UnidadeDeMedida}}};
QK_CONTRATO const RecordType Doca{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Doca", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable}}};
// The EDI text travels as one String beside the number of the load it belongs to; its inner layout
// is not described here.
QK_CONTRATO const RecordType EDINotfis{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "EDINotfis", {
    {"DataCriacaoEDI", Kind::String, kOptional | kNillable},
    {"EDI", Kind::String, kOptional | kNillable},
    {"ProtocoloCarga", Kind::Int, kOptional}}};
QK_CONTRATO const RecordType EmpresaResponsavel{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "EmpresaResponsavel", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType FaixaTemperatura{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "FaixaTemperatura", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// Aprovadores points to a record defined just below. That is fine because only its address is
// taken, and the row is not followed while the tables are being initialised.
QK_CONTRATO const RecordType FreteNegociado{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "FreteNegociado", {
    {"Aprovadores", Kind::RecordArray, kOptional | kNillable, &FreteNegociadoAprovador, nullptr, "FreteNegociadoAprovador", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"CPFOperador", Kind::String, kOptional | kNillable},
    {"NomeOperador", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType FreteNegociadoAprovador{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "FreteNegociadoAprovador", {
    {"CPF", Kind::String, kOptional | kNillable},
    {"Nome", Kind::String, kOptional | kNillable}}};
// Leads to DivisaoCapacidadeModeloVeicular and from there to UnidadeDeMedida, so reading one
// vehicle model can go three records deep. CodigoInterno is an Int, while the integration and
// grouping codes are strings.
QK_CONTRATO const RecordType ModeloVeicular{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "ModeloVeicular", {
    {"CodigoAgrupamentoCarga", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"CodigoInterno", Kind::Int, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"DivisaoCapacidade", Kind::RecordArray, kOptional | kNillable, &DivisaoCapacidadeModeloVeicular, nullptr, "DivisaoCapacidadeModeloVeicular", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"QuantidadeExtraExcedenteTolerado", Kind::Decimal, kOptional},
    {"TipoModeloVeicular", Kind::Enum, kOptional, nullptr, &TipoModeloVeicularCarga}}};
// CodigoIntegracao is an Int here, although CentroCusto, FaixaTemperatura and TipoDetalhe pair a
// String code with their description. A non-numeric code cannot be stored in this one.
QK_CONTRATO const RecordType PropostaComercial{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "PropostaComercial", {
    {"CodigoIntegracao", Kind::Int, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// The CNPJ list follows the same pattern as an int array, with string as the item name. An empty
// list, a nil list and an absent element are three different messages under these flags.
QK_CONTRATO const RecordType TipoCargaEmbarcador{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "TipoCargaEmbarcador", {
    {"CNPJsDoTipoCargaNoEmbarcador", Kind::StringArray, kOptional | kNillable, nullptr, nullptr, "string", NamespacesCarregados().arrays},
    {"ClasseONU", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"CodigoPSNONU", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"ObservacaoONU", Kind::String, kOptional | kNillable},
    {"SequenciaONU", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType TipoDetalhe{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "TipoDetalhe", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// Two separate CNPJ lists exist: one for the operation and one for recipients that are not
// authorised, so swapping them would reverse their meaning. The four multimodal rows are enums
// without kNillable, which means an unknown value has to be expressed by leaving the element out.
QK_CONTRATO const RecordType TipoOperacao{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "TipoOperacao", {
    {"Atualizar", Kind::Boolean, kOptional},
    {"BloquearEmissaoDeEntidadeSemCadastro", Kind::Boolean, kOptional},
    {"BloquearEmissaoDosDestinatario", Kind::Boolean, kOptional},
    {"CNPJsDaOperacao", Kind::StringArray, kOptional | kNillable, nullptr, nullptr, "string", NamespacesCarregados().arrays},
    {"CNPJsDestinatariosNaoAutorizados", Kind::StringArray, kOptional | kNillable, nullptr, nullptr, "string", NamespacesCarregados().arrays},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"ModalPropostaMultimodal", Kind::Enum, kOptional, nullptr, &ModalPropostaMultimodal},
    {"TipoCobrancaMultimodal", Kind::Enum, kOptional, nullptr, &TipoCobrancaMultimodal},
    {"TipoPropostaMultimodal", Kind::Enum, kOptional, nullptr, &TipoPropostaMultimodal},
    {"TipoServicoMultimodal", Kind::Enum, kOptional, nullptr, &TipoServicoMultimodal}}};
// The record and its enum row have similar names: UnidadeDeMedida is the table, UnidadeMedida the
// field. The enum's C++ name carries its namespace as a prefix.
QK_CONTRATO const RecordType UnidadeDeMedida{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "UnidadeDeMedida", {
    {"Codigo", Kind::Int, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"UnidadeMedida", Kind::Enum, kOptional, nullptr, &Dominio_Enumeradores_UnidadeMedida}}};
// The second BlocoCarregamento, told apart by its MontagemCarga namespace.
// BlocosPedidosCarregamento uses this one for its items, so pointing that row at the record in
// Embarcador.Carga would bring in the wrong fields.
QK_CONTRATO const RecordType Embarcador_Carga_MontagemCarga_BlocoCarregamento{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga"), "BlocoCarregamento", {
    {"Bloco", Kind::String, kOptional | kNillable},
    {"Codigo", Kind::Int, kOptional}}};

} // namespace qk::services::cargo
