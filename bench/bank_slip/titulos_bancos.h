#pragma once
// One slip title per bank rule of the engine (the thirty banks), with the account
// fields each rule reads for its free field; the same inputs as the rules' tests.
#include <string>
#include <vector>

#include "bank_slip/core/bol_model.h"

namespace qk::bank_slip::banks::amostra {

struct ContaDoTitulo {
    const char* banco;
    const char* nosso = "";
    const char* carteira = "";
    const char* agencia = "";
    const char* digitoAgencia = "";
    const char* posto = "";
    const char* conta = "";
    const char* digitoConta = "";
    const char* cedente = "";          // CodigoCedente
    const char* digitoCedente = "";
    const char* convenio = "";         // CodigoConvenio
    const char* empresa = "";          // CodigoEmpresaBanco
    const char* tipoContrato = "";
    const char* numeroContrato = "";
    const char* digitoContrato = "";
    const char* parcela = "";
};

// The thirty banks, in the registry's order.
const std::vector<ContaDoTitulo>& ContasDosBancos();

// A title of that bank: the account above, a beneficiary and a payer with names and
// addresses (accented, as users type them), due 2027-01-15, the given amount.
TBolTitulo TituloDoBanco(const ContaDoTitulo& c, long long centavos);

} // namespace qk::bank_slip::banks::amostra
