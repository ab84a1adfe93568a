#pragma once
// A line of the request screen's list and the material row it was taken from.
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"

namespace qk::purchase_request {

struct LinhaSolicitacao {
    double ano = 0, numero = 0;
    double empresa = 0;
    double material = 0;
    std::string nome;                 // cut to 44 characters
    std::string unidade;
    double funcionario = 0;
    double quantidade = 0;
    double almoxarifado = 0;
    int tipo = 1, forma = 1, prioridade = 0;
    std::string aprovado, marca, observacao, usoInterno;
    Variant empenho, objetoCusto, ordemServico, previsaoEntrega;
    qk::TDateTime data = 0;
    double estoqueAtual = 0, mediaConsumo = 0, sugestaoCompra = 0;
};

// The main form's current material row, as the detail form reads it.
struct MaterialDaLista {
    double codigo = 0;
    double familia = 0, grupo = 0;
    std::string nomeFamilia, nomeGrupo;
    int aplicacaoDireta = 0;
};

} // namespace qk::purchase_request
