#pragma once
// The data contract of the trip-request service ISMP: the request models
// (modelos.cpp) and the reply models (retornos.cpp), one member table per
// XML type, named as the contract names them. Every member is optional (a
// presence flag, set by assignment, also to zero or empty); a nillable one
// may go as nil. A derived model writes its base's members first, each in the
// namespace of the type that declares it.
//
//   qk::soap::Record smp(qk::services::risk_management::SMPModeloIntegracao);
//   smp.Set("AnoSMP", int16_t{0});      // written, although zero
//   smp.Present("Observacao") == false;
#include <span>

#include "platform/soap/record.h"
#include "services/risk_management/namespaces.h"

namespace qk::services::risk_management {

// ApisulLog.Integracao.Modelo
extern const qk::soap::RecordType BaseModeloIntegracao;
extern const qk::soap::RecordType SMPModeloIntegracao;
extern const qk::soap::RecordType MotoristaModeloIntegracao;
extern const qk::soap::RecordType VeiculoModeloIntegracao;
extern const qk::soap::RecordType RastreadorModeloIntegracao;
extern const qk::soap::RecordType SMPPontoModeloIntegracao;
extern const qk::soap::RecordType SMPPontoReprogramacaoModeloIntegracao;
extern const qk::soap::RecordType SMPPontoCargaModeloIntegracao;
extern const qk::soap::RecordType SMPPontoDocumentoSMPModeloIntegracao;
extern const qk::soap::RecordType Coordenada;
extern const qk::soap::RecordType PreSMPCarregamentoModeloIntegracao;
extern const qk::soap::RecordType ReprogramaSMPModeloIntegracao;
// ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP
extern const qk::soap::RecordType PreSMPModeloIntegracao;
extern const qk::soap::RecordType PreSMPMotoristaModeloIntegracao;
extern const qk::soap::RecordType PreSMPVeiculoModeloIntegracao;
extern const qk::soap::RecordType PreSMPRastreadorModeloIntegracao;
extern const qk::soap::RecordType PreSMPPontoModeloIntegracao;
extern const qk::soap::RecordType PreSMPPontoCargaModeloIntegracao;
// ApisulLog.Integracao.Modelo.Chamada
extern const qk::soap::RecordType BuscaSMPModeloIntegracao;
extern const qk::soap::RecordType CancelaSMPModeloIntegracao;
extern const qk::soap::RecordType FinalizaSMPModeloIntegracao;
extern const qk::soap::RecordType BuscaTipoCargaModeloIntegracao;
extern const qk::soap::RecordType BuscaTiposCargaModeloIntegracao;
extern const qk::soap::RecordType BuscaSMPPlanoViagemModeloIntegracao;
// ApisulLog.Modelo.Filtro.SMPPlanoViagem
extern const qk::soap::RecordType FiltroBuscaSMPPlanoViagem;

// ApisulLog.Modelo.Retorno
extern const qk::soap::RecordType RetornoModelo;
extern const qk::soap::RecordType RetornoMensagemModelo;
extern const qk::soap::RecordType RetornoMensagem;
// ApisulLog.Integracao.Modelo.Retorno, ApisulLog.Negocio.Integracao.Modelo.Retorno
extern const qk::soap::RecordType RetornoInsereSMP;
extern const qk::soap::RecordType RetornoBuscaSMP;
extern const qk::soap::RecordType RetornoBuscaListaSMP;
extern const qk::soap::RecordType RetornoCancelaSMP;
extern const qk::soap::RecordType RetornoInserePontoSMP;
extern const qk::soap::RecordType RetornoFinalizaSMP;
extern const qk::soap::RecordType RetornoBuscaTiposCarga;
extern const qk::soap::RecordType RetornoBuscaTipoCarga;
extern const qk::soap::RecordType RetornoBuscaSMPPlanoViagem;
extern const qk::soap::RecordType RetornoAtualizaPreSMPCarregamento;
extern const qk::soap::RecordType RetornoReprogramaSMP;
extern const qk::soap::RecordType RetornoInserePreSMP;
// ApisulLog.Integracao.Modelo (nested in replies)
extern const qk::soap::RecordType TipoCargaModeloIntegracao;
extern const qk::soap::RecordType SMPResumidaModeloIntegracao;
extern const qk::soap::RecordType SMPPlanoViagemModeloIntegracao;
extern const qk::soap::RecordType SMPPlanoViagemPontoInteresseModeloIntegracao;

// The 44 record types in the contract's order: the request models, then the replies.
std::span<const qk::soap::RecordType* const> Modelos();

struct ArrayModelo {
    const char* nome;   // "ArrayOfCoordenada"
    const char* clr;    // the item type's CLR namespace
    const char* item;   // the item element, the item type's name
};
// The 19 array types, request models' first.
std::span<const ArrayModelo> ArraysModelos();

} // namespace qk::services::risk_management
