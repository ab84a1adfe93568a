#pragma once
// The budget account and cost object rules of a request line ("Verba
// Orçamentária"): which accounts a material's group allows, which cost
// objects an account allows, the automatic account of a new line, the exit
// checks of the two edits and the checks at Grava. They run on "Data_Base"
// and never show anything: the detail form copies the line in, shows the
// messages in order, copies the line and the box state back, and ends the
// action silently when a result says so.
//
//   Resultado r = SaiEmpenho(linha, verba, material);
//   for (const Mensagem& m : r.mensagens) Mostra(m);
//   CopiaDeVolta(linha, verba);
//   if (r.interrompe) { FocoDeVolta(); qk::Abort(); }
#include <optional>
#include <string>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/query.h"

namespace qk::purchase_request {

enum class Caixa { Erro, Advertencia, Informacao };

struct Mensagem {
    std::string texto;
    Caixa caixa = Caixa::Erro;
    bool operator==(const Mensagem&) const = default;
};

struct Resultado {
    std::vector<Mensagem> mensagens;
    bool interrompe = false;   // the focus goes back and the action ends
};

enum class TipoSolicitacao { Estoque = 1, AplicacaoDireta = 2 };

// The request line's values that the rules read and write.
struct LinhaVerba {
    double empresa = 0;             // CODIGO_EMPRESA
    double material = 0;            // CODIGO_MATERIAL
    std::string nome;               // NOME
    TipoSolicitacao tipo = TipoSolicitacao::Estoque;
    double almoxarifado = 0;        // CODIGO_ALMOXARIFADO
    Variant empenho;                // CODIGO_EMPENHO
    Variant objetoCusto;            // CODIGO_OBJETO_CUSTO_ORCAMENTO
};

// The main form's current material row.
struct MaterialAtual {
    double familia = 0, grupo = 0;  // CODIGO_FAMILIA, CODIGO_GRUPO
    std::string nomeGrupo;          // GRUPO
};

// The box's state on the detail form.
struct Verba {
    int planoContasUnificado = 0;   // read at each showing
    bool verificaEmpenho = false;   // the account's existence check runs on leaving its edit
    bool objetoCustoLiberado = true;  // cost-object edit writable and its lookup enabled
    std::string descricaoObjeto;    // label beside the cost object
    std::string descricaoEmpenho;   // label beside the account
};

// The budget account with its accounting account in the company's scope
// (the account's company or a head company of it).
struct ContaContabil {
    bool existe = false;
    int possuiCentroCusto = 0;
    int possuiObjetoCusto = 0;      // number of cost objects of the apportionment table
    Variant objetoCusto;            // the only one, when there is exactly one
    Variant codigoContaContabil;
    Variant conta;
    std::string descricao;          // of that cost object
};
ContaContabil LeContaContabil(const Variant& empenho, double empresa);

// The account label: "Conta Contábil" with the unified chart, else "Empenho".
std::string RotuloEmpenho(int planoContasUnificado);
// The budget box is hidden only for a stock request with the unified chart.
bool CaixaVerbaVisivel(int planoContasUnificado, TipoSolicitacao tipo);
// The connected user's employee row lets him change the account.
bool PodeAlterarEmpenho();

// The account's cost-object rule: one cost object fills and locks it; an
// account with cost centres frees the edit; otherwise it is cleared and locked.
void VerificaContaContabil(LinhaVerba& linha, Verba& verba);

// Leaving the cost-object edit (also after its lookup).
Resultado SaiObjetoCusto(LinhaVerba& linha, Verba& verba);
// Leaving the account edit (also after its lookup).
Resultado SaiEmpenho(LinhaVerba& linha, Verba& verba, const MaterialAtual& material);
// The automatic account when the detail form is shown.
Resultado PreSelecionaEmpenho(LinhaVerba& linha, Verba& verba, const MaterialAtual& material);
// The account and cost-object steps of Grava, before anything is written:
// the account's exit check (its existence always checked), the unified-chart
// checks while the box is visible, and for a stock request the stock account
// and the warehouse's cost object.
Resultado VerificaGravacao(LinhaVerba& linha, Verba& verba, const MaterialAtual& material, bool caixaVisivel);

// The accounts a line may take: the group's configured accounts valid for
// the company (mensagem "1"), or, when the group has none, every active
// financial account valid for it (mensagem "0"). Its last line filters by
// :CODIGO_EMPENHO; the preselection and the lookup empty it.
std::vector<std::string> SqlContasDoGrupo(bool palavra = false);

// The two lookups of the box, for the search dialog with word search
// (:WordSearch; column 2 is the code). Every value is a parameter, bound by
// PreparaPesquisa*: the cost objects of the connected user (only those of the
// account's apportionment when the unified chart's account has several), and
// the accounts (with the unified chart, the group's accounts for the line's
// company, the open list limited by the word; else the active financial ones).
void PreparaPesquisaObjetoCusto(qk::db::TQuery& query, const LinhaVerba& linha, const Verba& verba);
void PreparaPesquisaEmpenho(qk::db::TQuery& query, const LinhaVerba& linha, const Verba& verba,
                            const MaterialAtual& material);

} // namespace qk::purchase_request
