/*
 * Turns a table of operations into SOAP request and reply wrapper types, and registers a port with
 * the types it reaches. The Porta constructor builds both wrappers for each operation; Requisicao
 * and Resposta look them up by name. RegistraPorta writes the interface, then methods and
 * parameters, and last the types: first those in the port's explicit order, then the remainder
 * that Tipos collects by walking parameters and returns. Element forms of types outside the cargo
 * contract live in one process-wide store behind a mutex.
 */
#include "services/transport/porta.h"

#include <deque>
#include <mutex>
#include <set>

#include "services/cargo/catalogo.h"
#include "services/cargo/namespaces.h"
#include "services/cargo/registro.h"
#include "services/cargo/retornos.h"

namespace qk::transporte {
namespace {

using qk::soap::Kind;
using qk::soap::kNillable;
using qk::soap::kOptional;
using qk::soap::Member;
using qk::soap::RecordType;
using P = Parametro;

bool EhArray(Kind k) {
    return k == Kind::RecordArray || k == Kind::StringArray || k == Kind::IntArray || k == Kind::EnumArray ||
           k == Kind::AnyTypeArray;
}

// Parameters are members of the request element, so they are written in the
// service namespace, as the request element itself (as the cargo contract does).
Member Membro(const P& p) {
    const auto& ns = qk::cargo::NamespacesCarregados();
    // No parameter gets kOptional. Numbers, enumerations and streams get 0, so they may not be nil
    // either; the others are nillable.
    switch (p.tipo) {
    case P::Inteiro: return {p.nome, Kind::Int, 0};
    case P::Numero: return {p.nome, Kind::Decimal, 0};
    case P::Texto: return {p.nome, Kind::String, kNillable};
    case P::DataHora: return {p.nome, Kind::DateTime, kNillable};
    case P::Registro: return {p.nome, Kind::Record, kNillable, p.registro};
    case P::Registros:
        // Copies the item's name and namespace, so the record type has to be constructed before
        // the Porta that uses it. A Registro parameter keeps just the pointer.
        return {p.nome, Kind::RecordArray, kNillable, p.registro, nullptr, p.registro->name, p.registro->ns};
    case P::Textos: return {p.nome, Kind::StringArray, kNillable, nullptr, nullptr, "string", ns.arrays};
    case P::Enumeracao: return {p.nome, Kind::Enum, 0, nullptr, p.enumeracao};
    case P::Fluxo: return {p.nome, Kind::Bytes, 0};
    }
    return {};
}

// Whether a record type is one of the cargo contract's (a shared type of the service).
bool Compartilhado(const RecordType& t) {
    if (qk::cargo::TipoDe(t)) return true;
    // Reply types are matched by address, not by name.
    for (const RecordType* r : qk::cargo::Retornos())
        if (r == &t) return true;
    return false;
}

// The mutex guards both containers. tipos is a deque because de and the callers keep pointers into
// it, which growth at the end leaves valid.
struct ElementosProprios {
    std::mutex mutex;
    std::deque<RecordType> tipos;
    std::map<const RecordType*, const RecordType*> de;
};

ElementosProprios& Proprios() {
    static ElementosProprios e;
    return e;
}

// An own type's element form: derived from it, adding nothing, made once.
const RecordType& ElementoDeTipoProprio(const RecordType& tipo) {
    ElementosProprios& e = Proprios();
    std::lock_guard lock(e.mutex);
    auto it = e.de.find(&tipo);
    if (it != e.de.end()) return *it->second;
    // The lock is still held from the lookup, so two threads can't make two forms of one type.
    RecordType& elemento = e.tipos.emplace_back(RecordType{tipo.ns, tipo.name, {}});
    elemento.base = &tipo;
    e.de[&tipo] = &elemento;
    return elemento;
}

// Walks a type graph depth first and lists in Alcance what it meets, in order of first encounter.
// The sets filter repeats; the vectors keep the order.
class Coletor {
public:
    explicit Coletor(Alcance& a) : a_(a) {}

    void Registro(const RecordType& t) {
        // Marked before its members are walked, so a type that contains itself, directly or
        // through others, ends the recursion.
        if (!vistos_.insert(&t).second) return;
        a_.registros.push_back(&t);
        if (t.base) Registro(*t.base);
        for (const Member& m : t.members) {
            if (EhArray(m.kind)) {
                // Counted per array member, before repeats are dropped: two members with the same
                // array type add 2 here but one entry to arrays.
                ++a_.nomesItens;
                // Without an item namespace the array falls to that of the declaring record. An
                // itemName of "string" gives "ArrayOfstring".
                Array(m.itemNs.empty() ? t.ns : m.itemNs, "ArrayOf" + m.itemName);
            }
            if ((m.kind == Kind::Record || m.kind == Kind::RecordArray) && m.record) Registro(*m.record);
            if ((m.kind == Kind::Enum || m.kind == Kind::EnumArray) && m.enumeration) Enumeracao(*m.enumeration);
        }
    }
    void Array(const std::string& ns, const std::string& nome) {
        Alcance::Array a{ns, nome};
        if (arrays_.insert(a).second) a_.arrays.push_back(a);
    }
    void Enumeracao(const qk::soap::EnumType& e) {
        if (enums_.insert(&e).second) a_.enumeracoes.push_back(&e);
    }

private:
    Alcance& a_;
    std::set<const RecordType*> vistos_;
    std::set<Alcance::Array> arrays_;
    std::set<const qk::soap::EnumType*> enums_;
};

} // namespace

struct Porta::Elementos {
    std::deque<RecordType> tipos;   // stable addresses
    // Request first, reply second. std::less<> lets find take a string_view without building a
    // string.
    std::map<std::string, std::pair<const RecordType*, const RecordType*>, std::less<>> porOperacao;
};

Porta::Porta(std::string nome, std::string modulo, bool registraDataHora, std::vector<Operacao> operacoes,
             std::vector<TipoProprio> ordem)
    : nome_(std::move(nome)), modulo_(std::move(modulo)), registraDataHora_(registraDataHora),
      operacoes_(std::move(operacoes)), ordem_(std::move(ordem)) {
    auto e = std::make_shared<Elementos>();
    const std::string& ns = qk::cargo::NamespacesCarregados().servico;
    for (const Operacao& op : operacoes_) {
        // req stays valid through the second emplace_back, since a deque doesn't move its elements
        // when it grows at the end.
        RecordType& req = e->tipos.emplace_back(RecordType{ns, op.nome, {}});
        for (const P& p : op.parametros) req.members.push_back(Membro(p));
        // For an operation "X" this is "XResponse" with the single member "XResult".
        RecordType& resp = e->tipos.emplace_back(
            RecordType{ns, op.nome + "Response", {{op.nome + "Result", Kind::Record, kOptional | kNillable, op.retorno}}});
        // Operation names have to be unique: a repeat would replace this entry, while
        // OperacaoPorNome returns the first match.
        e->porOperacao[op.nome] = {&req, &resp};
    }
    elementos_ = std::move(e);
}

const Operacao* Porta::OperacaoPorNome(std::string_view nome) const {
    for (const Operacao& op : operacoes_)
        if (op.nome == nome) return &op;
    return nullptr;
}

RegistroParametro Porta::RegistroDe(const Parametro& p) const {
    const auto& ns = qk::cargo::NamespacesCarregados();
    // Numbers give an empty result, as do dates when registraDataHora_ is off; RegistraPorta
    // registers a parameter only if registrado is set.
    switch (p.tipo) {
    case P::Inteiro:
    case P::Numero: return {};
    case P::DataHora:
        if (!registraDataHora_) return {};
        return {true, "", "", kNillable};
    case P::Texto: return {true, "", "", kNillable};
    case P::Registro: return {true, p.registro->ns, "", kNillable};
    case P::Registros: return {true, p.registro->ns, p.registro->name, kNillable};
    case P::Textos: return {true, ns.arrays, "string", kNillable};
    case P::Enumeracao: return {true, p.enumeracao->ns, "", 0};
    case P::Fluxo: return {true, ns.mensagem, "", 0};
    }
    return {};
}

const RecordType* Porta::Requisicao(std::string_view operacao) const {
    auto it = elementos_->porOperacao.find(operacao);
    return it == elementos_->porOperacao.end() ? nullptr : it->second.first;
}

const RecordType* Porta::Resposta(std::string_view operacao) const {
    auto it = elementos_->porOperacao.find(operacao);
    return it == elementos_->porOperacao.end() ? nullptr : it->second.second;
}

Alcance Porta::Tipos() const {
    Alcance a;
    Coletor c(a);
    const auto& ns = qk::cargo::NamespacesCarregados();
    for (const Operacao& op : operacoes_) {
        for (const P& p : op.parametros) {
            switch (p.tipo) {
            case P::Registro: c.Registro(*p.registro); break;
            case P::Registros:
                c.Array(p.registro->ns, "ArrayOf" + p.registro->name);
                c.Registro(*p.registro);
                break;
            case P::Textos: c.Array(ns.arrays, "ArrayOfstring"); break;
            case P::Enumeracao: c.Enumeracao(*p.enumeracao); break;
            // A stream isn't an array, but its StreamBody type travels in the same list and so is
            // registered through RegisterXSInfoArray.
            case P::Fluxo: c.Array(ns.mensagem, "StreamBody"); break;
            default: break;
            }
        }
        // retorno has to be non-null for every operation; its graph is walked after the
        // parameters' types.
        c.Registro(*op.retorno);
    }
    return a;
}

void RegistraPorta(const Porta& porta, qk::soap::ModuleRegistration& r) {
    const std::string& servico = qk::cargo::NamespacesCarregados().servico;
    const std::string& nome = porta.Nome();
    r.RegisterInterface(nome, servico, "utf-8", "", "");
    // No slash is put between servico and nome, so it has to come from the end of servico.
    r.RegisterDefaultSOAPAction(nome, servico + nome + "/%operationName%");
    r.RegisterInvokeOptions(nome, int(qk::soap::InvokeOption::Document));
    const std::string ruz = qk::cargo::DataContract("RUZ.WebService");
    for (const Operacao& op : porta.Operacoes()) {
        r.RegisterMethodInfo(nome, op.nome, "", op.nome + "Result", kOptional | kNillable);
        for (const P& p : op.parametros)
            if (RegistroParametro reg = porta.RegistroDe(p); reg.registrado)
                r.RegisterParamInfo(nome, op.nome, p.nome, "", reg.ns, reg.nomeItem, reg.opcoes);
        r.RegisterParamInfo(nome, op.nome, op.nome + "Result", "", ruz, "", kNillable);
    }
    Alcance a = porta.Tipos();
    // These sets serve both the explicit order and the collected types below, so a type named in
    // both is registered once, at its first place.
    std::set<const RecordType*> registros;
    std::set<Alcance::Array> arrays;
    std::set<const qk::soap::EnumType*> enumeracoes;
    auto registro = [&](const RecordType* t) {
        if (!registros.insert(t).second) return;
        r.RegisterXSClass(t, t->ns, t->name);
        for (const Member& m : t->members)
            if (EhArray(m.kind)) r.RegisterExternalPropName(t, m.name, m.itemName);
        // The same namespace and name are registered twice: for the type itself and for its
        // element form, which comes from cargo for shared types and from the local store for the
        // others.
        const RecordType& elemento = Compartilhado(*t) ? qk::cargo::Elemento(*t) : ElementoDeTipoProprio(*t);
        r.RegisterXSClass(&elemento, t->ns, t->name);
    };
    auto array = [&](const Alcance::Array& arr) {
        if (arrays.insert(arr).second) r.RegisterXSInfoArray(arr.ns, arr.nome);
    };
    auto enumeracao = [&](const qk::soap::EnumType* e) {
        if (enumeracoes.insert(e).second) r.RegisterXSInfo(e, e->ns, e->name);
    };
    // An entry may fill any of the three fields; null ones are skipped. This pass runs first so
    // that it decides the order.
    for (const TipoProprio& t : porta.Ordem()) {
        if (t.registro) registro(t.registro);
        if (t.enumeracao) enumeracao(t.enumeracao);
        if (t.array) array({qk::cargo::DataContract(t.clrArray), t.array});
    }
    for (const RecordType* t : a.registros) registro(t);
    for (const Alcance::Array& arr : a.arrays) array(arr);
    for (const qk::soap::EnumType* e : a.enumeracoes) enumeracao(e);
}

// Looks up without creating: nullptr until RegistraPorta has registered the type, and for shared
// types, whose forms cargo supplies.
const RecordType* ElementoProprio(const RecordType& tipo) {
    ElementosProprios& e = Proprios();
    std::lock_guard lock(e.mutex);
    auto it = e.de.find(&tipo);
    return it == e.de.end() ? nullptr : it->second;
}

} // namespace qk::transporte
