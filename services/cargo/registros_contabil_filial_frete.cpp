/*
 * Describes accounting, branch and freight records as constant field tables. The freight part
 * forms a chain: FreteValor lists ComponenteAdicional items, each of which links a Componente,
 * whose type is an enum. FreteValor is in turn the ValorFrete record of Embarcador_CTe_CTe, so a
 * change to it alters that document too.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// The wire name CentroResultado is used twice in this file. This one pairs a text integration code
// with an amount, while the Financeiro one pairs a numeric code with a description.
QK_CONTRATO const RecordType Embarcador_ConfiguracaoContabil_CentroResultado{DataContract("Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil"), "CentroResultado", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Valor", Kind::Decimal, kOptional}}};
QK_CONTRATO const RecordType ContaContabil{DataContract("Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil"), "ContaContabil", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable}}};
// Unlike ObjetosDeValor_Filial, which has the same wire name but no fields, this branch record
// carries content. CNPJ is a string, which keeps leading zeros.
QK_CONTRATO const RecordType Embarcador_Filial_Filial{DataContract("Dominio.ObjetosDeValor.Embarcador.Filial"), "Filial", {
    {"Ativo", Kind::Boolean, kOptional},
    {"CNPJ", Kind::String, kOptional | kNillable},
    {"CodigoAtividade", Kind::Int, kOptional},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"Endereco", Kind::Record, kOptional | kNillable, &Endereco},
    {"TipoFilial", Kind::Enum, kOptional, nullptr, &TipoFilial}}};
QK_CONTRATO const RecordType Embarcador_Financeiro_CentroResultado{DataContract("Dominio.ObjetosDeValor.Embarcador.Financeiro"), "CentroResultado", {
    {"Codigo", Kind::Int, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable}}};
// Linked from EnvioCancelamentoCarga. The key CodigoIntegradao is spelled the same way in
// JustificativaCancelamento but differs from the CodigoIntegracao of PlanoDeConta, so the two keys
// don't match by name.
QK_CONTRATO const RecordType Justificativa{DataContract("Dominio.ObjetosDeValor.Embarcador.Financeiro"), "Justificativa", {
    {"Codigo", Kind::Int, kOptional},
    {"CodigoIntegradao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType PlanoDeConta{DataContract("Dominio.ObjetosDeValor.Embarcador.Financeiro"), "PlanoDeConta", {
    {"Codigo", Kind::Int, kOptional},
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"Plano", Kind::String, kOptional | kNillable}}};
QK_CONTRATO const RecordType Componente{DataContract("Dominio.ObjetosDeValor.Embarcador.Frete"), "Componente", {
    {"CodigoIntegracao", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"TipoComponenteFrete", Kind::Enum, kOptional, nullptr, &TipoComponenteFrete}}};
// Separates the amount and its two calculation flags from the component's identity, which stays in
// the nested record. The flags may be omitted but not nil.
QK_CONTRATO const RecordType ComponenteAdicional{DataContract("Dominio.ObjetosDeValor.Embarcador.Frete"), "ComponenteAdicional", {
    {"Componente", Kind::Record, kOptional | kNillable, &Componente},
    {"DescontarValorTotalAReceber", Kind::Boolean, kOptional},
    {"IncluirBaseCalculoICMS", Kind::Boolean, kOptional},
    {"ValorComponente", Kind::Decimal, kOptional}}};
// The three lowercase names come last because ordinal order puts capitals first: 'V' (0x56) sorts
// before 'r' (0x72). The two AnyType rows link no descriptor, so this table doesn't say what they
// contain. Codigo is a string here, not an Int as in the Financeiro records.
QK_CONTRATO const RecordType FreteRota{DataContract("Dominio.ObjetosDeValor.Embarcador.Frete"), "FreteRota", {
    {"Codigo", Kind::String, kOptional | kNillable},
    {"DescricaoDestinos", Kind::String, kOptional | kNillable},
    {"Destino", Kind::String, kOptional | kNillable},
    {"ModeloVeicularCarga", Kind::String, kOptional | kNillable},
    {"Origem", Kind::String, kOptional | kNillable},
    {"Tabela", Kind::String, kOptional | kNillable},
    {"TipoCarga", Kind::String, kOptional | kNillable},
    {"ValorFrete", Kind::Decimal, kOptional},
    {"ValorFreteAPagar", Kind::Decimal, kOptional},
    {"ValorFreteLeilao", Kind::Decimal, kOptional},
    {"ValorFreteOperador", Kind::Decimal, kOptional},
    {"ValorFreteTabelaFrete", Kind::Decimal, kOptional},
    {"ValorPedagio", Kind::Decimal, kOptional},
    {"rotaSemFrete", Kind::AnyType, kOptional | kNillable},
    {"situacao", Kind::Enum, kOptional, nullptr, &SituacaoRetornoFreteRota},
    {"tabelas", Kind::AnyType, kOptional | kNillable}}};
// ICMS and ISS are nested records while the totals are plain decimals. Nothing in the table ties a
// total to the sum of its components, so consistency has to come from whoever fills the record.
QK_CONTRATO const RecordType FreteValor{DataContract("Dominio.ObjetosDeValor.Embarcador.Frete"), "FreteValor", {
    {"ComponentesAdicionais", Kind::RecordArray, kOptional | kNillable, &ComponenteAdicional, nullptr, "ComponenteAdicional", DataContract("Dominio.ObjetosDeValor.Embarcador.Frete")},
    {"FreteFilialEmissora", Kind::Decimal, kOptional},
    {"FreteProprio", Kind::Decimal, kOptional},
    {"ICMS", Kind::Record, kOptional | kNillable, &ICMS},
    {"ISS", Kind::Record, kOptional | kNillable, &ISS},
    {"ValorAReceberSemImpostoIncluso", Kind::Decimal, kOptional},
    {"ValorPrestacaoServico", Kind::Decimal, kOptional},
    {"ValorTotalAReceber", Kind::Decimal, kOptional}}};

} // namespace qk::services::cargo
