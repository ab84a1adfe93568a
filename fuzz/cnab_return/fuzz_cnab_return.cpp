// Return files of the banks with files (104 CNAB 240 and 400, 341 CNAB 400):
// the first byte picks the rule, the rest are the lines. A file the rule
// refuses raises qk::Exception; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_cobranca.h"
#include "platform/core/errors.h"

namespace qk::bol {
void RegistrarBancos();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registrados = (qk::bol::RegistrarBancos(), true);
    (void)registrados;
    if (size < 1) return 0;
    static const char* regras[] = {"TBolBanco104", "TBolBanco341"};
    auto regra = qk::bol::CreateBankRule(regras[data[0] % 2]);
    if (!regra) return 0;
    std::vector<std::string> linhas;
    std::string linha;
    for (size_t i = 1; i < size; ++i) {
        const char c = char(data[i]);
        if (c == '\n') {
            if (!linha.empty() && linha.back() == '\r') linha.pop_back();
            linhas.push_back(linha);
            linha.clear();
        } else {
            linha += c;
        }
    }
    if (!linha.empty()) linhas.push_back(linha);
    qk::bol::TBolCobranca lote;
    try {
        regra->LerRetorno(lote, linhas);
    } catch (const qk::Exception&) {
    }
    return 0;
}
