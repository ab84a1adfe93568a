// The reply models of the trip-request service: the outcome base, the
// messages, one reply per operation and the records nested in replies.
#include "services/risk_management/modelos.h"

namespace qk::services::risk_management {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// The outcome of every call.
QK_RISCO const RecordType RetornoModelo{DataContract("ApisulLog.Modelo.Retorno"), "RetornoModelo", {
    {"MensagensErro", Kind::RecordArray, kOptional | kNillable, &RetornoMensagem, nullptr, "RetornoMensagem", DataContract("ApisulLog.Modelo.Retorno")},
    {"TransacaoOk", Kind::Boolean, kOptional},
}};
// Derives from RetornoModelo, so the order is MensagensErro, TransacaoOk, then the two lists here.
// Replies with room for warnings and success messages take this type as base; the others derive
// straight from RetornoModelo.
QK_RISCO const RecordType RetornoMensagemModelo{DataContract("ApisulLog.Modelo.Retorno"), "RetornoMensagemModelo", {
    {"MensagensAviso", Kind::RecordArray, kOptional | kNillable, &RetornoMensagem, nullptr, "RetornoMensagem", DataContract("ApisulLog.Modelo.Retorno")},
    {"MensagensSucesso", Kind::RecordArray, kOptional | kNillable, &RetornoMensagem, nullptr, "RetornoMensagem", DataContract("ApisulLog.Modelo.Retorno")},
}, &RetornoModelo};
// Made after the two tables that point to it. That works because they take just its address and
// repeat its element name as text; reading RetornoMensagem.name there would touch an object not
// yet constructed.
QK_RISCO const RecordType RetornoMensagem{DataContract("ApisulLog.Modelo.Retorno"), "RetornoMensagem", {
    {"Codigo", Kind::Int, kOptional},
    {"Mensagem", Kind::String, kOptional | kNillable},
}};

// One reply per operation; the own members follow the outcome and messages.
QK_RISCO const RecordType RetornoInsereSMP{DataContract("ApisulLog.Integracao.Modelo.Retorno"), "RetornoInsereSMP", {
    {"AnoSMP", Kind::Short, kOptional},
    {"IdSMP", Kind::Long, kOptional},
    {"NumeroSMP", Kind::Int, kOptional},
}, &RetornoMensagemModelo};
// The nested record is the request model from modelos.cpp, so a change to that table also changes
// what this reply describes. Only its address is used here, so it doesn't matter which of the two
// source files is initialized first.
QK_RISCO const RecordType RetornoBuscaSMP{DataContract("ApisulLog.Integracao.Modelo.Retorno"), "RetornoBuscaSMP", {
    {"SMP", Kind::Record, kOptional | kNillable, &SMPModeloIntegracao},
}, &RetornoModelo};
// Items are the short SMPResumidaModeloIntegracao, not the full model: an entry has NumeroSMP but
// neither AnoSMP nor IdSMP.
QK_RISCO const RecordType RetornoBuscaListaSMP{DataContract("ApisulLog.Integracao.Modelo.Retorno"), "RetornoBuscaListaSMP", {
    {"ListaResumidaSMPs", Kind::RecordArray, kOptional | kNillable, &SMPResumidaModeloIntegracao, nullptr, "SMPResumidaModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
}, &RetornoModelo};
// SMPCancelada is separate from the inherited TransacaoOk. Both are optional, so a missing flag
// has to be told apart from false with Present.
QK_RISCO const RecordType RetornoCancelaSMP{DataContract("ApisulLog.Integracao.Modelo.Retorno"), "RetornoCancelaSMP", {
    {"SMPCancelada", Kind::Boolean, kOptional},
}, &RetornoModelo};
// Adds no member, but still needs its own table because its XML name differs. The inherited
// members stay in the namespace of the types that declare them.
QK_RISCO const RecordType RetornoInserePontoSMP{DataContract("ApisulLog.Integracao.Modelo.Retorno"), "RetornoInserePontoSMP", {
}, &RetornoMensagemModelo};
// Same shape as RetornoCancelaSMP: one flag after the inherited outcome, and no warning or success
// lists.
QK_RISCO const RecordType RetornoFinalizaSMP{DataContract("ApisulLog.Integracao.Modelo.Retorno"), "RetornoFinalizaSMP", {
    {"SMPFinalizada", Kind::Boolean, kOptional},
}, &RetornoModelo};
// Two namespaces meet here: TiposCarga belongs to this type's Retorno namespace, its items to
// ApisulLog.Integracao.Modelo, which is why the item namespace is passed explicitly.
QK_RISCO const RecordType RetornoBuscaTiposCarga{DataContract("ApisulLog.Integracao.Modelo.Retorno"), "RetornoBuscaTiposCarga", {
    {"TiposCarga", Kind::RecordArray, kOptional | kNillable, &TipoCargaModeloIntegracao, nullptr, "TipoCargaModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
}, &RetornoModelo};
// A single nested record, so no item name or namespace is given. The name TipoCarga occurs at two
// levels: here it is the record, and inside that record it is a string member.
QK_RISCO const RecordType RetornoBuscaTipoCarga{DataContract("ApisulLog.Integracao.Modelo.Retorno"), "RetornoBuscaTipoCarga", {
    {"TipoCarga", Kind::Record, kOptional | kNillable, &TipoCargaModeloIntegracao},
}, &RetornoModelo};
// Lists nest two deep: the reply holds plans, and each plan holds its own Motoristas, Pontos,
// PontosInteresse and Veiculos.
QK_RISCO const RecordType RetornoBuscaSMPPlanoViagem{DataContract("ApisulLog.Integracao.Modelo.Retorno"), "RetornoBuscaSMPPlanoViagem", {
    {"ListaSMPPlanoViagem", Kind::RecordArray, kOptional | kNillable, &SMPPlanoViagemModeloIntegracao, nullptr, "SMPPlanoViagemModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
}, &RetornoModelo};
// Has AnoSMP and NumeroSMP but no IdSMP, so code shared with RetornoInsereSMP or
// RetornoReprogramaSMP can't count on finding one.
QK_RISCO const RecordType RetornoAtualizaPreSMPCarregamento{DataContract("ApisulLog.Integracao.Modelo.Retorno"), "RetornoAtualizaPreSMPCarregamento", {
    {"AnoSMP", Kind::Short, kOptional},
    {"NumeroSMP", Kind::Int, kOptional},
}, &RetornoMensagemModelo};
// Same three own members as RetornoInsereSMP, yet a separate type since the XML name differs. The
// widths differ too: Short for AnoSMP, Long for IdSMP, Int for NumeroSMP.
QK_RISCO const RecordType RetornoReprogramaSMP{DataContract("ApisulLog.Integracao.Modelo.Retorno"), "RetornoReprogramaSMP", {
    {"AnoSMP", Kind::Short, kOptional},
    {"IdSMP", Kind::Long, kOptional},
    {"NumeroSMP", Kind::Int, kOptional},
}, &RetornoMensagemModelo};
// The one reply declared under ApisulLog.Negocio. AnoSMP and NumeroSMP go under that namespace,
// while the inherited messages and outcome stay under ApisulLog.Modelo.Retorno.
QK_RISCO const RecordType RetornoInserePreSMP{DataContract("ApisulLog.Negocio.Integracao.Modelo.Retorno"), "RetornoInserePreSMP", {
    {"AnoSMP", Kind::Short, kOptional},
    {"NumeroSMP", Kind::Int, kOptional},
}, &RetornoMensagemModelo};

// Records nested in the replies.
QK_RISCO const RecordType TipoCargaModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "TipoCargaModeloIntegracao", {
    {"IdTipoCarga", Kind::Int, kOptional},
    {"TipoCarga", Kind::String, kOptional | kNillable},
}};
// Members stand in alphabetical order, the default order of a .NET data contract, so a new one
// goes at its sorted place and not at the end. Strings may be nil; DataInicioViagem and NumeroSMP
// may be absent but not nil.
QK_RISCO const RecordType SMPResumidaModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "SMPResumidaModeloIntegracao", {
    {"CNPJTransportadora", Kind::String, kOptional | kNillable},
    {"DataInicioViagem", Kind::DateTime, kOptional},
    {"DocumentoControle", Kind::String, kOptional | kNillable},
    {"Frota", Kind::String, kOptional | kNillable},
    {"NumeroSMP", Kind::Int, kOptional},
    {"Placa", Kind::String, kOptional | kNillable},
    {"Status", Kind::String, kOptional | kNillable},
}};
// AnoSMP, NumeroSMP and the two dates are optional but not nillable, so an unknown date shows as a
// missing element and not as nil. Motoristas, Pontos and Veiculos reuse the request models;
// PontosInteresse points to the table defined next, whose address is valid before its
// construction.
QK_RISCO const RecordType SMPPlanoViagemModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "SMPPlanoViagemModeloIntegracao", {
    {"AnoSMP", Kind::Short, kOptional},
    {"DescricaoRota", Kind::String, kOptional | kNillable},
    {"DocumentoControle", Kind::String, kOptional | kNillable},
    {"Embarcador", Kind::String, kOptional | kNillable},
    {"LocalizacaoDestino", Kind::String, kOptional | kNillable},
    {"LocalizacaoOrigem", Kind::String, kOptional | kNillable},
    {"Motoristas", Kind::RecordArray, kOptional | kNillable, &MotoristaModeloIntegracao, nullptr, "MotoristaModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
    {"NumeroSMP", Kind::Int, kOptional},
    {"ObservacaoSMP", Kind::String, kOptional | kNillable},
    {"OrientacoesGerais", Kind::String, kOptional | kNillable},
    {"Pontos", Kind::RecordArray, kOptional | kNillable, &SMPPontoModeloIntegracao, nullptr, "SMPPontoModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
    {"PontosInteresse", Kind::RecordArray, kOptional | kNillable, &SMPPlanoViagemPontoInteresseModeloIntegracao, nullptr, "SMPPlanoViagemPontoInteresseModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
    {"PrevisaoChegada", Kind::DateTime, kOptional},
    {"PrevisaoInicio", Kind::DateTime, kOptional},
    {"TipoOperacao", Kind::String, kOptional | kNillable},
    {"Transportador", Kind::String, kOptional | kNillable},
    {"Veiculos", Kind::RecordArray, kOptional | kNillable, &VeiculoModeloIntegracao, nullptr, "VeiculoModeloIntegracao", DataContract("ApisulLog.Integracao.Modelo")},
}};
// SMPPlanoViagemModeloIntegracao above already refers to this type and spells out its name as
// text, so a rename has to reach that text and the row in kArrays as well.
QK_RISCO const RecordType SMPPlanoViagemPontoInteresseModeloIntegracao{DataContract("ApisulLog.Integracao.Modelo"), "SMPPlanoViagemPontoInteresseModeloIntegracao", {
    {"Cidade", Kind::String, kOptional | kNillable},
    {"Endereco", Kind::String, kOptional | kNillable},
    {"Identificador", Kind::String, kOptional | kNillable},
    {"Tipo", Kind::String, kOptional | kNillable},
    {"UF", Kind::String, kOptional | kNillable},
}};

namespace {

// Holds addresses only, so it needs no code at load time and can be read before the records
// themselves are constructed. The first 25 entries are request models, the other 19 are replies
// and their nested records, which makes 44. The list is kept by hand: a new record type has to be
// added here.
const qk::soap::RecordType* const kModelos[] = {
    &BaseModeloIntegracao, &SMPModeloIntegracao, &MotoristaModeloIntegracao, &VeiculoModeloIntegracao,
    &RastreadorModeloIntegracao, &SMPPontoModeloIntegracao, &SMPPontoReprogramacaoModeloIntegracao,
    &SMPPontoCargaModeloIntegracao, &SMPPontoDocumentoSMPModeloIntegracao, &Coordenada,
    &PreSMPCarregamentoModeloIntegracao, &ReprogramaSMPModeloIntegracao, &PreSMPModeloIntegracao,
    &PreSMPMotoristaModeloIntegracao, &PreSMPVeiculoModeloIntegracao, &PreSMPRastreadorModeloIntegracao,
    &PreSMPPontoModeloIntegracao, &PreSMPPontoCargaModeloIntegracao, &BuscaSMPModeloIntegracao,
    &CancelaSMPModeloIntegracao, &FinalizaSMPModeloIntegracao, &BuscaTipoCargaModeloIntegracao,
    &BuscaTiposCargaModeloIntegracao, &BuscaSMPPlanoViagemModeloIntegracao, &FiltroBuscaSMPPlanoViagem,
    &RetornoModelo, &RetornoMensagemModelo, &RetornoMensagem, &RetornoInsereSMP, &RetornoBuscaSMP,
    &RetornoBuscaListaSMP, &RetornoCancelaSMP, &RetornoInserePontoSMP, &RetornoFinalizaSMP,
    &RetornoBuscaTiposCarga, &RetornoBuscaTipoCarga, &RetornoBuscaSMPPlanoViagem,
    &RetornoAtualizaPreSMPCarregamento, &RetornoReprogramaSMP, &RetornoInserePreSMP,
    &TipoCargaModeloIntegracao, &SMPResumidaModeloIntegracao, &SMPPlanoViagemModeloIntegracao,
    &SMPPlanoViagemPontoInteresseModeloIntegracao,
};

// These are CLR namespaces, not XML ones: a user of kArrays has to pass clr through DataContract
// to get the array type's namespace.
const char* const kModelo = "ApisulLog.Integracao.Modelo";
const char* const kPreSMP = "ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP";

// Each nome is "ArrayOf" plus item, the .NET name for an array contract. The first 14 rows belong
// to the request models, the last five to the replies. A row stands for an item type, not for a
// member: RetornoMensagem is the item of three members above and has one row.
const ArrayModelo kArrays[] = {
    {"ArrayOfMotoristaModeloIntegracao", kModelo, "MotoristaModeloIntegracao"},
    {"ArrayOfVeiculoModeloIntegracao", kModelo, "VeiculoModeloIntegracao"},
    {"ArrayOfRastreadorModeloIntegracao", kModelo, "RastreadorModeloIntegracao"},
    {"ArrayOfSMPPontoModeloIntegracao", kModelo, "SMPPontoModeloIntegracao"},
    {"ArrayOfSMPPontoReprogramacaoModeloIntegracao", kModelo, "SMPPontoReprogramacaoModeloIntegracao"},
    {"ArrayOfSMPPontoCargaModeloIntegracao", kModelo, "SMPPontoCargaModeloIntegracao"},
    {"ArrayOfSMPPontoDocumentoSMPModeloIntegracao", kModelo, "SMPPontoDocumentoSMPModeloIntegracao"},
    {"ArrayOfCoordenada", kModelo, "Coordenada"},
    {"ArrayOfPreSMPMotoristaModeloIntegracao", kPreSMP, "PreSMPMotoristaModeloIntegracao"},
    {"ArrayOfPreSMPVeiculoModeloIntegracao", kPreSMP, "PreSMPVeiculoModeloIntegracao"},
    {"ArrayOfPreSMPRastreadorModeloIntegracao", kPreSMP, "PreSMPRastreadorModeloIntegracao"},
    {"ArrayOfPreSMPPontoModeloIntegracao", kPreSMP, "PreSMPPontoModeloIntegracao"},
    {"ArrayOfPreSMPPontoCargaModeloIntegracao", kPreSMP, "PreSMPPontoCargaModeloIntegracao"},
    {"ArrayOfFiltroBuscaSMPPlanoViagem", "ApisulLog.Modelo.Filtro.SMPPlanoViagem", "FiltroBuscaSMPPlanoViagem"},
    {"ArrayOfRetornoMensagem", "ApisulLog.Modelo.Retorno", "RetornoMensagem"},
    {"ArrayOfTipoCargaModeloIntegracao", kModelo, "TipoCargaModeloIntegracao"},
    {"ArrayOfSMPResumidaModeloIntegracao", kModelo, "SMPResumidaModeloIntegracao"},
    {"ArrayOfSMPPlanoViagemModeloIntegracao", kModelo, "SMPPlanoViagemModeloIntegracao"},
    {"ArrayOfSMPPlanoViagemPontoInteresseModeloIntegracao", kModelo, "SMPPlanoViagemPontoInteresseModeloIntegracao"},
};

} // namespace

// Both spans view static arrays, so they copy nothing and stay valid for the whole run.
std::span<const qk::soap::RecordType* const> Modelos() { return kModelos; }
std::span<const ArrayModelo> ArraysModelos() { return kArrays; }

} // namespace qk::services::risk_management
