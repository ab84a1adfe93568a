// Inspection hook of Quirmak_2_test: what the library's load registered of
// the provider server, freight-payment and text-only service contracts.
#include <sstream>
#include <string>

#include "libs/exportacao.h"
#include "services/freight_payment/registro.h"
#include "services/other/registro.h"
#include "services/provider_server/registro.h"

// MODULE=n lines: the number of registry calls each module made, in load order.
QK_EXPORT const char* QuirmakTest_ContratosServicos() {
    static std::string texto;
    std::ostringstream o;
    for (qk::soap::ModuleRegistration* m :
         {&qk::services::provider_server::RegistroMDE(), &qk::services::provider_server::RegistroCEP(), &qk::services::freight_payment::RegistroPamCard(),
          &qk::services::other::RegistroRoteirizacao(), &qk::services::other::RegistroAverbacao(),
          &qk::services::other::RegistroRastreabilidade(), &qk::services::other::RegistroConsultaNFe()})
        o << m->Module() << "=" << m->Log().size() << "\n";
    texto = o.str();
    return texto.c_str();
}
