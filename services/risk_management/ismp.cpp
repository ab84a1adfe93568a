/*
 * Describes the ISMP port type as a table of operations and feeds it, with the models, to a module
 * registration. Request and response look-ups go through that one table, so an operation added
 * there is found by both. Element forms are derived from the models on demand and handed over
 * together with them.
 */
#include "services/risk_management/ismp.h"

#include <algorithm>

#include "platform/soap/element_forms.h"
#include "platform/soap/wcf.h"
#include "services/risk_management/modelos.h"
#include "services/risk_management/namespaces.h"

namespace qk::services::risk_management {
namespace {

using namespace qk::soap::wcf;
using qk::soap::RecordType;

// Owns the element forms; ElementoDe returns pointers to what it hands out, so it has to live as
// long as the program uses them.
qk::soap::ElementForms& Formas() {
    static qk::soap::ElementForms formas(qk::soap::ElementForms::Shape::Derived);
    return formas;
}

// Compares addresses, not names: a copy of a model does not count as one. The list is held in a
// local so that both iterators come from the same object.
bool EhModelo(const RecordType& tipo) {
    auto modelos = Modelos();
    return std::find(modelos.begin(), modelos.end(), &tipo) != modelos.end();
}

} // namespace

// Built on the first call, which also fixes the service namespace: a change to the loaded
// namespaces after that does not reach the contract.
const qk::soap::PortContract& ISMP() {
    static const qk::soap::PortContract porta = Port(kISMP, NamespacesCarregados().servico, {
        Op("InsereSMP", RetornoInsereSMP, {Int("token"), Rec("smp", SMPModeloIntegracao)}),
        Op("BuscaSMP", RetornoBuscaSMP, {Int("token"), Rec("buscaSMPModeloIntegracao", BuscaSMPModeloIntegracao)}),
        Op("BuscaListaSMP", RetornoBuscaListaSMP, {Int("token")}),
        Op("CancelaSMP", RetornoCancelaSMP,
           {Int("token"), Rec("cancelaSMPModeloIntegracao", CancelaSMPModeloIntegracao)}),
        Op("InserePontoSMP", RetornoInserePontoSMP,
           {Int("token"), Recs("listPontoSMP", SMPPontoModeloIntegracao), Long("idSMP")}),
        Op("FinalizaSMP", RetornoFinalizaSMP,
           {Int("token"), Rec("finalizaSMPModeloIntegracao", FinalizaSMPModeloIntegracao)}),
        Op("BuscaTiposCarga", RetornoBuscaTiposCarga,
           {Int("token"), Rec("buscaTiposCargaModeloIntegracao", BuscaTiposCargaModeloIntegracao)}),
        Op("BuscaTipoCarga", RetornoBuscaTipoCarga,
           {Int("token"), Rec("buscaTipoCargaModeloIntegracao", BuscaTipoCargaModeloIntegracao)}),
        Op("BuscaSMPPlanoViagem", RetornoBuscaSMPPlanoViagem,
           {Int("token"), Rec("buscaSMPPlanoViagem", BuscaSMPPlanoViagemModeloIntegracao)}),
        // Named like the pre-request, but it is the loading update of ApisulLog.Integracao.Modelo.
        Op("AtualizaPreSMPCarregamento", RetornoAtualizaPreSMPCarregamento,
           {Int("token"), Rec("preSMPModeloIntegracao", PreSMPCarregamentoModeloIntegracao)}),
        Op("ReprogramaSMP", RetornoReprogramaSMP,
           {Int("token"), Rec("reprogramacaoModeloIntegracao", ReprogramaSMPModeloIntegracao)}),
        Op("InserePreSMP", RetornoInserePreSMP, {Int("token"), Rec("preSMP", PreSMPModeloIntegracao)}),
    });
    return porta;
}

const RecordType* Requisicao(std::string_view operacao) { return ISMP().Request(operacao); }
const RecordType* Resposta(std::string_view operacao) { return ISMP().Response(operacao); }

// The model test comes first, so no form is requested for a type outside the list.
const RecordType* ElementoDe(const RecordType& modelo) { return EhModelo(modelo) ? &Formas().Of(modelo) : nullptr; }

void RegistraISMP(qk::soap::ModuleRegistration& r) {
    qk::soap::RegisterPort(ISMP(), r);
    for (const ArrayModelo& a : ArraysModelos()) r.RegisterXSInfoArray(DataContract(a.clr), a.nome);
    // Each m comes from the model list itself, so ElementoDe finds it and gives a form, not
    // nullptr.
    for (const RecordType* m : Modelos()) r.RegisterRecordType(*m, ElementoDe(*m));
}

qk::soap::ModuleRegistration& ModuloApisulLogProd() {
    static qk::soap::ModuleRegistration modulo("ApisulLogProd");
    return modulo;
}

void RegistraApisulLogProd() { ModuloApisulLogProd().Initialize(RegistraISMP); }

} // namespace qk::services::risk_management
