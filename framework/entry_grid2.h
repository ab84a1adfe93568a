#pragma once
// The list form base: one query shown in a grid with New, Change, Delete,
// Filter, Print and Close on the tool bar and in the pop-up menu. The base
// reads the user's rights when the form is shown, opens the list, runs the
// filter dialog over the list's initial statement, orders the list by a
// clicked column title (through the "/* Clausula ORDER BY */" marker), prints
// the grid as a listing and re-reads one row without re-opening the list.
//
// A descendant assigns MainTable (and one of Grid, cxGridTV, cxGridBandTV),
// puts its grid into Client, overrides B_NovoClick, and opens its detail form
// from B_AlteraClick and B_ExcluiClick after calling the base's versions.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <map>
#include <string>

#include "framework/form_bases.h"
#include "platform/db/query.h"
#include "platform/ui/forms.h"

namespace qk::ui {
class TDBGrid;
struct TColumn;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
class TcxGridDBColumn;
}

namespace qk::framework {

inline constexpr const char* kMarcadorOrderBy = "/* Clausula ORDER BY */";
inline constexpr const char* kOrdemAsc = " ASC /* ORDER ASC */";
inline constexpr const char* kOrdemDesc = " DESC /* ORDER DESC */";

class TF_EntryGrid2;

// Orders a query by one of its fields: the statement is cut at the ORDER BY
// marker (or wrapped once as SELECT * FROM (…) X) and gets the marker and
// "ORDER BY "quoted name"", with the alternating direction text when
// `alterna` is set; the query is opened again. When `dono` is a list form
// whose MainTableFiltro is this query, its ULTIMO_ORDER_BY_Filtro becomes
// the quoted name.
void OrdenaQuery(qk::db::TQuery& query, const std::string& campo, bool alterna, TF_EntryGrid2* dono);

// Orders the grid's query by the column, without direction (the family list's
// title click). The list form that holds the grid keeps the column as its
// last sort list.
void OrdenaPorColuna(qk::ui::TDBGrid* grid, const qk::ui::TColumn& column);

// A list's query opens with a busy cursor and, when it lasts, a progress
// dialog whose "Cancelar" stops the statement (platform/ui/long_work.h): the
// statement runs and its rows are read on a worker thread, while the screen
// waits. The base does this for MainTable and MainTableFiltro when the form
// is shown; a list that opens its query before that calls it itself.
void ConsultaComProgresso(qk::db::TQuery& query);

class TF_EntryGrid2 : public qk::ui::TForm, public TToolBarStrip {
    Q_OBJECT
public:
    explicit TF_EntryGrid2(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_EntryGrid2() override;

    qk::db::TQuery* MainTable = nullptr;
    qk::db::TQuery* MainTableFiltro = nullptr;
    std::string SQL_INICIAL_Filtro;
    std::string ULTIMO_CRITERIO_Filtro;
    std::string ULTIMO_ORDER_BY_Filtro;
    std::string ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    qk::ui::TDBGrid* Grid = nullptr;
    qk::ui::TcxGridDBTableView* cxGridTV = nullptr;
    qk::ui::TcxGridDBBandedTableView* cxGridBandTV = nullptr;

    QToolButton* B_Novo;
    QToolButton* B_Altera;
    QToolButton* B_Exclui;
    QToolButton* B_Filtro;
    QToolButton* B_Print;
    QToolButton* B_Sair;
    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Altera1;
    QAction* Exclui1;
    QAction* Filtro1;
    QAction* Imprime1;
    QAction* Sair1;
    // Above the grid while a filter restricts the rows: "Filtro ativo: "
    // and the criterion (the extra condition when the user gave none).
    QLabel* L_FiltroAtivo;

    // Handlers (descendants call them as inherited steps).
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormDestroy();
    virtual void FormKeyPress(char32_t& key);
    virtual void B_NovoClick();
    virtual void B_AlteraClick();
    virtual void B_ExcluiClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    // Title click with alternating direction; bind it to the grid's title
    // click. The column's own grid gives the dataset (Grid when not given).
    void OnCliqueTitulo(qk::ui::TDBGrid* grid, qk::ui::TColumn& Column);
    void OnCliqueTitulo(qk::ui::TColumn& Column) { OnCliqueTitulo(Grid, Column); }
    void OnCliqueTitulo(qk::ui::TcxGridDBColumn& Column);
    // The same for a field of a query (what the two above do).
    void OnCliqueTitulo(qk::db::TQuery& query, const std::string& campo);

    void SetMaintableFiltro(qk::db::TQuery* Query) { MainTableFiltro = Query; }
    std::string GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    std::string GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // Filters the list with an extra condition without showing the dialog.
    // A filtered list that cannot be read (the user cancelled the statement,
    // the criterion failed) shows again what it showed before, with its
    // statement, parameters, criterion and current row; a cancel ends in the
    // silent abort, a failure is raised.
    void AplicaFiltro(const std::string& Condicao);
    // Re-reads the current row of MainTable by its unique key column.
    void AtualizaValueFields(const std::string& pChaveUnica);
    // The captions of the grid's columns (Grid, cxGridTV or cxGridBandTV) by
    // field name: what the filter dialog lists the fields by.
    std::map<std::string, std::string> LegendasDaGrade() const;
    // Whether a filter restricts the rows (a criterion or an extra condition).
    bool FiltroAtivo() const;

private:
    void Filtra(bool oculto, const std::string* condicao);
    void MostraFiltroAtivo();
};

} // namespace qk::framework
