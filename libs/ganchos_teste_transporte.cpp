// Inspection hook of Quirmak_2_test: what the library's load registered of
// the NF-e, CT-e and MDF-e port types, module by module.
#include <sstream>
#include <string>

#include "libs/exportacao.h"
#include "services/transport/registro.h"

// One line per module: MODULE=operations,parameters,classes,arrays-and-enumerations,item-names
// from the module's registration log; REGISTRADO=0 where the module did not run.
QK_EXPORT const char* QuirmakTest_ContratosTransporte() {
    static std::string texto;
    std::ostringstream o;
    for (qk::soap::ModuleRegistration* m : {&qk::services::transport::ModuloNFe(), &qk::services::transport::ModuloCTe(),
                                            &qk::services::transport::ModuloMDFe()}) {
        if (!m->Registered()) {
            o << m->Module() << "=REGISTRADO=0\n";
            continue;
        }
        o << m->Module() << "=" << m->Count("RegisterMethodInfo") << "," << m->Count("RegisterParamInfo") << ","
          << m->Count("RegisterXSClass") << "," << m->Count("RegisterXSInfo") << ","
          << m->Count("RegisterExternalPropName") << "\n";
    }
    texto = o.str();
    return texto.c_str();
}
