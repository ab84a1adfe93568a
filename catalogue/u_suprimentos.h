#pragma once
// The supplies list: the catalogue's main screen. It lists the materials or
// the services whose family and group the session user maintains, 100 rows
// at a time (the next 100 come when the last fetched row scrolls into view),
// searches by one column with one operator, filters by situation, draws
// blocked rows in red and starts the catalogue's commands: new, change,
// delete, print and block/unblock. Its query Q_Material is the one the
// material detail form edits, and the record rules of regras_material run
// as that query's events.
//
//   auto* f = app->CreateForm<TF_Suprimentos>(app);   // F_Suprimentos
//   qk::libs::MostraFormulario(f, modal);
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "catalogue/regras_material.h"
#include "framework/entry_grid2.h"
#include "platform/db/query.h"

namespace qk::ui {
class TcxGrid;
class TcxGridDBTableView;
}

namespace qk::catalogue {

class TF_SuprimentosDetalhe;

inline constexpr const char* kMsgCadastroDesativado =
    "É necessário configurar o sistema para ativar a utilização deste cadastro! Ative o parâmetro "
    "\"Ativa Cadastro Produto/Suprimento\" nas Configurações do Sistema!\" ";
inline constexpr const char* kMsgDataMuitoCurta = "Conteúdo muito pequeno para pesquisa por Data. Por favor, verifique!";

inline constexpr int kLinhasPorPagina = 100;
// The search text never gets narrower than this: below it the search panel
// takes two lines.
inline constexpr int kLarguraMinimaConteudo = 200;

// The page limit around a list statement, and the statement back from it.
std::string ComPaginacao(const std::string& sql);
std::string SemPaginacao(const std::string& sql);

// The captions of the field list, in order, for materials (16) or services (7).
const std::vector<std::string>& CamposPesquisa(TipoSuprimento tipo);
// The operator list: "Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>".
const std::vector<std::string>& OperadoresPesquisa();

// The column a field caption searches.
std::string NomeCampo(const std::string& campo, TipoSuprimento tipo);

// A search condition: the text after the column, with the value as the
// parameter :VALOR_PESQUISA, and what that parameter takes.
struct Predicado {
    std::string condicao;
    std::string valor;
};
Predicado MontaPredicado(const std::string& operador, const std::string& valor);

// The whole search line, " AND <column> <condition>". A date column compares
// as the server compares a date with a text under the pt-BR date format: its
// text "dd/mm/yyyy" for the LIKE operators, the text read as a date for the
// others.
std::string LinhaPesquisa(const std::string& coluna, const Predicado& p);

class TF_Suprimentos : public qk::framework::TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Suprimentos(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_Suprimentos() override;

    bool vAtivaCadProdutoSuprimento = true;
    int FPageIndex = 0;
    bool RealizandoConsulta = false;
    std::string SQLMaterial;
    int existeAlmoxarifadoEstoque = 0;

    qk::db::TQuery Q_Material;
    qk::db::TUpdateSQL Upd_Material;
    qk::db::TDataSource DS_Material;
    qk::db::TTable TB_Unidade_Medida;
    qk::db::TDataSource DS_Unidade_Medida;

    qk::ui::TcxGrid* grdMaterial;
    qk::ui::TcxGridDBTableView* grdMaterialDBTableView1;
    QGroupBox* Panel_Pesquisa;
    QRadioButton* RadioButton1;   // "Materiais"
    QRadioButton* RadioButton3;   // "Serviços"
    QComboBox* ComboBox1;         // "&Campo"
    QComboBox* ComboBox2;         // "&Operador"
    QLineEdit* Word_Search;       // "Co&nteúdo"
    QComboBox* cmbSituacao;
    QPushButton* btnLocalizar;
    QToolButton* b_bloquear;
    QAction* Bloquear1;
    QToolButton* btnCopiar;
    QAction* Copiar1;

    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick() override;
    void b_bloquearClick();
    void btnCopiarClick();
    void btnLocalizarClick();
    void RadioButtonClick();
    void grdMaterialDBTableView1TopRecordIndexChanged();
    void Q_MaterialBeforeOpen();
    void Q_MaterialAfterOpen();
    void Q_MaterialAfterScroll();
    // Reopens the list with the current statement.
    void MudaQueries();

    // The search panel on two lines (a narrow form) or one.
    bool PesquisaEmDuasLinhas() const;

    // What the search and the statement see.
    TipoSuprimento TipoSelecionado() const;
    std::string Situacao() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PreencheCampos();
    void DistribuiPesquisa();
    QWidget* linhaPesquisa1_;
    QWidget* linhaPesquisa2_;
    QGridLayout* layoutPesquisa_;
    bool duasLinhas_ = false;
    // Made by FormCreate, freed by FormDestroy (unless the application freed it first).
    QPointer<TF_SuprimentosDetalhe> detalhe_;
    void ReabreMaterial();
    // Re-reads the current row after the detail form saved it.
    void AtualizaLinhaGravada();
    void MostraRecusa(const Recusa& r);
    TipoSuprimento tipoUltimaAbertura_ = TipoSuprimento::Material;
    bool ativaConfigurada_ = false;   // ATIVA_CAD_PRODUTO_SUPRIMENTO is 1
};

extern TF_Suprimentos* F_Suprimentos;

} // namespace qk::catalogue
