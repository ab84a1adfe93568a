// Inspection hook of Quirmak_2_test: what the library's load registered of
// the cargo contract.
#include <sstream>
#include <string>

#include "libs/exportacao.h"
#include "platform/soap/registry.h"
#include "services/cargo/catalogo.h"
#include "services/cargo/icargas.h"
#include "services/cargo/retornos.h"

// NAME=value lines: CLASSES (distinct names), REGISTROS_CLASSES (of the cargo
// contract's record types and wrappers), ARRAYS,
// ENUMERACOES, OPERACOES (0 when ICargas is not registered).
QK_EXPORT const char* QuirmakTest_ContratoCargas() {
    static std::string texto;
    auto& types = qk::soap::TypeRegistry::Global();
    auto t = types.Count();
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
