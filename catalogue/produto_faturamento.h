#pragma once
// The billing product of a material (tab "Faturamento" of the material detail
// form): the product query with its update statements, the defaults of a new
// product, the line and ICMS group lookups, the checks and propagation around
// the product's post, "Gerar Produto" / "Atualizar Produto", and the billing
// switch.
//
// Writing the product, the propagation to the material's products in other
// units and the server block that initialises the product's parameters run in
// one transaction: a failure leaves none of them. Unticking billing asks
// first; the product's delete then waits in the product query and is applied
// by AplicaNaGravacao inside the material save's transaction. An update
// writes the material's fiscal columns to the product too (as the name-change
// sync of the material rules does).
//
//   TProdutoFaturamento fat;   fat.Abre(material);
//   if (ticked && !fat.TemProduto()) fat.NovoProduto();
//   fat.GravaProduto(linhaTexto, grupoIcmsTexto);          // the button
//   if (!ticked && fat.TemProduto()) fat.DesmarcaFaturamento();   // then the material's save:
//   onCommit = [&] { fat.AplicaNaGravacao(); };          // then fat.GravacaoTerminada(committed)
#include <string>

#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace qk::catalogue {

inline constexpr const char* kMsgLinhaGrupoIcms = "Preencha a \"Linha\" e o \"Grupo de ICMS\" ";
inline constexpr const char* kMsgClassificacaoFiscalProduto =
    "É obrigatório informar o campo \"Classificação Fiscal\" na aba \"Geral\"!";
inline constexpr const char* kMsgLinhaIncorreta = "Linha incorreta ou não cadastrada, verifique!";
inline constexpr const char* kMsgGrupoIcmsIncorreto = "Grupo ICMS incorreto ou não cadastrado, verifique!";
inline constexpr const char* kMsgProdutoGerado = "Produto gerado! ";
inline constexpr const char* kMsgProdutoAtualizado = "Produto atualizado! ";
inline constexpr const char* kMsgExcluirProdutoFaturamento =
    "Deseja excluir o produto de faturamento deste material? O produto será excluído ao gravar o material.";
inline constexpr const char* kGerarProduto = "Gerar Produto";
inline constexpr const char* kAtualizarProduto = "Atualizar Produto";

// The product's statements.
extern const char* const kSqlProduto;
extern const char* const kSqlInsereProduto;
extern const char* const kSqlAlteraProduto;
extern const char* const kSqlExcluiProduto;

class TProdutoFaturamento {
public:
    TProdutoFaturamento();
    ~TProdutoFaturamento();

    // Opens the products of the material (the current row of `material`,
    // which stays the material the product takes its values from).
    void Abre(qk::db::TDataSet& material);
    // The material has a product (written or pending).
    bool TemProduto();
    // The material has a product in the database.
    bool ProdutoGravado();
    // The button's caption: "Atualizar Produto" with a product in the database, else "Gerar Produto".
    std::string CaptionBotao();

    // Billing ticked on a material without a product: a pending product with
    // the defaults, the family's line, the lowest tax situation and ICMS group.
    void NovoProduto();
    // Line and ICMS group exits (texts as typed; a warning and the silent abort
    // when not registered).
    void LinhaExit(const std::string& texto);
    void GrupoIcmsExit(const std::string& texto);
    // "Gerar Produto" / "Atualizar Produto".
    void GravaProduto(const std::string& linhaTexto, const std::string& grupoIcmsTexto);
    // Billing unticked on a material with a product: asks; on Yes the
    // product's delete waits for the material's save (true); on No nothing
    // changes and billing stays on (false).
    bool DesmarcaFaturamento();
    // In the material save's transaction: applies the pending product delete.
    void AplicaNaGravacao();
    // After the material's save: a committed save forgets the applied delete;
    // after a rollback it stays pending for the next save.
    void GravacaoTerminada(bool confirmada);

    qk::db::TQuery Q_Produto;
    qk::db::TUpdateSQL Upd_Produto;
    qk::db::TDataSource DS_Produto;

private:
    void ProdutoBeforePost(qk::db::TDataSet& p);
    void ProdutoAfterPost(qk::db::TDataSet& p);
    void ExecutaBlocoServidor();
    qk::db::TDataSet* material_ = nullptr;
};

} // namespace qk::catalogue
