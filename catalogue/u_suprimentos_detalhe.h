#pragma once
// The material detail form: edits the supplies list's current row of
// Q_Material in place, through the detail form base, with everything that
// hangs off a material in its tabs (units, stock, purchase, observations,
// billing, fiscal data and the two histories). A save runs the list's record
// rules as the row is posted and then this form's commit hook, inside the
// save's transaction: the suppliers of the family and group, the default unit
// conversion demand and the webhook post; anything failing rolls it all back.
//
//   F_SuprimentosDetalhe->Tipo_Operacao = "I";
//   F_SuprimentosDetalhe->NovoRegistro(Q_Material);   // modal
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <string>

#include "catalogue/campos_detalhe.h"
#include "catalogue/dialogos_detalhe_material.h"
#include "catalogue/regras_material.h"
#include "framework/detail_grid2.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/db_controls.h"

namespace qk::ui {
class TDBGrid;
class TcxDBDateEdit;
}

namespace qk::catalogue {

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

    // Child queries (material code as parameter).
    qk::db::TQuery Q_Conversao_Unidade, Q_Unidade_Equivalente, Q_Fornecimento, Q_Enderecamento, Q_Estoque,
        Q_Informativo, Q_Observacao_Material, Q_Produto, Q_Bloqueio, Q_Historico;
    qk::db::TDataSource DS_Conversao_Unidade, DS_Unidade_Equivalente, DS_Fornecimento, DS_Enderecamento, DS_Estoque,
        DS_Informativo, DS_Observacao_Material, DS_Produto, DS_Bloqueio, DS_Historico;

    // Header.
    qk::ui::TDBEdit* DBEdit1;      // CODIGO_MATERIAL
    qk::ui::TDBEdit* DBEditDesc;   // NOME
    CampoCodigo Familia, Grupo;
    qk::ui::TcxDBRadioGroup* rgTipoMaterial;
    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet3, *TabSheet5, *TabSheet2, *TabSheet8, *TabSheet7, *TabSheet9, *tabHistorico,
        *TS_Bloqueio;
    // Geral.
    CampoCodigo Identificacao, Marca, Unidade, ClassificacaoFiscal, LayoutExp;
    qk::ui::TcxDBRadioGroup* rgXYZ;
    qk::ui::TDBEdit *DBEdit19, *DBEdit20, *DBEdit14;   // weights, bar code
    QLabel *lblPesoBruto, *lblPesoLiquido;
    qk::ui::TDBCheckBox *cbAplicacaoDireta, *cbUtilizaLoteValidade, *cbDestacaIpi;
    qk::ui::TcxDBRadioGroup* cxRgTipoCodigoBarra;
    QWidget *Panel12, *pnlClassificacaoFiscal, *Panel20, *Pnl_DestacaIpiBaseImposto, *panel18;
    qk::ui::TDBText* DBTextNcm;
    // Estoque.
    QWidget* Panel10;
    qk::ui::TDBEdit* DBEditDurabilidade;
    qk::ui::TcxDBRadioGroup* rgValidacaoDurabilidade;
    CampoCodigo TipoDevolucao, Almoxarifado, GrupoIcms;
    QWidget* GroupBox12;
    // Compra.
    qk::ui::TcxDBRadioGroup* rgFormaCompra;
    // Faturamento.
    qk::ui::TDBCheckBox* cbHabilitaFaturamento;
    QToolButton* b_gerar_produto;
    // Fiscal.
    qk::ui::TDBEdit *DBEditANP, *edtDescricaoProdutoANP, *edtPercGasNatural, *edtNumeroRecopi;
    qk::ui::TDBCheckBox* cbkPapelImune;
    CampoCodigo TipoEfd, Genero, ClassificacaoItem;
    // Histories.
    qk::ui::TcxDBDateEdit *dedtDataInicial, *dedtDataFinal;
    QToolButton* b_executa;
    qk::ui::TDBGrid *grdUnidadeEquivalente, *grdConversao, *grdFornecedores, *grdEnderecamento, *grdEstoque,
        *grdObservacao, *grdHistorico, *grdBloqueio;

    void FormCreate() override;
    void FormShow() override;
    void FormClose(qk::ui::TCloseAction& Action) override;
    // The base's save; the code and the type are locked once it committed.
    void Grava() override;
    void CommitMaterial(bool exclusao);
    // Puts the row into edit state, saves it with `tag` and leaves it in edit state.
    void GravaImplicita(int tag);

    void TipoMaterialLayout();
    void PageControl1Change();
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

    // The material row.
    qk::db::TDataSet& Material() const;

private:
    void MontaCabecalho();
    void MontaGeral();
    void MontaEstoque();
    void MontaCompra();
    void MontaOutras();
    void LigaPesquisas();
    void AbreFilha(qk::db::TQuery& q, const char* parametro);
    void TravaCodigoETipo();
    void ExecutaComando(DialogoDetalhe DialogosDetalheMaterial::*dialogo, ComandoGrade c, int tagGravacao,
                      bool gravaAntes, qk::db::TQuery* q, const char* parametro);
    bool Inserindo() const;
};

// The one detail instance of the catalogue (nullptr while the list is closed).
extern TF_SuprimentosDetalhe* F_SuprimentosDetalhe;

} // namespace qk::catalogue
