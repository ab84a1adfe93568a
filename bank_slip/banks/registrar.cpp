// Registration of every bank rule of the engine.
#include "bank_slip/banks/grupos.h"
#include "bank_slip/core/bank_rule.h"

namespace qk::bol {

// Every bank rule, group by group, in the order in which the groups' first banks
// come in the bank list (707, 237, 341, 347, 745, 104, 246). Registering twice is
// harmless: a name already registered keeps its first rule.
void RegistrarBancos() {
    RegistrarBancos001_004_033_275_356_707();
    RegistrarBancos237_399();
    RegistrarBancos341_653();
    RegistrarBancos347_409_422_453_479();
    RegistrarBancos745_748_756_021();
    RegistrarBanco104();
    RegistrarBancos246_212_643_224_604_594_329_457_094_274();
}

} // namespace qk::bol
