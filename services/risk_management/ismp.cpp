#include "services/risk_management/ismp.h"

#include <deque>
#include <map>
#include <mutex>

#include "services/risk_management/modelos.h"
#include "services/risk_management/namespaces.h"

namespace qk::risco {
namespace {

using qk::soap::Kind;
using qk::soap::RecordType;
using P = ParametroISMP;

P Token() { return {"token", P::Inteiro}; }
P Registro(std::string nome, const RecordType& tipo) { return {std::move(nome), P::Registro, &tipo}; }

const std::vector<OperacaoISMP>& Tabela() {
    static const std::vector<OperacaoISMP> operacoes = {
        {"InsereSMP", {Token(), Registro("smp", SMPModeloIntegracao)}, &RetornoInsereSMP},
        {"BuscaSMP", {Token(), Registro("buscaSMPModeloIntegracao", BuscaSMPModeloIntegracao)}, &RetornoBuscaSMP},
        {"BuscaListaSMP", {Token()}, &RetornoBuscaListaSMP},
        {"CancelaSMP", {Token(), Registro("cancelaSMPModeloIntegracao", CancelaSMPModeloIntegracao)}, &RetornoCancelaSMP},
        {"InserePontoSMP", {Token(), {"listPontoSMP", P::Registros, &SMPPontoModeloIntegracao}, {"idSMP", P::Longo}},
         &RetornoInserePontoSMP},
        {"FinalizaSMP", {Token(), Registro("finalizaSMPModeloIntegracao", FinalizaSMPModeloIntegracao)}, &RetornoFinalizaSMP},
        {"BuscaTiposCarga", {Token(), Registro("buscaTiposCargaModeloIntegracao", BuscaTiposCargaModeloIntegracao)},
         &RetornoBuscaTiposCarga},
        {"BuscaTipoCarga", {Token(), Registro("buscaTipoCargaModeloIntegracao", BuscaTipoCargaModeloIntegracao)},
         &RetornoBuscaTipoCarga},
        {"BuscaSMPPlanoViagem", {Token(), Registro("buscaSMPPlanoViagem", BuscaSMPPlanoViagemModeloIntegracao)},
         &RetornoBuscaSMPPlanoViagem},
        // Named like the pre-request, but it is the loading update of ApisulLog.Integracao.Modelo.
        {"AtualizaPreSMPCarregamento", {Token(), Registro("preSMPModeloIntegracao", PreSMPCarregamentoModeloIntegracao)},
         &RetornoAtualizaPreSMPCarregamento},
        {"ReprogramaSMP", {Token(), Registro("reprogramacaoModeloIntegracao", ReprogramaSMPModeloIntegracao)},
         &RetornoReprogramaSMP},
        {"InserePreSMP", {Token(), Registro("preSMP", PreSMPModeloIntegracao)}, &RetornoInserePreSMP},
    };
    return operacoes;
}

// Parameters are members of the request element, in the service namespace;
// token and idSMP always go, a record or array parameter without a value goes as nil.
qk::soap::Member Membro(const P& p) {
    using qk::soap::kNillable;
    switch (p.tipo) {
    case P::Inteiro: return {p.nome, Kind::Int, 0};
    case P::Longo: return {p.nome, Kind::Long, 0};
    case P::Registro: return {p.nome, Kind::Record, kNillable, p.registro};
    case P::Registros: return {p.nome, Kind::RecordArray, kNillable, p.registro, nullptr, p.registro->name, p.registro->ns};
    }
    return {};
}

struct Elementos {
    std::deque<RecordType> tipos;   // stable addresses
    std::map<std::string, std::pair<const RecordType*, const RecordType*>, std::less<>> porOperacao;
};

const Elementos& ElementosDasOperacoes() {
    static const Elementos e = [] {
        Elementos out;
        const std::string& ns = NamespacesCarregados().servico;
        for (const OperacaoISMP& op : Tabela()) {
            RecordType& req = out.tipos.emplace_back(RecordType{ns, op.nome, {}});
            for (const P& p : op.parametros) req.members.push_back(Membro(p));
            RecordType& resp = out.tipos.emplace_back(RecordType{ns, op.nome + "Response",
                {{op.nome + "Result", Kind::Record, qk::soap::kOptional | qk::soap::kNillable, op.retorno}}});
            out.porOperacao[op.nome] = {&req, &resp};
        }
        return out;
    }();
    return e;
}

struct FormasElemento {
    std::deque<RecordType> tipos;
    std::map<const RecordType*, const RecordType*> de;
};

const FormasElemento& Formas() {
    static const FormasElemento f = [] {
        FormasElemento out;
        for (const RecordType* m : Modelos())
            out.de[m] = &out.tipos.emplace_back(RecordType{m->ns, m->name, {}, m});
        return out;
    }();
    return f;
}

bool EhArray(Kind k) { return k == Kind::RecordArray; }

} // namespace

std::span<const OperacaoISMP> OperacoesISMP() { return Tabela(); }

const OperacaoISMP* OperacaoISMPPorNome(std::string_view nome) {
    for (const OperacaoISMP& op : Tabela())
        if (op.nome == nome) return &op;
    return nullptr;
}

const RecordType* Requisicao(std::string_view operacao) {
    auto& m = ElementosDasOperacoes().porOperacao;
    auto it = m.find(operacao);
    return it == m.end() ? nullptr : it->second.first;
}

const RecordType* Resposta(std::string_view operacao) {
    auto& m = ElementosDasOperacoes().porOperacao;
    auto it = m.find(operacao);
    return it == m.end() ? nullptr : it->second.second;
}

const RecordType* ElementoDe(const RecordType& modelo) {
    auto& m = Formas().de;
    auto it = m.find(&modelo);
    return it == m.end() ? nullptr : it->second;
}

void RegistraISMP(qk::soap::ModuleRegistration& r) {
    const std::string& servico = NamespacesCarregados().servico;
    r.RegisterInterface(kISMP, servico, "utf-8", "", "");
    r.RegisterDefaultSOAPAction(kISMP, servico + kISMP + "/%operationName%");
    r.RegisterInvokeOptions(kISMP, int(qk::soap::InvokeOption::Document));
    const int retorno = qk::soap::kOptional | qk::soap::kNillable;
    for (const OperacaoISMP& op : Tabela()) {
        r.RegisterMethodInfo(kISMP, op.nome, "", op.nome + "Result", retorno);
        for (const P& p : op.parametros)
            if (p.Registrado())
                r.RegisterParamInfo(kISMP, op.nome, p.nome, "", p.registro->ns,
                                    p.tipo == P::Registros ? p.registro->name : std::string(), qk::soap::kNillable);
        r.RegisterParamInfo(kISMP, op.nome, op.nome + "Result", "", op.retorno->ns, "", qk::soap::kNillable);
    }
    for (const ArrayModelo& a : ArraysModelos()) r.RegisterXSInfoArray(DataContract(a.clr), a.nome);
    for (const RecordType* m : Modelos()) {
        r.RegisterXSClass(m, m->ns, m->name);
        for (const qk::soap::Member& membro : m->members)
            if (EhArray(membro.kind)) r.RegisterExternalPropName(m, membro.name, membro.itemName);
        r.RegisterXSClass(ElementoDe(*m), m->ns, m->name);
    }
}

qk::soap::ModuleRegistration& ModuloApisulLogProd() {
    static qk::soap::ModuleRegistration modulo("ApisulLogProd");
    return modulo;
}

void RegistraApisulLogProd() {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    ModuloApisulLogProd().Initialize(RegistraISMP);
}

} // namespace qk::risco
