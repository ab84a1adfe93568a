// Registration of every bank rule of the engine.
#include "bank_slip/banks/grupos.h"
#include "bank_slip/core/bank_rule.h"

#include <string>
#include <vector>

namespace qk::bank_slip {

// The engine's hook (bank_rule.h): every bank rule, group by group; the registry then lists them in the order of
// the banks' modules. Registering twice is harmless: a name already registered
// keeps its first rule.
void RegistrarBancos() {
    banks::RegistrarRegrasDigitoSimples();
    banks::RegistrarBancos237_399();
    banks::RegistrarBancos341_653();
    banks::RegistrarRegrasSegundoDigito();
    banks::RegistrarRegrasDigitoProprio();
    banks::RegistrarBanco104();
    banks::RegistrarRegrasFamiliasModulo10Modulo11P();
    std::vector<std::string> ordem;
    for (const char* codigo : {"707", "237", "001", "004", "275", "356", "033", "341", "453", "422",
                               "399", "479", "409", "347", "653", "745", "748", "756", "104", "246",
                               "212", "643", "224", "021", "604", "329", "457", "094", "274", "594"})
        ordem.push_back(std::string("TBolBanco") + codigo);
    OrdenarRegistro(ordem);
}

} // namespace qk::bank_slip
