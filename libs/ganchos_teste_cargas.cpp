// Inspection hook of Quirmak_2_test: what the library's load registered of
// the cargo contract.
#include <set>
#include <sstream>
#include <string>

#include "libs/exportacao.h"
#include "platform/soap/registry.h"
#include "services/cargo/catalogo.h"
#include "services/cargo/icargas.h"
#include "services/cargo/retornos.h"

// NAME=value lines: CLASSES (distinct names), REGISTROS_CLASSES (of the cargo
// contract's record types and wrappers), ARRAYS,
// ENUMERACOES, OPERACOES (0 when ICargas is not registered). The totals count
// the cargo contract's namespaces only: the library registers other contracts too.
QK_EXPORT const char* QuirmakTest_ContratoCargas() {
    static std::string texto;
    auto& types = qk::soap::TypeRegistry::Global();
    std::set<std::string> namespaces;
    for (const qk::cargo::EntradaTipo& e : qk::cargo::Tipos()) namespaces.insert(e.tipo->ns);
    for (const qk::soap::RecordType* r : qk::cargo::Retornos()) namespaces.insert(r->ns);
    for (const qk::cargo::EntradaArray& a : qk::cargo::Arrays()) namespaces.insert(a.Namespace());
    for (const qk::cargo::EntradaEnumeracao& e : qk::cargo::Enumeracoes()) namespaces.insert(e.tipo->ns);
    qk::soap::TypeRegistry::Totals t;
    for (const std::string& ns : namespaces) {
        auto n = types.CountIn(ns);
        t.classes += n.classes;
        t.arrays += n.arrays;
        t.enumerations += n.enumerations;
    }
    int registros = 0;
    for (const qk::cargo::EntradaTipo& e : qk::cargo::Tipos()) registros += types.ClassRegistrations(e.tipo->ns, e.tipo->name);
    for (const qk::soap::RecordType* r : qk::cargo::Retornos()) registros += types.ClassRegistrations(r->ns, r->name);
    const qk::soap::PortType* port = qk::soap::InvokableRegistry::Global().Find(qk::cargo::kICargas);
    std::ostringstream o;
    o << "CLASSES=" << t.classes << "\nREGISTROS_CLASSES=" << registros << "\nARRAYS=" << t.arrays
      << "\nENUMERACOES=" << t.enumerations
      << "\nOPERACOES=" << (port ? port->methods.size() : 0) << "\n";
    texto = o.str();
    return texto.c_str();
}
