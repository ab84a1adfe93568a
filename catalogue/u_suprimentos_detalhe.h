#pragma once
// The material detail form: edits the supplies list's current row of
// Q_Material in place, through the detail form base, with everything that
// hangs off a material in its tabs (units, stock, purchase, observations,
// billing, fiscal data and the two histories). The header and the tabs are
// a table of items (u_suprimentos_detalhe_tela.cpp); each control bound to a
// field is named after it and found with Campo("CODIGO_NCM").
//
// A save runs the list's record rules as the row is posted and then this
// form's commit hook, inside the save's transaction: the suppliers of the
// family and group, the default unit conversion demand, the billing
// product's pending delete and the webhook post; anything failing rolls it
// all back. The form owns the dialogs of its grids and its billing product
// (u_suprimentos_detalhe_comandos.cpp).
//
//   F_SuprimentosDetalhe->Tipo_Operacao = "I";
//   F_SuprimentosDetalhe->NovoRegistro(Q_Material);   // modal
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/campos_detalhe.h"
#include "catalogue/produto_faturamento.h"
#include "catalogue/regras_material.h"
#include "catalogue/u_suprimentos_detalhe_enderecamento.h"
#include "catalogue/u_suprimentos_detalhe_fornecimento.h"
#include "catalogue/u_suprimentos_detalhe_observacao.h"
#include "catalogue/u_suprimentos_detalhe_unidades.h"
#include "framework/detail_grid2.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/db_controls.h"

namespace qk::ui {
class TDBGrid;
class TcxDBDateEdit;
}

namespace qk::catalogue {

enum class ComandoGrade { Adiciona, Modifica, Exclui };

class TF_SuprimentosDetalhe : public qk::framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_SuprimentosDetalhe(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_SuprimentosDetalhe() override;

    // "I" insert, "U" update, "N" none; "S" / "N": publish to the webhook.
    std::string Tipo_Operacao = "N";
    std::string EnviaWebHooks = "N";
    // 1 while a save that must not demand the default unit conversion runs.
    int Tag = 0;
    // The material code the record had when the form was shown.
    double CodigoInicial = 0;

    // Bound to the main table at every show: the header and the tabs edit its current row.
    qk::db::TDataSource DS_Material;

    // Child queries (material code as parameter), shown by the tabs' grids; DS_Produto shows the billing product.
    qk::db::TQuery Q_Conversao_Unidade, Q_Unidade_Equivalente, Q_Fornecimento, Q_Enderecamento, Q_Estoque,
        Q_Informativo, Q_Observacao_Material, Q_Bloqueio, Q_Historico;
    qk::db::TDataSource DS_Conversao_Unidade, DS_Unidade_Equivalente, DS_Fornecimento, DS_Enderecamento, DS_Estoque,
        DS_Informativo, DS_Observacao_Material, DS_Produto, DS_Bloqueio, DS_Historico;

    // What the grids' dialogs edit and the billing product: the form's own.
    TUnidadesEquivalentes Equivalentes;
    TConversoesUnidade Conversoes;
    TFornecimentos Fornecimentos;
    TEnderecamentos Enderecamentos;
    TObservacoes Observacoes;
    TProdutoFaturamento Faturamento;

    // The controls of a field by the field's name ("CODIGO_NCM"; "DS_Produto.CODIGO_LINHA").
    const ControlesCampo& Campo(const std::string& nome) const { return tela_.Campo(nome); }
    QWidget* Secao(const std::string& nome) const { return tela_.Secao(nome); }
    qk::ui::TDBGrid* Grade(const std::string& nome) const { return tela_.Grade(nome); }
    QToolButton* Botao(const std::string& nome) const { return tela_.Botao(nome); }
    QTabWidget* Abas() const { return tela_.Abas(); }
    // The field's control as the kind it is made of.
    template <class T>
    T* Controle(const std::string& nome) const {
        return tela_.Controle<T>(nome);
    }

    void FormCreate() override;
    void FormShow() override;
    void FormClose(qk::ui::TCloseAction& Action) override;
    // The base's save; the code and the type are locked once it committed.
    void Grava() override;
    void CommitMaterial(bool exclusao);
    // Puts the row into edit state, saves it with `tag` and leaves it in edit state.
    void GravaImplicita(int tag);

    void TipoMaterialLayout();
    // A tab made current: the stock tab reads its grids, the purchase tab saves first, the history reads.
    void TrocaDeAba();
    void RegraAnp(bool foco);
    void RegraPapelImune();
    void CodigoBarraExit();
    void b_executaClick();
    // Makes a refused save's tab active and focuses the field's edit.
    void MostraAbaCampo(Aba aba, const std::string& campo);

    // Exits of the code fields.
    void CodigoMaterialExit();
    void FamiliaExit();
    void GrupoExit();
    void IdentificacaoExit();
    void MarcaExit();
    void UnidadeExit();
    void AlmoxarifadoExit();
    void GrupoIcmsExit();
    void TipoDevolucaoExit();
    void ClassificacaoFiscalExit();
    void TipoEfdExit();
    void GeneroExit();
    void ClassificacaoItemExit();

    // The grids' commands, each on its dialog (u_suprimentos_detalhe_comandos.cpp).
    void UnidadeEquivalente(ComandoGrade c);
    void ConversaoUnidade(ComandoGrade c);
    void Fornecedor(ComandoGrade c);
    void Enderecamento(ComandoGrade c);
    void Observacao(ComandoGrade c);
    // "Gerar Produto" / "Atualizar Produto" of the tab Faturamento.
    void GeraProduto();

    // The material row.
    qk::db::TDataSet& Material() const;

private:
    // The form as a table: sections, fields, grids and buttons in their order.
    std::vector<ItemTela> ItensTela();
    // The searches of the code fields: through F_PesquisaGlobal (`palavra`: by
    // words; `numero`: the code is written as a number) or F_PesquisaGlobal2
    // (`coluna`: the column searched first); the chosen code goes into the
    // material and the field's exit runs. The product's fields search alike in
    // the product's row.
    using Busca = std::function<void(const ControlesCampo&)>;
    Busca PesquisaGlobal(std::function<std::string()> sql, bool palavra, bool numero = false,
                         std::function<void(qk::db::TQuery&)> parametros = {});
    Busca PesquisaGlobal2(std::function<std::string()> sql, int coluna);
    Busca PesquisaProduto(const char* sql, bool numero);
    // The grids' buttons and double clicks, the product and history buttons, the type, paper and billing boxes.
    void LigaComandos();
    void AbreFilha(qk::db::TQuery& q, const char* parametro);
    void TravaCodigoETipo();
    bool Inserindo() const;
    // Billing: its controls follow the check box; its click; the product's line and ICMS group exits.
    void RegraFaturamento(bool comCaption);
    void TrocaFaturamento();
    void LinhaProdutoExit();
    void GrupoIcmsProdutoExit();
    // The grid buttons by the user's rights and the storage row's company.
    void AplicaDireitos();
    // At the end of every show: the billing product and the rights.
    void MostraComandos();

    Tela tela_;
};

// The one detail instance of the catalogue (nullptr while the list is closed).
extern TF_SuprimentosDetalhe* F_SuprimentosDetalhe;

} // namespace qk::catalogue
