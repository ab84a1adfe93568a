#pragma once
// Writing one request line to TALVO_MAT.SOLICITACAO_COMPRA at Grava: the
// stored request of the line's year and number is deleted, the line is
// inserted and, with warehouse hand-over on, its warehouse is written again.
// The three statements are one transaction (a savepoint inside the host's,
// when one is open): a failure leaves the stored request as it was.
#include <optional>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"

namespace qk::purchase_request {

struct SolicitacaoGravada {
    double ano = 0, numero = 0;
    double empenho = 0;                 // 0 or less: no account (null)
    double objetoCustoOrcamento = 0;    // 0 or less: no cost object
    double material = 0;
    std::string aprovado;
    qk::TDateTime data{};
    double quantidade = 0;
    Variant previsaoEntrega;            // the date shown in the delivery edit; null when empty
    std::string observacao;
    double funcionario = 0;
    std::string unidade;
    double empresa = 0;
    std::string usoInterno;
    std::string marca;
    int tipo = 1;                       // 1 "Estoque", 2 "Aplicação Direta"
    int forma = 1;
    bool prioridade = false;
    double almoxarifado = 0;
    Variant ordemServico;               // "Aplicação Direta" only
};

inline constexpr const char* kOrdemServicoEncerrada = "Ordem de Serviço Inexistente ou Encerrada!";
// The description of an open service order (neither closing date set), or
// nothing when the order does not exist or is closed.
std::optional<std::string> DescricaoOrdemServico(const Variant& ordem);

// `atualizaAlmoxarifado`: Utiliza_Baixa_Solicit_Compra was 1 at showing.
// A direct application naming a service order that is not open is refused
// (qk::Exception with kOrdemServicoEncerrada) before anything is written.
void GravaSolicitacao(const SolicitacaoGravada& s, bool atualizaAlmoxarifado);
// The Remove command's delete of a stored request.
void ExcluiSolicitacao(double ano, double numero);

} // namespace qk::purchase_request
