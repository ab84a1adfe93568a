/*
 * Describes the sea transport part of the cargo contract: voyages, their schedules, ships, ports,
 * terminals, containers and transshipments. Viagem and Transbordo sit at the top and reach the
 * ship, port and terminal tables through record pointers. Ports and terminals lead on to company
 * and person records, which contain a cycle through bank details. Code that follows these pointers
 * therefore has to be led by the message at hand and cannot expand the types in full beforehand.
 */
#include "services/cargo/enumeracoes.h"
#include "services/cargo/tipos.h"

namespace qk::services::cargo {

using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Kind;
using qk::soap::RecordType;

// CodigoIntegracao is an Int here, whereas driver and company records use a String for the field
// of that name, so code that handles it cannot be shared blindly. Tara is an Int too, although
// TipoContainer declares its own Tara as Decimal: 2200.5 fits there but not here.
QK_CONTRATO const RecordType Container{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Container", {
    {"Atualizar", Kind::Boolean, kOptional},
    {"Codigo", Kind::Int, kOptional},
    {"CodigoIntegracao", Kind::Int, kOptional},
    {"DencidadeProduto", Kind::Decimal, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"InativarCadastro", Kind::Boolean, kOptional},
    {"Lacre1", Kind::String, kOptional | kNillable},
    {"Lacre2", Kind::String, kOptional | kNillable},
    {"Lacre3", Kind::String, kOptional | kNillable},
    {"Numero", Kind::String, kOptional | kNillable},
    {"PesoLiquido", Kind::Decimal, kOptional},
    {"Tara", Kind::Int, kOptional},
    {"TipoContainer", Kind::Record, kOptional | kNillable, &TipoContainer},
    {"TipoPropriedade", Kind::Enum, kOptional, nullptr, &TipoPropriedadeContainer},
    {"Volume", Kind::Decimal, kOptional}}};
// A leaf apart from its enum: no row points to another record. The document, vessel, IMO and IRIN
// codes are strings, which keeps letters and leading zeros that an Int would lose.
QK_CONTRATO const RecordType Navio{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Navio", {
    {"Atualizar", Kind::Boolean, kOptional},
    {"Codigo", Kind::Int, kOptional},
    {"CodigoDocumento", Kind::String, kOptional | kNillable},
    {"CodigoEmbarcacao", Kind::String, kOptional | kNillable},
    {"CodigoIMO", Kind::String, kOptional | kNillable},
    {"CodigoIRIN", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::Int, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"InativarCadastro", Kind::Boolean, kOptional},
    {"TipoEmbarcacao", Kind::Enum, kOptional, nullptr, &TipoEmbarcacao}}};
// DiasAntesDoPodParaEnvioDaDocumentacao is the one Int here that may be nil, so "no value" can be
// told apart from 0; QuantidadeHorasFaturamentoAutomatico can only be left out. Localidade is
// described by the Endereco record, so the row name and the record name differ on purpose of the
// contract.
QK_CONTRATO const RecordType Porto{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Porto", {
    {"AtivarDespachanteComoConsignatario", Kind::Boolean, kOptional},
    {"Atualizar", Kind::Boolean, kOptional},
    {"Codigo", Kind::Int, kOptional},
    {"CodigoDocumento", Kind::String, kOptional | kNillable},
    {"CodigoIATA", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::Int, kOptional},
    {"CodigoMercante", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"DiasAntesDoPodParaEnvioDaDocumentacao", Kind::Int, kOptional | kNillable},
    {"Empresa", Kind::Record, kOptional | kNillable, &Embarcador_Pessoas_Empresa},
    {"InativarCadastro", Kind::Boolean, kOptional},
    {"Localidade", Kind::Record, kOptional | kNillable, &Endereco},
    {"QuantidadeHorasFaturamentoAutomatico", Kind::Int, kOptional}}};
// Item record of Viagem.Schedules. Its nine fields also occur in Viagem under the same names and
// kinds, but it has no code of its own, so an entry carries nothing here that identifies it. Keep
// both tables in step when one of the shared fields changes.
QK_CONTRATO const RecordType Schedule{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Schedule", {
    {"Atualizar", Kind::Boolean, kOptional},
    {"DataDeadLine", Kind::String, kOptional | kNillable},
    {"DataPrevisaoChegadaNavio", Kind::String, kOptional | kNillable},
    {"DataPrevisaoSaidaNavio", Kind::String, kOptional | kNillable},
    {"ETAConfirmado", Kind::Boolean, kOptional},
    {"ETSConfirmado", Kind::Boolean, kOptional},
    {"InativarCadastro", Kind::Boolean, kOptional},
    {"PortoAtracacao", Kind::Record, kOptional | kNillable, &Porto},
    {"TerminalAtracacao", Kind::Record, kOptional | kNillable, &TerminalPorto}}};
// Terminal points to Pessoa, so a terminal's details travel as a full person record, while Porto
// nests the port. A Schedule can thus carry a port twice, in PortoAtracacao and in
// TerminalAtracacao.Porto, and nothing in the tables makes the two agree.
QK_CONTRATO const RecordType TerminalPorto{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "TerminalPorto", {
    {"Atualizar", Kind::Boolean, kOptional},
    {"Codigo", Kind::Int, kOptional},
    {"CodigoDocumento", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::Int, kOptional},
    {"CodigoMercante", Kind::String, kOptional | kNillable},
    {"CodigoObservacaoContribuinte", Kind::String, kOptional | kNillable},
    {"CodigoTerminal", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"InativarCadastro", Kind::Boolean, kOptional},
    {"Porto", Kind::Record, kOptional | kNillable, &Porto},
    {"QuantidadeDiasEnvioDocumentacao", Kind::Int, kOptional},
    {"Terminal", Kind::Record, kOptional | kNillable, &Pessoa}}};
// Weights, volume and value are Decimal, but TEU is a String, so it has to be parsed before any
// arithmetic.
QK_CONTRATO const RecordType TipoContainer{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "TipoContainer", {
    {"Atualizar", Kind::Boolean, kOptional},
    {"Codigo", Kind::Int, kOptional},
    {"CodigoDocumento", Kind::String, kOptional | kNillable},
    {"CodigoIntegracao", Kind::Int, kOptional},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"FFE", Kind::String, kOptional | kNillable},
    {"InativarCadastro", Kind::Boolean, kOptional},
    {"MetrosCubicos", Kind::Decimal, kOptional},
    {"PesoLiquido", Kind::Decimal, kOptional},
    {"PesoMaximo", Kind::Decimal, kOptional},
    {"TEU", Kind::String, kOptional | kNillable},
    {"Tara", Kind::Decimal, kOptional},
    {"Valor", Kind::Decimal, kOptional}}};
// Navio, Porto and Terminal stand beside Viagem, which has its own ship, port and terminal rows.
// Both routes can be filled in one message, and the tables set no precedence between them.
QK_CONTRATO const RecordType Transbordo{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Transbordo", {
    {"CodigoIntegracao", Kind::Int, kOptional},
    {"Navio", Kind::Record, kOptional | kNillable, &Navio},
    {"Porto", Kind::Record, kOptional | kNillable, &Porto},
    {"Sequencia", Kind::Int, kOptional},
    {"Terminal", Kind::Record, kOptional | kNillable, &TerminalPorto},
    {"Viagem", Kind::Record, kOptional | kNillable, &Viagem}}};
// Holds one set of dates, port and terminal directly and more of them in Schedules. The Schedules
// row needs the item element name and its namespace besides the record pointer, because an array
// wraps its entries in elements of their own. ETAConfirmado and ETSConfirmado cannot be nil, while
// the date strings can.
QK_CONTRATO const RecordType Viagem{DataContract("Dominio.ObjetosDeValor.Embarcador.Carga"), "Viagem", {
    {"Atualizar", Kind::Boolean, kOptional},
    {"Codigo", Kind::Int, kOptional},
    {"CodigoIntegracao", Kind::Int, kOptional},
    {"DataDeadLine", Kind::String, kOptional | kNillable},
    {"DataPrevisaoChegadaNavio", Kind::String, kOptional | kNillable},
    {"DataPrevisaoSaidaNavio", Kind::String, kOptional | kNillable},
    {"Descricao", Kind::String, kOptional | kNillable},
    {"Direcao", Kind::Enum, kOptional, nullptr, &DirecaoViagemMultimodal},
    {"ETAConfirmado", Kind::Boolean, kOptional},
    {"ETSConfirmado", Kind::Boolean, kOptional},
    {"InativarCadastro", Kind::Boolean, kOptional},
    {"Navio", Kind::Record, kOptional | kNillable, &Navio},
    {"NumeroViagem", Kind::Int, kOptional},
    {"PortoAtracacao", Kind::Record, kOptional | kNillable, &Porto},
    {"Schedules", Kind::RecordArray, kOptional | kNillable, &Schedule, nullptr, "Schedule", DataContract("Dominio.ObjetosDeValor.Embarcador.Carga")},
    {"TerminalAtracacao", Kind::Record, kOptional | kNillable, &TerminalPorto}}};

} // namespace qk::services::cargo
