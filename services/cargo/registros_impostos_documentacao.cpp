/*
 * Describes tax, shipping-documentation and toll-voucher records as SOAP contract tables.
 * Documentacao is the one with nested records, pointing to ports and a voyage; the others are flat
 * lists of values. The tables hold structure only: rates, bases and tax amounts are separate
 * fields, and nothing here computes one from another.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// PortoDestino and PortoOrigem share the Porto table. CPFOperadorCarga precedes CargaIMO because
// the ordinal order puts capital P before lower-case a.
QK_CONTRATO const RecordType Documentacao{DataContract("Dominio.ObjetosDeValor.Embarcador.Documentos"), "Documentacao", {
    {"CPFOperadorCarga", Kind::String, kOptional | kNillable},
    {"CargaIMO", Kind::Boolean, kOptional},
    {"DataGeracao", Kind::String, kOptional | kNillable},
    {"EmailOperadorCarga", Kind::String, kOptional | kNillable},
    {"EmailOperadorTrakingDocumentacao", Kind::String, kOptional | kNillable},
    {"NomeOperadorCarga", Kind::String, kOptional | kNillable},
    {"PortoDestino", Kind::Record, kOptional | kNillable, &Porto},
    {"PortoOrigem", Kind::Record, kOptional | kNillable, &Porto},
    {"Protocolo", Kind::Long, kOptional},
    {"SituacaoTrackingDocumentacao", Kind::Enum, kOptional, nullptr, &SituacaoTrackingDocumentacao},
    {"TipoIMO", Kind::Enum, kOptional, nullptr, &TipoIMO},
    {"TipoTrackingDocumentacao", Kind::Enum, kOptional, nullptr, &TipoTrackingDocumentacao},
    {"Viagem", Kind::Record, kOptional | kNillable, &Viagem}}};
// Holds one Long, the same kind as Protocolo in Documentacao, so a value can pass between the two
// without narrowing.
QK_CONTRATO const RecordType Embarcador_Documentos_Protocolos{DataContract("Dominio.ObjetosDeValor.Embarcador.Documentos"), "Protocolos", {
    {"Protocolo", Kind::Long, kOptional}}};
// CST is a String, so a code such as "00" keeps its leading zero. The rates and amounts have no
// nil form: 0 states a zero value, and omission states none.
QK_CONTRATO const RecordType ICMS{DataContract("Dominio.ObjetosDeValor.Embarcador.ICMS"), "ICMS", {
    {"Aliquota", Kind::Decimal, kOptional},
    {"CST", Kind::String, kOptional | kNillable},
    {"ExibirNaDacte", Kind::Boolean, kOptional},
    {"IncluirICMSBC", Kind::Boolean, kOptional},
    {"ObservacaoCTe", Kind::String, kOptional | kNillable},
    {"PercentualInclusaoBC", Kind::Decimal, kOptional},
    {"PercentualReducaoBC", Kind::Decimal, kOptional},
    {"SimplesNacional", Kind::Boolean, kOptional},
    {"ValorBaseCalculoICMS", Kind::Decimal, kOptional},
    {"ValorCreditoPresumido", Kind::Decimal, kOptional},
    {"ValorICMS", Kind::Decimal, kOptional},
    {"ValorTotalTributos", Kind::Decimal, kOptional}}};
QK_CONTRATO const RecordType ISS{DataContract("Dominio.ObjetosDeValor.Embarcador.ISS"), "ISS", {
    {"Aliquota", Kind::Decimal, kOptional},
    {"IncluirISSBaseCalculo", Kind::Boolean, kOptional},
    {"PercentualRetencao", Kind::Decimal, kOptional},
    {"ValorBaseCalculoISS", Kind::Decimal, kOptional},
    {"ValorISS", Kind::Decimal, kOptional},
    {"ValorRetencaoISS", Kind::Decimal, kOptional}}};
// Both CNPJ fields are strings, which preserves leading zeros. TipoCompra can be nil, unlike
// QuantidadeEixos and ValorValePedagio.
QK_CONTRATO const RecordType MDFe_ValePedagio{DataContract("Dominio.ObjetosDeValor.MDFe"), "ValePedagio", {
    {"CNPJFornecedor", Kind::String, kOptional | kNillable},
    {"CNPJResponsavel", Kind::String, kOptional | kNillable},
    {"CodigoAgendamentoPorto", Kind::String, kOptional | kNillable},
    {"NumeroComprovante", Kind::String, kOptional | kNillable},
    {"QuantidadeEixos", Kind::Int, kOptional},
    {"TipoCompra", Kind::Enum, kOptional | kNillable, nullptr, &TipoCompraValePedagio},
    {"ValorValePedagio", Kind::Decimal, kOptional}}};

} // namespace qk::services::cargo
