#pragma once
// TF_PesquisaGlobal5Report: the lookup of the report filters. It shows the
// rows of a caller's SELECT in a grid, searches them as the other search
// dialogs do, filters them by an active/inactive flag column when the
// statement has one, and can let the user mark several rows.
//
// The caller fills parametrosPesquisa and calls Open; every use ends with the
// record back at its defaults. Open returns the texts of every column of the
// chosen row or, in multi-selection mode, the text of column ResultField of
// each marked row (of the one row when the statement yields one); nothing
// (nullptr) on cancel or failure. A failure is shown
// through the application's error dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <memory>
#include <string>

#include "framework/form_bases.h"
#include "framework/pesquisa_sql.h"
#include "platform/core/variant.h"
#include "platform/db/query.h"
#include "platform/db/strings.h"
#include "platform/ui/forms.h"

namespace qk::ui {
class TcxGrid;
class TcxGridDBTableView;
class TcxGridDBColumn;
struct TcxCustomDrawCellInfo;
}

namespace qk::framework {

struct TParametrosPesquisa {
    std::string Sql;
    // Multi-selection mode: position, from 0 with SEL at 0, of the column returned for each marked row.
    qk::Variant ResultField = 1;
    qk::Variant DefaultField = 2;      // 1-based search field selected at opening
    qk::Variant DefaultOperator = 3;   // 1-based operator selected at opening (3: "Contendo")
    std::string nomeCampoAtivo;        // active-flag column (1 active, 0 inactive); empty: none or ATIVO
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

// The colour of a selected row's cells ($006A240A).
inline const QColor kCorSelecionado{10, 36, 106};

class TF_PesquisaGlobal5Report : public qk::ui::TForm, public TToolBarStrip {
public:
    explicit TF_PesquisaGlobal5Report(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    qk::db::TQuery Query;
    qk::db::TUpdateSQL UpdateSQL1;     // no statements: marks stay in the cache
    qk::db::TDataSource DataSource1;
    qk::ui::TcxGrid* cxGrid1;
    qk::ui::TcxGridDBTableView* cxGrid1DBTableView1;
    qk::ui::TcxGridDBColumn* grdColunSelecionado;
    qk::ui::TcxGridDBColumn* grdColunas[9];
    qk::ui::TcxGridDBColumn* grdAtivo;

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QAction* Localizar1;   // F3
    QAction* OK1;          // Enter
    QAction* Cancela1;     // Esc

    // Runs the dialog with parametrosPesquisa.
    std::unique_ptr<qk::db::TStringList> Open();
    std::string Predicado(const std::string& operador, const std::string& valor) const {
        return qk::framework::Predicado(operador, valor);
    }

    // Steps of Open before the dialog shows (panels, statement, field list,
    // view columns). Raises on failure.
    void PrepararConsulta();
    // The list that OK returns, from the query as it stands.
    std::unique_ptr<qk::db::TStringList> Resultado();

    void B_LocalizaClick();
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1CustomDrawCell(qk::ui::TcxCustomDrawCellInfo& info);

    void MontaSQL();
    void LimpaParametros();

private:
    enum class Marca { Todos, Nenhum, Inverte };
    void Marcar(Marca m);
    void Teclas(int& key, Qt::KeyboardModifiers mods);
    TCaixaPesquisa Caixa() const;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

} // namespace qk::framework
