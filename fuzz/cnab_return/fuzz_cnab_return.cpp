// Return files of the banks with files (104 CNAB 240 and 400, 341 CNAB 400):
// the first byte picks the rule, the rest are the lines. A file the rule
// refuses raises qk::Exception; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_cobranca.h"
#include "platform/core/errors.h"

namespace qk::bank_slip::banks {
void RegistrarBancos();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registrados = (qk::bank_slip::RegistrarBancos(), true);
    (void)registrados;
    if (size < 1) return 0;
    static const char* regras[] = {"TBolBanco104", "TBolBanco341"};
    auto regra = qk::bank_slip::CreateBankRule(regras[data[0] % 2]);
    if (!regra) return 0;
    // Lines as views into the input, as the batch hands them over.
    const std::string_view texto(reinterpret_cast<const char*>(data) + 1, size - 1);
    qk::bank_slip::LinhasRetorno linhas;
    size_t inicio = 0;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '\n') continue;
        std::string_view linha = texto.substr(inicio, i - inicio);
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        linhas.push_back(linha);
        inicio = i + 1;
    }
    if (inicio < texto.size()) linhas.push_back(texto.substr(inicio));
    qk::bank_slip::TBolCobranca lote;
    try {
        regra->LerRetorno(lote, linhas);
    } catch (const qk::Exception&) {
    }
    return 0;
}
