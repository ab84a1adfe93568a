// The request models of the trip-request service, in the contract's order.
#include "services/risk_management/modelos.h"

namespace qk::services::risk_management {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// The common base of the request models; it declares no member.
QK_RISCO const RecordType BaseModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "BaseModeloIntegracao", {}};
// Members stand in ordinal order of their names, the order a .NET data contract expects; an
// element out of place may be dropped there without an error, so a new member goes in at its
// sorted position, not at the end. An array member also gives its item type, then the item
// element's name and namespace. Those item types are defined further down: only their addresses
// are taken here, and nothing may read through them until this file's objects are built.
QK_RISCO const RecordType SMPModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "SMPModeloIntegracao", {
    {"AnoSMP", Kind::Short, kOptional},
    {"CNPJEmbarcador", Kind::String, kOptional | kNillable},
    {"CNPJTransportadora", Kind::String, kOptional | kNillable},
    {"DataInicioViagem", Kind::DateTime, kOptional},
    {"DocumentoControle", Kind::String, kOptional | kNillable},
    {"IdEmitenteEmbarcador", Kind::Int, kOptional},
    {"IdEmitenteTransportadora", Kind::Int, kOptional},
    {"IdRota", Kind::Int, kOptional | kNillable},
    {"IdSMP", Kind::Long, kOptional},
    {"IdTipoOperacao", Kind::Short, kOptional},
    {"Manifesto", Kind::String, kOptional | kNillable},
    {"Motoristas", Kind::RecordArray, kOptional | kNillable, &MotoristaModeloIntegracao, nullptr, "MotoristaModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
    {"NomeRota", Kind::String, kOptional | kNillable},
    {"NomeSolicitante", Kind::String, kOptional | kNillable},
    {"NumeroSMP", Kind::Int, kOptional},
    {"Observacao", Kind::String, kOptional | kNillable},
    {"Pontos", Kind::RecordArray, kOptional | kNillable, &SMPPontoModeloIntegracao, nullptr, "SMPPontoModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
    {"Rastreadores", Kind::RecordArray, kOptional | kNillable, &RastreadorModeloIntegracao, nullptr, "RastreadorModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
    {"Status", Kind::String, kOptional | kNillable},
    {"Veiculos", Kind::RecordArray, kOptional | kNillable, &VeiculoModeloIntegracao, nullptr, "VeiculoModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
}, &BaseModeloIntegracao};
// Numbers, flags and the DateTime split into two groups: IdPais and DataInclusao are nillable,
// while Ativo, IdMotorista, IdTipoDocumento and IdTipoMotorista are optional only. Those four can
// be left out, but the contract does not let them be sent as nil.
QK_RISCO const RecordType MotoristaModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "MotoristaModeloIntegracao", {
    {"Ativo", Kind::Boolean, kOptional},
    {"DataInclusao", Kind::DateTime, kOptional | kNillable},
    {"IdMotorista", Kind::Int, kOptional},
    {"IdPais", Kind::Int, kOptional | kNillable},
    {"IdTipoDocumento", Kind::Short, kOptional},
    {"IdTipoMotorista", Kind::Short, kOptional},
    {"Nome", Kind::String, kOptional | kNillable},
    {"NumeroDocumento", Kind::String, kOptional | kNillable},
    {"Sobrenome", Kind::String, kOptional | kNillable},
}, &BaseModeloIntegracao};
// Ordinal order puts capitals before small letters, so ANTT comes before Altura: they differ at
// the second letter, and N sorts before l. A case-insensitive sort would swap them. Rastreadores
// uses the same item type as the list of that name in SMPModeloIntegracao, so a change to
// RastreadorModeloIntegracao shows in both places. IdTipoFaturamento is an unsigned byte, 0 to
// 255, although the other type codes here are shorts.
QK_RISCO const RecordType VeiculoModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "VeiculoModeloIntegracao", {
    {"ANTT", Kind::String, kOptional | kNillable},
    {"Altura", Kind::Int, kOptional | kNillable},
    {"AnoFabricacao", Kind::Short, kOptional | kNillable},
    {"AnoModelo", Kind::Short, kOptional | kNillable},
    {"Autonomo", Kind::Boolean, kOptional},
    {"Capacidade", Kind::Int, kOptional | kNillable},
    {"Chassi", Kind::String, kOptional | kNillable},
    {"Emblemado", Kind::Boolean, kOptional},
    {"EmitenteCNPJ", Kind::String, kOptional | kNillable},
    {"Frota", Kind::String, kOptional | kNillable},
    {"IdCor", Kind::Short, kOptional | kNillable},
    {"IdPerfil", Kind::Short, kOptional | kNillable},
    {"IdTipoClassificacao", Kind::Short, kOptional},
    {"IdTipoCombustivel", Kind::Short, kOptional | kNillable},
    {"IdTipoFaturamento", Kind::UnsignedByte, kOptional | kNillable},
    {"IdVeiculo", Kind::Int, kOptional},
    {"Largura", Kind::Int, kOptional | kNillable},
    {"Marca", Kind::String, kOptional | kNillable},
    {"Modelo", Kind::String, kOptional | kNillable},
    {"Observacao", Kind::String, kOptional | kNillable},
    {"Placa", Kind::String, kOptional | kNillable},
    {"Profundidade", Kind::Int, kOptional | kNillable},
    {"Rastreadores", Kind::RecordArray, kOptional | kNillable, &RastreadorModeloIntegracao, nullptr, "RastreadorModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
    {"Renavam", Kind::String, kOptional | kNillable},
    {"TipoVeiculo", Kind::String, kOptional | kNillable},
    {"VelocidadeMedia", Kind::Short, kOptional | kNillable},
}, &BaseModeloIntegracao};
// Used as an item both by the trip and by each vehicle. The two strings are nillable; the flag and
// the numeric members are optional only, so an unknown one is left out, not sent as nil.
// IdTipoComunicacao has to fit in 0 to 255.
QK_RISCO const RecordType RastreadorModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "RastreadorModeloIntegracao", {
    {"EmitenteCNPJ", Kind::String, kOptional | kNillable},
    {"EquipamentoMovel", Kind::Boolean, kOptional},
    {"IdFabricante", Kind::Int, kOptional},
    {"IdRastreador", Kind::Int, kOptional},
    {"IdTipoComunicacao", Kind::UnsignedByte, kOptional},
    {"Numero", Kind::String, kOptional | kNillable},
}, &BaseModeloIntegracao};
// The stop of a trip, and the base of SMPPontoReprogramacaoModeloIntegracao, so a member added
// here also appears in the reprogramming request. It also serves InserePontoSMP directly, as the
// items of listPontoSMP. The sort is by character code: CEP and CNPJ come before Cargas and
// Cidade, and IdTipoPontoSMP comes before Identificador because T sorts before e. IdSMPPonto and
// IdTipoPontoSMP are the two scalar members that are not nillable.
QK_RISCO const RecordType SMPPontoModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "SMPPontoModeloIntegracao", {
    {"Apelido", Kind::String, kOptional | kNillable},
    {"ApelidoRota", Kind::String, kOptional | kNillable},
    {"CEP", Kind::String, kOptional | kNillable},
    {"CNPJ", Kind::String, kOptional | kNillable},
    {"Cargas", Kind::RecordArray, kOptional | kNillable, &SMPPontoCargaModeloIntegracao, nullptr, "SMPPontoCargaModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
    {"Cidade", Kind::String, kOptional | kNillable},
    {"CodigoIBGECidade", Kind::Int, kOptional | kNillable},
    {"Coordenadas", Kind::RecordArray, kOptional | kNillable, &Coordenada, nullptr, "Coordenada", DataContract("ApisulLog.Integracao.Modelo")},
    {"Documentos", Kind::RecordArray, kOptional | kNillable, &SMPPontoDocumentoSMPModeloIntegracao, nullptr, "SMPPontoDocumentoSMPModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
    {"Endereco", Kind::String, kOptional | kNillable},
    {"Estado", Kind::String, kOptional | kNillable},
    {"IdPontoGeografico", Kind::Int, kOptional | kNillable},
    {"IdSMPPonto", Kind::Long, kOptional},
    {"IdTipoPontoSMP", Kind::UnsignedByte, kOptional},
    {"Identificador", Kind::String, kOptional | kNillable},
    {"JanelaFinal", Kind::DateTime, kOptional | kNillable},
    {"JanelaInicial", Kind::DateTime, kOptional | kNillable},
    {"NomeRota", Kind::String, kOptional | kNillable},
    {"Pais", Kind::String, kOptional | kNillable},
    {"PrevisaoChegada", Kind::DateTime, kOptional | kNillable},
    {"Raio", Kind::Int, kOptional | kNillable},
    {"Telefone", Kind::String, kOptional | kNillable},
    {"TempoPermanencia", Kind::Int, kOptional | kNillable},
}, &BaseModeloIntegracao};
// Two levels of inheritance: the 23 members of SMPPontoModeloIntegracao, then StatusPonto, 24 in
// all. In a data contract the base's members are written before those of the derived type, so
// StatusPonto goes last although S sorts before Telefone. Do not merge it into the base's order.
QK_RISCO const RecordType SMPPontoReprogramacaoModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "SMPPontoReprogramacaoModeloIntegracao", {
    {"StatusPonto", Kind::Int, kOptional},
}, &SMPPontoModeloIntegracao};
// IdSMPPonto is a Long, as in the stop that holds the load; narrowing either one would make the
// two disagree. ValorCarga is a Decimal because a value such as 0.10 has no exact form as a
// double. It is not nillable, so a load without a value leaves the element out.
QK_RISCO const RecordType SMPPontoCargaModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "SMPPontoCargaModeloIntegracao", {
    {"CNPJRemetente", Kind::String, kOptional | kNillable},
    {"IdEmitente", Kind::Int, kOptional},
    {"IdProjeto", Kind::Int, kOptional},
    {"IdSMPPonto", Kind::Long, kOptional},
    {"IdTipoCarga", Kind::Int, kOptional},
    {"Projeto", Kind::String, kOptional | kNillable},
    {"TipoCarga", Kind::String, kOptional | kNillable},
    {"ValorCarga", Kind::Decimal, kOptional},
}, &BaseModeloIntegracao};
// The type refers to itself: ListDocumentoSMP holds further documents of this same type, so a
// document can carry documents to any depth. Taking its own address inside its initialiser is
// valid, since only the pointer is stored. Code that walks the member types has to remember which
// ones it has visited, or it will not end; a walk over an actual record ends where the list is
// absent or empty.
QK_RISCO const RecordType SMPPontoDocumentoSMPModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "SMPPontoDocumentoSMPModeloIntegracao", {
    {"Documento", Kind::String, kOptional | kNillable},
    {"IdTipoDocumentoSMP", Kind::UnsignedByte, kOptional},
    {"ListDocumentoSMP", Kind::RecordArray, kOptional | kNillable, &SMPPontoDocumentoSMPModeloIntegracao, nullptr, "SMPPontoDocumentoSMPModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
    {"Valor", Kind::Decimal, kOptional},
}, &BaseModeloIntegracao};
// Has no base, unlike the models around it. Both the trip's stop and the pre-request's stop use
// it, so its namespace stays the same in the two requests and a change here affects both.
QK_RISCO const RecordType Coordenada{DataContract("ApisulLog.Integracao.Modelo"), "Coordenada", {
    {"Latitude", Kind::Double, kOptional},
    {"Longitude", Kind::Double, kOptional},
}};
// Lives in the namespace of the trip models, not in that of PreSMPModeloIntegracao, and reuses the
// full stop and vehicle types. Giving it the PreSMP item types would change both the names and the
// namespace of the items on the wire. It identifies the trip by AnoSMP and NumeroSMP, which
// PreSMPModeloIntegracao does not have, and its date is DataInicioCarregamento, not
// DataInicioViagem.
QK_RISCO const RecordType PreSMPCarregamentoModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "PreSMPCarregamentoModeloIntegracao", {
    {"AnoSMP", Kind::Short, kOptional},
    {"CNPJEmbarcador", Kind::String, kOptional | kNillable},
    {"CNPJTransportadora", Kind::String, kOptional | kNillable},
    {"DataInicioCarregamento", Kind::DateTime, kOptional},
    {"DocumentoControle", Kind::String, kOptional | kNillable},
    {"IdTipoOperacao", Kind::Short, kOptional},
    {"NumeroSMP", Kind::Int, kOptional},
    {"Pontos", Kind::RecordArray, kOptional | kNillable, &SMPPontoModeloIntegracao, nullptr, "SMPPontoModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
    {"Veiculos", Kind::RecordArray, kOptional | kNillable, &VeiculoModeloIntegracao, nullptr, "VeiculoModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
}, &BaseModeloIntegracao};
// Its stops are of the derived type, the one with StatusPonto, and the item element is named after
// that type. Plain SMPPontoModeloIntegracao items would carry another element name and would lack
// the status. AnoSMP and NumeroSMP are optional in the contract, so leaving them out is not
// rejected by this description.
QK_RISCO const RecordType ReprogramaSMPModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "ReprogramaSMPModeloIntegracao", {
    {"AnoSMP", Kind::Short, kOptional},
    {"NomeRota", Kind::String, kOptional | kNillable},
    {"NumeroSMP", Kind::Int, kOptional},
    {"Pontos", Kind::RecordArray, kOptional | kNillable, &SMPPontoReprogramacaoModeloIntegracao, nullptr, "SMPPontoReprogramacaoModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
}, &BaseModeloIntegracao};
// The root of a parallel family with its own namespace: drivers, stops, trackers and vehicles each
// have a PreSMP type, with fewer members than their trip counterparts. The base, however, is the
// shared BaseModeloIntegracao from the other namespace; as it has no members, it adds no elements.
// Records of the two families are not interchangeable, even where the member names agree.
QK_RISCO const RecordType PreSMPModeloIntegracao{DataContract("ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP"), "PreSMPModeloIntegracao", {
    {"CNPJEmbarcador", Kind::String, kOptional | kNillable},
    {"CNPJTransportadora", Kind::String, kOptional | kNillable},
    {"DataInicioViagem", Kind::DateTime, kOptional},
    {"DocumentoControle", Kind::String, kOptional | kNillable},
    {"IdTipoOperacao", Kind::Short, kOptional},
    {"Motoristas", Kind::RecordArray, kOptional | kNillable, &PreSMPMotoristaModeloIntegracao, nullptr, "PreSMPMotoristaModeloIntegracao", DataContract("ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP")},
    {"NomeRota", Kind::String, kOptional | kNillable},
    {"Observacao", Kind::String, kOptional | kNillable},
    {"Pontos", Kind::RecordArray, kOptional | kNillable, &PreSMPPontoModeloIntegracao, nullptr, "PreSMPPontoModeloIntegracao", DataContract("ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP")},
    {"Rastreadores", Kind::RecordArray, kOptional | kNillable, &PreSMPRastreadorModeloIntegracao, nullptr, "PreSMPRastreadorModeloIntegracao", DataContract("ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP")},
    {"Veiculos", Kind::RecordArray, kOptional | kNillable, &PreSMPVeiculoModeloIntegracao, nullptr, "PreSMPVeiculoModeloIntegracao", DataContract("ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP")},
}, &BaseModeloIntegracao};
// MotoristaModeloIntegracao without Ativo, DataInclusao, IdMotorista and IdPais: five of its nine
// members remain, with the same kinds and flags.
QK_RISCO const RecordType PreSMPMotoristaModeloIntegracao{DataContract("ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP"), "PreSMPMotoristaModeloIntegracao", {
    {"IdTipoDocumento", Kind::Short, kOptional},
    {"IdTipoMotorista", Kind::Short, kOptional},
    {"Nome", Kind::String, kOptional | kNillable},
    {"NumeroDocumento", Kind::String, kOptional | kNillable},
    {"Sobrenome", Kind::String, kOptional | kNillable},
}, &BaseModeloIntegracao};
// Has 23 of the 26 members of VeiculoModeloIntegracao; IdVeiculo, Rastreadores and VelocidadeMedia
// are missing, so trackers can be listed only on the pre-request itself. The flags differ too:
// Autonomo, Emblemado and IdTipoClassificacao are nillable here but not in the trip's vehicle.
// Code that copies a vehicle from this type to the other has to leave out a nil in those three.
QK_RISCO const RecordType PreSMPVeiculoModeloIntegracao{DataContract("ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP"), "PreSMPVeiculoModeloIntegracao", {
    {"ANTT", Kind::String, kOptional | kNillable},
    {"Altura", Kind::Int, kOptional | kNillable},
    {"AnoFabricacao", Kind::Short, kOptional | kNillable},
    {"AnoModelo", Kind::Short, kOptional | kNillable},
    {"Autonomo", Kind::Boolean, kOptional | kNillable},
    {"Capacidade", Kind::Int, kOptional | kNillable},
    {"Chassi", Kind::String, kOptional | kNillable},
    {"Emblemado", Kind::Boolean, kOptional | kNillable},
    {"EmitenteCNPJ", Kind::String, kOptional | kNillable},
    {"Frota", Kind::String, kOptional | kNillable},
    {"IdCor", Kind::Short, kOptional | kNillable},
    {"IdPerfil", Kind::Short, kOptional | kNillable},
    {"IdTipoClassificacao", Kind::Short, kOptional | kNillable},
    {"IdTipoCombustivel", Kind::Short, kOptional | kNillable},
    {"IdTipoFaturamento", Kind::UnsignedByte, kOptional | kNillable},
    {"Largura", Kind::Int, kOptional | kNillable},
    {"Marca", Kind::String, kOptional | kNillable},
    {"Modelo", Kind::String, kOptional | kNillable},
    {"Observacao", Kind::String, kOptional | kNillable},
    {"Placa", Kind::String, kOptional | kNillable},
    {"Profundidade", Kind::Int, kOptional | kNillable},
    {"Renavam", Kind::String, kOptional | kNillable},
    {"TipoVeiculo", Kind::String, kOptional | kNillable},
}, &BaseModeloIntegracao};
// RastreadorModeloIntegracao without IdRastreador; the other five members keep their kinds and
// flags.
QK_RISCO const RecordType PreSMPRastreadorModeloIntegracao{DataContract("ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP"), "PreSMPRastreadorModeloIntegracao", {
    {"EmitenteCNPJ", Kind::String, kOptional | kNillable},
    {"EquipamentoMovel", Kind::Boolean, kOptional},
    {"IdFabricante", Kind::Int, kOptional},
    {"IdTipoComunicacao", Kind::UnsignedByte, kOptional},
    {"Numero", Kind::String, kOptional | kNillable},
}, &BaseModeloIntegracao};
// Has 20 of the 23 members of the trip's stop: Documentos, IdPontoGeografico and IdSMPPonto are
// missing. Its two arrays use different namespaces: the items of Cargas are in the PreSMP
// namespace, but those of Coordenadas stay in ApisulLog.Integracao.Modelo, because Coordenada is
// shared. Changing that one to match its neighbours would no longer fit the type it points to.
QK_RISCO const RecordType PreSMPPontoModeloIntegracao{DataContract("ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP"), "PreSMPPontoModeloIntegracao", {
    {"Apelido", Kind::String, kOptional | kNillable},
    {"ApelidoRota", Kind::String, kOptional | kNillable},
    {"CEP", Kind::String, kOptional | kNillable},
    {"CNPJ", Kind::String, kOptional | kNillable},
    {"Cargas", Kind::RecordArray, kOptional | kNillable, &PreSMPPontoCargaModeloIntegracao, nullptr, "PreSMPPontoCargaModeloIntegracao", DataContract("ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP")},
    {"Cidade", Kind::String, kOptional | kNillable},
    {"CodigoIBGECidade", Kind::Int, kOptional | kNillable},
    {"Coordenadas", Kind::RecordArray, kOptional | kNillable, &Coordenada, nullptr, "Coordenada", DataContract("ApisulLog.Integracao.Modelo")},
    {"Endereco", Kind::String, kOptional | kNillable},
    {"Estado", Kind::String, kOptional | kNillable},
    {"IdTipoPontoSMP", Kind::UnsignedByte, kOptional},
    {"Identificador", Kind::String, kOptional | kNillable},
    {"JanelaFinal", Kind::DateTime, kOptional | kNillable},
    {"JanelaInicial", Kind::DateTime, kOptional | kNillable},
    {"NomeRota", Kind::String, kOptional | kNillable},
    {"Pais", Kind::String, kOptional | kNillable},
    {"PrevisaoChegada", Kind::DateTime, kOptional | kNillable},
    {"Raio", Kind::Int, kOptional | kNillable},
    {"Telefone", Kind::String, kOptional | kNillable},
    {"TempoPermanencia", Kind::Int, kOptional | kNillable},
}, &BaseModeloIntegracao};
// Describes a load by text and value alone: the four numeric identifiers of
// SMPPontoCargaModeloIntegracao are absent, so project and load type can be given only as strings.
QK_RISCO const RecordType PreSMPPontoCargaModeloIntegracao{DataContract("ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP"), "PreSMPPontoCargaModeloIntegracao", {
    {"CNPJRemetente", Kind::String, kOptional | kNillable},
    {"Projeto", Kind::String, kOptional | kNillable},
    {"TipoCarga", Kind::String, kOptional | kNillable},
    {"ValorCarga", Kind::Decimal, kOptional},
}, &BaseModeloIntegracao};

// The call models of the look-up, cancel and finish operations.
QK_RISCO const RecordType BuscaSMPModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo.Chamada"), "BuscaSMPModeloIntegracao", {
    {"AnoSMP", Kind::Short, kOptional},
    {"IdSMP", Kind::Long, kOptional},
    {"NumeroSMP", Kind::Int, kOptional},
}};
// Unlike BuscaSMPModeloIntegracao it has no IdSMP, so a trip known only by that number cannot be
// cancelled through this model; year and number are the only members.
QK_RISCO const RecordType CancelaSMPModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo.Chamada"), "CancelaSMPModeloIntegracao", {
    {"AnoSMP", Kind::Short, kOptional},
    {"NumeroSMP", Kind::Int, kOptional},
}};
// Same two members as the cancel model, but a type of its own: the XML name differs, and the type
// is matched by address, so one cannot stand in for the other.
QK_RISCO const RecordType FinalizaSMPModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo.Chamada"), "FinalizaSMPModeloIntegracao", {
    {"AnoSMP", Kind::Short, kOptional},
    {"NumeroSMP", Kind::Int, kOptional},
}};
// The item of BuscaTipoCarga; its name differs from the next model's by a single s, while the
// members are the same. Check which of the two an operation names before changing either.
QK_RISCO const RecordType BuscaTipoCargaModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo.Chamada"), "BuscaTipoCargaModeloIntegracao", {
    {"TipoCarga", Kind::String, kOptional | kNillable},
}};
// Belongs to BuscaTiposCarga. TipoCarga is optional and nillable, so the contract also accepts a
// request without it.
QK_RISCO const RecordType BuscaTiposCargaModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo.Chamada"), "BuscaTiposCargaModeloIntegracao", {
    {"TipoCarga", Kind::String, kOptional | kNillable},
}};
// The array BuscaSMPPlanoViagem sits inside a parameter called buscaSMPPlanoViagem: XML names are
// case-sensitive, so the two are different elements, one within the other. The member belongs to
// this model, but its items take the namespace of the filter type.
QK_RISCO const RecordType BuscaSMPPlanoViagemModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo.Chamada"), "BuscaSMPPlanoViagemModeloIntegracao", {
    {"BuscaSMPPlanoViagem", Kind::RecordArray, kOptional | kNillable, &FiltroBuscaSMPPlanoViagem, nullptr, "FiltroBuscaSMPPlanoViagem", DataContract("ApisulLog.Modelo.Filtro.SMPPlanoViagem")},
}};
// One item per trip: to ask for numbers 10 and 11 of the same year, send two items, each with its
// own AnoSMP and NumeroSMP. Like the call models it has no base, but it has a namespace of its
// own.
QK_RISCO const RecordType FiltroBuscaSMPPlanoViagem{DataContract("ApisulLog.Modelo.Filtro.SMPPlanoViagem"), "FiltroBuscaSMPPlanoViagem", {
    {"AnoSMP", Kind::Short, kOptional},
    {"NumeroSMP", Kind::Int, kOptional},
}};

} // namespace qk::services::risk_management
