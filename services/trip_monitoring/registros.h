#pragma once
// The records of the trip-monitoring service, all in its own namespace, one
// member table each, in the contract's order. Strings, nested records and
// arrays are optional (a presence flag, set by assignment, also to empty or
// to no record); numbers, Booleans, decimals and date-times are required and
// always written, some of them nillable; ReturnDataset's schema is an XML
// document, a reference to the global element "schema", shared by reference.
// Names that the transport-management contract also uses carry the unit's
// name (WSIntegracaoRavex_Viagem for the XML type "Viagem").
//
//   qk::soap::Record r(qk::services::trip_monitoring::Retorno);
//   r.Set("Mensagem", std::string());      // written, empty
#include <span>

#include "platform/soap/record.h"
#include "services/trip_monitoring/namespaces.h"

namespace qk::services::trip_monitoring {

extern const qk::soap::RecordType sgrAdicionarProgramacaoResult;
extern const qk::soap::RecordType sgrEditarProgramacaoResult;
extern const qk::soap::RecordType ReturnDataset;
extern const qk::soap::RecordType sgrCancelaProgramacaoResult;
extern const qk::soap::RecordType sgrRetornaReservasClienteResult;
extern const qk::soap::RecordType sgrRetornaReservasCliente;
extern const qk::soap::RecordType Table1;
extern const qk::soap::RecordType programacao;
extern const qk::soap::RecordType DestinatarioProgramacao;
extern const qk::soap::RecordType Retorno;
extern const qk::soap::RecordType StatusVeiculo;
extern const qk::soap::RecordType WSIntegracaoRavex_Viagem;
extern const qk::soap::RecordType Entrega;
extern const qk::soap::RecordType WSIntegracaoRavex_NotaFiscal;
extern const qk::soap::RecordType Item;
extern const qk::soap::RecordType ViagemPlanejada;
extern const qk::soap::RecordType EntregaPlanejada;
extern const qk::soap::RecordType RoteiroViagem;
extern const qk::soap::RecordType CoordenadaRoteiro;
extern const qk::soap::RecordType WSIntegracaoRavex_Pessoa;
extern const qk::soap::RecordType WSIntegracaoRavex_Motorista;
extern const qk::soap::RecordType WSIntegracaoRavex_Cliente;
extern const qk::soap::RecordType Transportadora;
extern const qk::soap::RecordType WSIntegracaoRavex_Produto;
extern const qk::soap::RecordType RetornoDevolucao;
extern const qk::soap::RecordType ItemDevolucao;
extern const qk::soap::RecordType Anomalia;
extern const qk::soap::RecordType ItemAnomalia;
extern const qk::soap::RecordType NotaEntregue;
extern const qk::soap::RecordType Indicadores;

// The 30 record types in the contract's order.
std::span<const qk::soap::RecordType* const> Registros();

// The global element of a record type's name (Retorno, StatusVeiculo,
// sgrCancelaProgramacaoResult, sgrRetornaReservasClienteResult): a type
// derived from it without members of its own; nullptr for the others.
const qk::soap::RecordType* ElementoGlobal(const qk::soap::RecordType& tipo);

struct ArrayRegistro {
    const char* nome;                     // "ArrayOfEntrega"
    const qk::soap::RecordType* item;
    bool elementoGlobal;                  // also a global element: registered twice
};
// The 13 array types.
std::span<const ArrayRegistro> ArraysRegistros();

// The six array members whose item element names are registered, as (type, member).
struct MembroComItem {
    const qk::soap::RecordType* tipo;
    const char* membro;
};
std::span<const MembroComItem> MembrosComNomeDeItem();

} // namespace qk::services::trip_monitoring
