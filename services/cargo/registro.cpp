#include "services/cargo/registro.h"

#include <deque>
#include <map>
#include <mutex>

#include "platform/soap/registry.h"
#include "services/cargo/catalogo.h"
#include "services/cargo/icargas.h"
#include "services/cargo/namespaces.h"
#include "services/cargo/retornos.h"

namespace qk::cargo {
namespace {

using qk::soap::InvokableRegistry;
using qk::soap::Kind;
using qk::soap::RecordType;
using qk::soap::TypeRegistry;

bool IsArray(Kind k) {
    return k == Kind::RecordArray || k == Kind::StringArray || k == Kind::IntArray || k == Kind::EnumArray ||
           k == Kind::AnyTypeArray;
}

struct Elementos {
    std::mutex mutex;
    std::deque<RecordType> tipos;
    std::map<const RecordType*, const RecordType*> de;
};

Elementos& ElementRecords() {
    static Elementos e;
    return e;
}

// The record type, the item names of its array members, then its element
// record: a type of its own with the record type's name, namespace and
// members, standing for the global element of that name.
void RegistraClasse(TypeRegistry& types, const RecordType& tipo) {
    types.RegisterXSClass(&tipo, tipo.ns, tipo.name);
    for (const qk::soap::Member& m : tipo.members)
        if (IsArray(m.kind)) types.RegisterExternalPropName(&tipo, m.name, m.itemName);
    types.RegisterXSClass(&Elemento(tipo), tipo.ns, tipo.name);
}

void RegistraPortType() {
    InvokableRegistry& ports = InvokableRegistry::Global();
    const std::string& servico = NamespacesCarregados().servico;
    ports.RegisterInterface(kICargas, servico, "utf-8", "", "");
    ports.RegisterInterfaceId(kICargas, kICargasId);
    ports.RegisterDefaultSOAPAction(kICargas, servico + kICargas + "/%operationName%");
    ports.RegisterInvokeOptions(kICargas, int(qk::soap::InvokeOption::Document));
    const int resultado = qk::soap::kOptional | qk::soap::kNillable;
    for (const OperacaoCargas& op : OperacoesCargas()) {
        ports.RegisterMethodInfo(kICargas, op.nome, "", op.nome + "Result", resultado);
        for (const ParametroOperacao& p : op.parametros)
            if (p.Registrado())
                ports.RegisterParamInfo(kICargas, op.nome, p.nome, "", p.Namespace(), p.NomeItem(), p.Opcoes());
        ports.RegisterParamInfo(kICargas, op.nome, op.nome + "Result", "", op.retorno->ns, "", qk::soap::kNillable);
    }
}

void RegistraTipos() {
    TypeRegistry& types = TypeRegistry::Global();
    for (const EntradaTipo& t : Tipos())
        if (t.contratos & kCargas) RegistraClasse(types, *t.tipo);
    for (const RecordType* r : Retornos()) RegistraClasse(types, *r);
    for (const EntradaArray& a : Arrays()) types.RegisterXSInfoArray(a.Namespace(), a.nome);
    for (const EntradaEnumeracao& e : Enumeracoes())
        if (e.contratos & kCargas) types.RegisterXSInfo(e.tipo, e.tipo->ns, e.tipo->name);
}

} // namespace

void RegistraCargas() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegistraPortType();
        RegistraTipos();
    });
}

const RecordType& Elemento(const RecordType& tipo) {
    Elementos& e = ElementRecords();
    std::lock_guard lock(e.mutex);
    auto it = e.de.find(&tipo);
    if (it != e.de.end()) return *it->second;
    const RecordType* elemento = &e.tipos.emplace_back(RecordType{tipo.ns, tipo.name, tipo.members});
    e.de[&tipo] = elemento;
    return *elemento;
}

const RecordType* ElementoDe(const RecordType& tipo) {
    Elementos& e = ElementRecords();
    std::lock_guard lock(e.mutex);
    auto it = e.de.find(&tipo);
    return it == e.de.end() ? nullptr : it->second;
}

} // namespace qk::cargo
