// Inspection hook of Quirmak_2_test: what the library's load registered of
// the cargo contract.
#include <sstream>
#include <string>

#include "libs/exportacao.h"
#include "platform/soap/registry.h"
#include "services/cargo/icargas.h"

// NAME=value lines: CLASSES (distinct names), REGISTROS_CLASSES, ARRAYS,
// ENUMERACOES, NOMES_ITENS, OPERACOES (0 when ICargas is not registered).
QK_EXPORT const char* QuirmakTest_ContratoCargas() {
    static std::string texto;
    auto t = qk::soap::TypeRegistry::Global().Count();
    const qk::soap::PortType* port = qk::soap::InvokableRegistry::Global().Find(qk::services::cargo::kICargas);
    std::ostringstream o;
    o << "CLASSES=" << t.classes << "\nREGISTROS_CLASSES=" << t.classRegistrations << "\nARRAYS=" << t.arrays
      << "\nENUMERACOES=" << t.enumerations << "\nNOMES_ITENS=" << t.externalNames
      << "\nOPERACOES=" << (port ? port->methods.size() : 0) << "\n";
    texto = o.str();
    return texto.c_str();
}
