/*
 * Describes the cancellation messages as constant tables that pair each wire name with a kind,
 * flags and, where needed, a linked descriptor. EnvioCancelamentoCarga is the root of the largest
 * message: it reaches the two document lists and the two justification records through pointers,
 * while the two CargaCancelamento records stand alone. The links are addresses, so a table may
 * point at one defined further down or in another source file.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// Shares the wire name CargaCancelamento with the next record, and only the contract namespace
// tells the two apart, hence the long identifiers. DataCancelamento is text here but a DateTime
// there, so values can't be copied across without conversion.
QK_CONTRATO const RecordType WebService_Carga_CargaCancelamento{DataContract("Dominio.ObjetosDeValor.WebService.Carga"), "CargaCancelamento", {
    {"DataCancelamento", Kind::String, kOptional | kNillable},
    {"MotivoCancelamento", Kind::String, kOptional | kNillable},
    {"MotivoRejeicaoCancelamento", Kind::String, kOptional | kNillable},
    {"SituacaoCancelamento", Kind::Enum, kOptional, nullptr, &RetornoSolicitacaoCancelamento},
    // Ordinal order, as in every type but the bookings: "UsuarioDodivadedudud" before "UsuarioERP".
    {"UsuarioDodivadedudud", Kind::String, kOptional | kNillable},
    {"UsuarioERP", Kind::String, kOptional | kNillable}}};
// The date may be nil, but the Boolean and the two Int protocols may only be left out, because
// they lack kNillable.
QK_CONTRATO const RecordType WebService_CargaCancelamento_CargaCancelamento{DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento"), "CargaCancelamento", {
    {"DataCancelamento", Kind::DateTime, kOptional | kNillable},
    {"MotivoCancelamento", Kind::String, kOptional | kNillable},
    {"PossuiDocumentoCancelado", Kind::Boolean, kOptional},
    {"ProtocoloCancelamento", Kind::Int, kOptional},
    {"ProtocoloCarga", Kind::Int, kOptional}}};
// Status and Tipo are enums, so their descriptors sit in the fifth slot and nullptr fills the
// record slot before them. CodigoIntegracao is an Int here, though Componente and PlanoDeConta
// declare a field of that name as String.
QK_CONTRATO const RecordType EnvioCancelamentoAverbacaoCTe{DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento"), "EnvioCancelamentoAverbacaoCTe", {
    {"ChaveCTe", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::Int, kOptional},
    {"CodigoRetorno", Kind::String, kOptional | kNillable},
    {"DataRetorno", Kind::DateTime, kOptional | kNillable},
    {"MensagemRetorno", Kind::String, kOptional | kNillable},
    {"Protocolo", Kind::String, kOptional | kNillable},
    {"Status", Kind::Enum, kOptional, nullptr, &StatusAverbacaoCTe},
    {"Tipo", Kind::Enum, kOptional, nullptr, &TipoAverbacaoCTe}}};
// Cancelado and Status are plain strings, unlike the enum Status of the insurance record above, so
// this table does not limit their values.
QK_CONTRATO const RecordType EnvioCancelamentoCTe{DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento"), "EnvioCancelamentoCTe", {
    {"Cancelado", Kind::String, kOptional | kNillable},
    {"ChaveCTe", Kind::String, kOptional | kNillable},
    {"DataAnulacao", Kind::DateTime, kOptional | kNillable},
    {"DataCancelamento", Kind::DateTime, kOptional | kNillable},
    {"DataRetornoSefaz", Kind::DateTime, kOptional | kNillable},
    {"MensagemRetornoSefaz", Kind::String, kOptional | kNillable},
    {"ObservacaoCancelamento", Kind::String, kOptional | kNillable},
    {"ProtocoloCancelamentoInutilizacao", Kind::String, kOptional | kNillable},
    {"Status", Kind::String, kOptional | kNillable}}};
// Each array row names its item element and that element's namespace besides linking the
// descriptor; all three must agree with the linked record. Justificativa and
// JustificativaCancelamento are separate optional fields, and nothing here makes one exclude the
// other. CTes precedes CancelarDocumentosEmitidosNoEmbarcador because ordinal order puts 'T'
// (0x54) before 'a' (0x61).
QK_CONTRATO const RecordType EnvioCancelamentoCarga{DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento"), "EnvioCancelamentoCarga", {
    {"AverbacaoCTes", Kind::RecordArray, kOptional | kNillable, &EnvioCancelamentoAverbacaoCTe, nullptr, "EnvioCancelamentoAverbacaoCTe", DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento")},
    {"CTes", Kind::RecordArray, kOptional | kNillable, &EnvioCancelamentoCTe, nullptr, "EnvioCancelamentoCTe", DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento")},
    {"CancelarDocumentosEmitidosNoEmbarcador", Kind::Boolean, kOptional},
    {"DataCancelamento", Kind::DateTime, kOptional | kNillable},
    {"DuplicarCarga", Kind::Boolean, kOptional},
    {"EnviouAverbacoesCTesParaCancelamento", Kind::Boolean, kOptional},
    {"Justificativa", Kind::Record, kOptional | kNillable, &Justificativa},
    {"JustificativaCancelamento", Kind::Record, kOptional | kNillable, &JustificativaCancelamento},
    {"LiberarPedidosParaMontagemCarga", Kind::Boolean, kOptional},
    {"MotivoCancelamento", Kind::String, kOptional | kNillable},
    {"OperadorResponsavel", Kind::String, kOptional | kNillable},
    {"ProtocoloCarga", Kind::Int, kOptional},
    {"Situacao", Kind::Enum, kOptional, nullptr, &SituacaoCancelamentoCarga},
    {"SituacaoCargaNoCancelamento", Kind::Enum, kOptional, nullptr, &SituacaoCarga},
    {"Tipo", Kind::Enum, kOptional, nullptr, &TipoCancelamentoCarga},
    {"Usuario", Kind::String, kOptional | kNillable}}};
// Has the same three fields as Justificativa but another name and namespace, so the two
// descriptors are not interchangeable.
QK_CONTRATO const RecordType JustificativaCancelamento{DataContract("Dominio.ObjetosDeValor.WebService.CargaCancelamento"), "JustificativaCancelamento", {
    {"Codigo", Kind::Int, kOptional},
    {"CodigoIntegradao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};

} // namespace qk::services::cargo
