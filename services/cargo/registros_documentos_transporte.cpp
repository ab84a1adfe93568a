/*
 * Describes a transport document and the records below it as SOAP contract tables.
 * DocumentoTransporte is the root: it leads to drivers, a vehicle and a list of Pedido records,
 * and each Pedido leads to its Stage records. Small code-and-description tables such as TipoDT and
 * UnidadeNegocio fill the lookup fields. The tables are joined by address, so their order here
 * does not matter, but the order of rows inside a table follows the spelling of the names.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

QK_CONTRATO const RecordType InformacoesAdicionais{DataContract("Dominio.ObjetosDeValor.WebService"), "InformacoesAdicionais", {
    {"GlobalStatus", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType MesoRegiao{DataContract("Dominio.ObjetosDeValor.WebService"), "MesoRegiao", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType TipoDT{DataContract("Dominio.ObjetosDeValor.WebService"), "TipoDT", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// Identified by an Int Codigo, where MesoRegiao, TipoDT and UnidadeNegocio use a string
// CodigoIntegracao. Codigo has no nil form, so an unknown one is left out.
QK_CONTRATO const RecordType TipoPercurso{DataContract("Dominio.ObjetosDeValor.WebService"), "TipoPercurso", {
    {"Codigo", Kind::Int, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType UnidadeNegocio{DataContract("Dominio.ObjetosDeValor.WebService"), "UnidadeNegocio", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// Pedido is a list in spite of its singular name, while Veiculo is a single record whose trailers
// sit inside it. Lacres holds plain strings, so both pointer slots are null, its items are named
// "string", and their namespace comes from the shared arrays entry, not from a DataContract call.
// The three dates are strings, so their format is not fixed by the contract.
QK_CONTRATO const RecordType DocumentoTransporte{DataContract("Dominio.ObjetosDeValor.WebService.Rest"), "DocumentoTransporte", {
    {"DataCriacaoCarga", Kind::String, kOptional | kNillable},
    {"DataInicioCarregamento", Kind::String, kOptional | kNillable},
    {"DataTerminoCarregamento", Kind::String, kOptional | kNillable},
    {"DocumentoGlobalizado", Kind::Boolean, kOptional},
    {"ExternalID1", Kind::String, kOptional | kNillable},
    {"ExternalID2", Kind::String, kOptional | kNillable},
    {"Filial", Kind::Record, kOptional | kNillable, &ObjetosDeValor_Filial},
    {"InformacoesAdicionais", Kind::Record, kOptional | kNillable, &InformacoesAdicionais},
    {"Lacres", Kind::StringArray, kOptional | kNillable, nullptr, nullptr, "string", NamespacesCarregados().arrays},
    {"Motoristas", Kind::RecordArray, kOptional | kNillable, &WebService_Rest_Motorista, nullptr, "Motorista", DataContract("Dominio.ObjetosDeValor.WebService.Rest")},
    {"NumeroCarga", Kind::String, kOptional | kNillable},
    {"Pedido", Kind::RecordArray, kOptional | kNillable, &WebService_Rest_Dezozuze_Pedido, nullptr, "Pedido", DataContract("Dominio.ObjetosDeValor.WebService.Rest.Dezozuze")},
    {"TipoCargaEmbarcador", Kind::Record, kOptional | kNillable, &TipoCargaEmbarcador},
    {"TipoDT", Kind::Record, kOptional | kNillable, &TipoDT},
    {"TipoOperacao", Kind::Record, kOptional | kNillable, &TipoOperacao},
    {"TransportadoraEmitente", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"UnidadeNegocio", Kind::Record, kOptional | kNillable, &UnidadeNegocio},
    {"Veiculo", Kind::Record, kOptional | kNillable, &WebService_Rest_Veiculo}}};
// The prefix in the C++ name keeps this apart from other driver tables; in the XML they all read
// Motorista and differ by namespace.
QK_CONTRATO const RecordType WebService_Rest_Motorista{DataContract("Dominio.ObjetosDeValor.WebService.Rest"), "Motorista", {
    {"CPF", Kind::String, kOptional | kNillable},
    {"Nome", Kind::String, kOptional | kNillable}}};
// Reboques points back to this same table, so a trailer is described as a vehicle and may list
// trailers of its own. Code that expands the type graph has to remember visited tables or it will
// not end.
QK_CONTRATO const RecordType WebService_Rest_Veiculo{DataContract("Dominio.ObjetosDeValor.WebService.Rest"), "Veiculo", {
    {"Placa", Kind::String, kOptional | kNillable},
    {"Reboques", Kind::RecordArray, kOptional | kNillable, &WebService_Rest_Veiculo, nullptr, "Veiculo", DataContract("Dominio.ObjetosDeValor.WebService.Rest")}}};
// TipoPercurso is a full record here, with Codigo and Descricao, whereas the field of that name in
// Stage is an enum.
QK_CONTRATO const RecordType WebService_Rest_Dezozuze_Pedido{DataContract("Dominio.ObjetosDeValor.WebService.Rest.Dezozuze"), "Pedido", {
    {"ProtocoloPedido", Kind::String, kOptional | kNillable},
    {"Stage", Kind::RecordArray, kOptional | kNillable, &Stage, nullptr, "Stage", DataContract("Dominio.ObjetosDeValor.WebService.Rest.Dezozuze")},
    {"TipoPercurso", Kind::Record, kOptional | kNillable, &TipoPercurso}}};
// Expedidor and Recebedor share the Cliente table, so a change there affects both ends of a stage.
// The flags, numbers and enums have no nil form: a false RelevanciaCusto and an absent one are
// different messages.
QK_CONTRATO const RecordType Stage{DataContract("Dominio.ObjetosDeValor.WebService.Rest.Dezozuze"), "Stage", {
    {"Agrupamento", Kind::String, kOptional | kNillable},
    {"CanalEntrega", Kind::Record, kOptional | kNillable, &CanalEntrega},
    {"CanalVenda", Kind::Record, kOptional | kNillable, &CanalVenda},
    {"Distancia", Kind::Decimal, kOptional},
    {"Expedidor", Kind::Record, kOptional | kNillable, &Cliente},
    {"ModeloVeicular", Kind::Record, kOptional | kNillable, &ModeloVeicular},
    {"NaoPossuiValePedagio", Kind::Boolean, kOptional},
    {"NumeroStage", Kind::String, kOptional | kNillable},
    {"NumeroVeiculo", Kind::Int, kOptional},
    {"OrdemEntrega", Kind::Int, kOptional},
    {"Recebedor", Kind::Record, kOptional | kNillable, &Cliente},
    {"RelevanciaCusto", Kind::Boolean, kOptional},
    {"TipoModal", Kind::Enum, kOptional, nullptr, &TipoModal},
    {"TipoPercurso", Kind::Enum, kOptional, nullptr, &Vazio}}};

} // namespace qk::services::cargo
