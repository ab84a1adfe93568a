/*
 * Drives a list form while it is on screen: showing it keeps the list's statement as the starting
 * text, reads the rights and opens the query, after which filtering and sorting rewrite the SQL
 * and open it again. Filters build on the starting text, so a new one replaces the last, while
 * sorting cuts or wraps whatever text is current. The last criterion, sort list and extra
 * condition stay in the form and are fed into the next filter run. Refreshing one row passes fresh
 * values through the cached updates, with the update object's modify statement swapped for the
 * moment.
 */
#include "framework/entry_grid2.h"

#include "framework/direitos.h"
#include "framework/filtro_global.h"
#include "framework/imprime_listagem.h"
#include "framework/pesquisa_sql.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/quoting.h"
#include "platform/db/fields.h"
#include "platform/ui/application.h"
#include "platform/ui/cx_grid.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/long_work.h"
#include "platform/db/error_texts.h"

namespace qk::framework {

namespace {

// Frees a form of the application when the scope ends.
struct LiberaForm {
    qk::ui::TApplication* app;
    qk::ui::TForm* form;
    ~LiberaForm() {
        // A form created through the application is given back to it; without an application it
        // came from a plain new, so delete is the matching release.
        if (app) app->FreeForm(form);
        else delete form;
    }
};

} // namespace

void ConsultaComProgresso(qk::db::TQuery& query) {
    // Only the runner is set and nothing is opened, so this has to come before the Open it is
    // meant to cover.
    query.OpenRunner = [](qk::db::Connection& conexao, const std::function<void()>& trabalho) {
        qk::ui::RunLongWork(conexao, "Consultando o banco de dados...", trabalho);
    };
}

void OrdenaQuery(qk::db::TQuery& query, const std::string& campo, bool alterna, TF_EntryGrid2* dono) {
    qk::ui::TWaitCursor ampulheta;
    const std::string nome = qk::SqlIdentifier(campo);
    std::string texto = query.SQL().Text();
    // The direction is read from the statement itself, not from a stored flag. For the column
    // NOME, a text already ordered by "NOME" ascending turns to descending; a text ordered
    // descending or by another column turns to ascending. This must happen before the cut below,
    // which drops the old clause.
    std::string direcao;
    if (alterna)
        direcao = texto.find("ORDER BY " + nome + kOrdemAsc) != std::string::npos ? kOrdemDesc : kOrdemAsc;
    // With the marker present, the text before it is reused, so repeated sorting does not nest the
    // statement deeper. Without it the whole statement becomes a subquery, which keeps its own
    // clauses apart from the new order.
    const size_t marcador = texto.find(kMarcadorOrderBy);
    if (marcador != std::string::npos) texto = texto.substr(0, marcador);
    else texto = "SELECT * FROM (" + texto + ") X";
    query.SQL().SetText(texto);
    query.SQL().Add(kMarcadorOrderBy);
    query.SQL().Add("ORDER BY " + nome + direcao);
    query.Open();
    // The kept sort list gets the name without its direction, so a filter run after a descending
    // title click sorts this column ascending.
    if (dono && dono->MainTableFiltro == &query) dono->ULTIMO_ORDER_BY_Filtro = nome;
}

void OrdenaPorColuna(qk::ui::TDBGrid* grid, const qk::ui::TColumn& column) {
    if (!grid || !grid->DataSource()) return;
    auto* query = dynamic_cast<qk::db::TQuery*>(grid->DataSource()->DataSet());
    if (!query) return;
    // window() gives the grid's top-level widget; when that is not a list form the cast yields
    // null and no sort list is kept.
    OrdenaQuery(*query, column.FieldName, false, dynamic_cast<TF_EntryGrid2*>(grid->window()));
}

TF_EntryGrid2::TF_EntryGrid2(qk::ui::TApplication* app, QWidget* parent) : qk::ui::TForm(app, parent) {
    BuildToolBarStrip(this, *this);
    B_Novo = AddToolButton(ToolBar1, "B_Novo", "&Novo", "Cria um novo registro");
    B_Altera = AddToolButton(ToolBar1, "B_Altera", "&Altera", "Altera o registro corrente");
    B_Exclui = AddToolButton(ToolBar1, "B_Exclui", "&Exclui", "Exclui o registro corrente");
    B_Filtro = AddToolButton(ToolBar1, "B_Filtro", "&Filtro", "Filtra os dados");
    B_Print = AddToolButton(ToolBar1, "B_Print", "&Imprime", "Imprime relatório de conferência");
    B_Print->setEnabled(false);   // a descendant that prints enables it
    B_Sair = AddToolButton(ToolBar1, "B_Sair", "&Sair", "Fechar a tela");

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    auto item = [this](const char* nome, const char* texto, QKeySequence atalho) {
        QAction* a = PopupMenu1->addAction(QString::fromUtf8(texto));
        a->setObjectName(nome);
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WindowShortcut);
        // The action is added to the form as well as to the menu, so its shortcut works while the
        // menu is closed.
        addAction(a);
        return a;
    };
    Novo1 = item("Novo1", "&Novo", QKeySequence(Qt::Key_Insert));
    Altera1 = item("Altera1", "&Altera", QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = item("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    Filtro1 = item("Filtro1", "&Filtro", QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = item("Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P));
    Sair1 = item("Sair1", "&Sair", QKeySequence(Qt::ALT | Qt::Key_F4));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });

    // The member pointer names a virtual method, so the call through this reaches a descendant's
    // override.
    auto botao = [this](QToolButton* b, void (TF_EntryGrid2::*acao)()) {
        connect(b, &QToolButton::clicked, this, [this, acao] { Guarded([this, acao] { (this->*acao)(); }); });
    };
    // A menu item runs its button's action even while the button is disabled;
    // only the item's own enabled state guards it.
    auto menu = [this](QAction* a, void (TF_EntryGrid2::*acao)()) {
        connect(a, &QAction::triggered, this, [this, acao] { Guarded([this, acao] { (this->*acao)(); }); });
    };
    botao(B_Novo, &TF_EntryGrid2::B_NovoClick);
    botao(B_Altera, &TF_EntryGrid2::B_AlteraClick);
    botao(B_Exclui, &TF_EntryGrid2::B_ExcluiClick);
    botao(B_Filtro, &TF_EntryGrid2::B_FiltroClick);
    botao(B_Print, &TF_EntryGrid2::B_PrintClick);
    botao(B_Sair, &TF_EntryGrid2::B_SairClick);
    menu(Novo1, &TF_EntryGrid2::B_NovoClick);
    menu(Altera1, &TF_EntryGrid2::B_AlteraClick);
    menu(Exclui1, &TF_EntryGrid2::B_ExcluiClick);
    menu(Filtro1, &TF_EntryGrid2::B_FiltroClick);
    menu(Imprime1, &TF_EntryGrid2::B_PrintClick);
    menu(Sair1, &TF_EntryGrid2::B_SairClick);

    L_FiltroAtivo = new QLabel(this);
    L_FiltroAtivo->setObjectName("L_FiltroAtivo");
    L_FiltroAtivo->setMargin(4);
    // A criterion can contain < and >, which automatic format detection could take for markup.
    L_FiltroAtivo->setTextFormat(Qt::PlainText);
    L_FiltroAtivo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);   // a long criterion is cut, the form keeps its width
    QFont negrito = L_FiltroAtivo->font();
    negrito.setBold(true);
    L_FiltroAtivo->setFont(negrito);
    L_FiltroAtivo->hide();
    Client->addWidget(L_FiltroAtivo);

    KeyPreview = true;
    setSizeGripEnabled(true);
    // These lambdas run after construction, so they reach the overrides of a descendant although
    // the base constructor binds them.
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    OnDestroy = [this] { FormDestroy(); };
    OnKeyPress = [this](char32_t& key) { FormKeyPress(key); };
}

TF_EntryGrid2::~TF_EntryGrid2() = default;

void TF_EntryGrid2::FormCreate() {}

void TF_EntryGrid2::FormShow() {
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    // Filters and the single-row refresh start from this text, so a descendant needs its final
    // statement in place before it calls this method.
    if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->SQL().Text();
    if (Application()) Application()->ProcessMessages();
    const TDireitos d = LeDireitos(MainTable ? MainTable->Session : nullptr);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
    B_Novo->setEnabled(!NO_Insert);
    // Without the update right the button changes only its caption and stays enabled, so a record
    // can still be opened for viewing.
    B_Altera->setText(NO_Update ? "&Visualiza" : "&Altera");
    B_Exclui->setEnabled(!NO_Delete);
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    // The runners are set before the Open below so that this first read is covered too. When both
    // pointers name the same query, the second call just sets the same runner again.
    if (MainTable) ConsultaComProgresso(*MainTable);
    if (MainTableFiltro) ConsultaComProgresso(*MainTableFiltro);
    if (MainTable) MainTable->Open();
}

void TF_EntryGrid2::FormDestroy() {
    if (MainTable) MainTable->Close();
}

void TF_EntryGrid2::FormKeyPress(char32_t& key) {
    if (key != 13) return;
    key = 0;
    SelectNext();
}

void TF_EntryGrid2::B_NovoClick() {}
void TF_EntryGrid2::B_AlteraClick() {}
void TF_EntryGrid2::B_ExcluiClick() {}
void TF_EntryGrid2::B_SairClick() { Close(); }

// The null condition means that the extra condition of an earlier hidden run stays in force beside
// the criterion from the dialog.
void TF_EntryGrid2::B_FiltroClick() { Filtra(false, nullptr); }

// The given condition replaces the earlier extra one, and an empty text removes it; the user's
// last criterion is kept.
void TF_EntryGrid2::AplicaFiltro(const std::string& Condicao) { Filtra(true, &Condicao); }

// Works in three stages: the filter form builds and tests a new statement, the list's present
// state is set aside, and the new statement is opened, with the old state put back if that fails.
void TF_EntryGrid2::Filtra(bool oculto, const std::string* condicao) {
    if (!MainTableFiltro) MainTableFiltro = MainTable;
    if (!MainTableFiltro) return;
    const std::string anterior = MainTableFiltro->SQL().Text();
    qk::ui::TApplication* app = Application();
    TF_FiltroGlobal* f = app ? app->CreateForm<TF_FiltroGlobal>(app) : new TF_FiltroGlobal(nullptr);
    std::string novo, criterio, classificacao, condicaoExtra;
    std::vector<std::array<Variant, 3>> parametros;
    {
        // The form is freed at the end of this block, also when the filter run throws, so its
        // results are copied to the outer variables before that.
        LiberaForm libera{app, f};
        f->SQL_MAINTABLE = SQL_INICIAL_Filtro;
        f->SetCriterio(ULTIMO_CRITERIO_Filtro);
        f->CONDICAO_EXTRA = condicao ? *condicao : ULTIMA_CONDICAO_EXTRA;
        f->LegendasCampos = LegendasDaGrade();
        f->SetClassificacao(ULTIMO_ORDER_BY_Filtro);
        novo = f->Filtro(*MainTableFiltro, oculto);
        parametros = f->ParametersValues;
        criterio = f->Criterio();
        classificacao = f->Classificacao();
        condicaoExtra = f->CONDICAO_EXTRA;
    }
    // The statement kept as one line reads back with a line break at its end.
    auto semQuebraFinal = [](std::string t) {
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
        return qk::UpperCase(t);
    };
    // Cancelling the dialog gives back the list's present text, so that case ends here too and the
    // open list keeps its rows and position.
    if (semQuebraFinal(novo) == semQuebraFinal(anterior)) return;
    // What the list shows now, to show it again when the filtered list cannot be read.
    struct Antes {
        std::string criterio, classificacao, condicaoExtra;
        bool textoDoUsuario, aberta;
        int registro;
        std::vector<std::pair<qk::db::TFieldType, Variant>> parametros;
    } antes{ULTIMO_CRITERIO_Filtro, ULTIMO_ORDER_BY_Filtro, ULTIMA_CONDICAO_EXTRA, MainTableFiltro->UserText(),
            MainTableFiltro->Active(), MainTableFiltro->Active() ? MainTableFiltro->RecNo() : 0, {}};
    // Types and values are copied now, since the new statement below brings its own parameter
    // list.
    for (int i = 0; i < MainTableFiltro->ParamCount(); ++i) {
        const qk::db::TParam& p = MainTableFiltro->Params().Items(i);
        antes.parametros.emplace_back(p.DataType(), p.Value());
    }
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = classificacao;
    // The dialog passes the extra condition through unedited, so only a hidden run has a new one
    // to keep.
    if (oculto) ULTIMA_CONDICAO_EXTRA = condicaoExtra;
    MostraFiltroAtivo();
    qk::ui::TWaitCursor ampulheta;
    MainTableFiltro->Close();
    // From now on the list's statement holds the user's criterion.
    MainTableFiltro->SetUserText(true);
    MainTableFiltro->SQL().Clear();
    MainTableFiltro->SQL().Add(novo);
    // Each entry holds value, name and type in that order, as the filter form stored them.
    // Matching is by name because the criterion may have added parameters; a name that the new
    // statement lacks is skipped.
    for (const auto& p : parametros) {
        if (qk::db::TParam* q = MainTableFiltro->Params().FindParam(p[1].AsString())) {
            q->SetDataType(qk::db::TFieldType(p[2].AsInteger()));
            q->SetValue(p[0]);
        }
    }
    try {
        MainTableFiltro->Open();
    } catch (const std::exception& e) {
        // Criterion, label and statement go back before the list is opened again, so they agree
        // with each other even if that second Open fails.
        ULTIMO_CRITERIO_Filtro = antes.criterio;
        ULTIMO_ORDER_BY_Filtro = antes.classificacao;
        ULTIMA_CONDICAO_EXTRA = antes.condicaoExtra;
        MostraFiltroAtivo();
        MainTableFiltro->SetUserText(antes.textoDoUsuario);
        MainTableFiltro->SQL().SetText(anterior);
        // The former text is in place again, so position is enough to match its parameters; the
        // double bound guards against a differing count.
        for (size_t i = 0; i < antes.parametros.size() && int(i) < MainTableFiltro->ParamCount(); ++i) {
            qk::db::TParam& p = MainTableFiltro->Params().Items(int(i));
            p.SetDataType(antes.parametros[i].first);
            p.SetValue(antes.parametros[i].second);
        }
        if (antes.aberta) {
            MainTableFiltro->Open();
            // An opened query already stands on row 1, and 0 means there was no current row, so
            // neither needs a move.
            if (antes.registro > 1) MainTableFiltro->SetRecNo(antes.registro);
        }
        // The user asked to stop: the list is back, nothing more to say.
        if (qk::db::IsCancellation(e)) qk::Abort();
        throw;
    }
}

// Only one grid is read: Grid first, then cxGridTV, then cxGridBandTV. Columns without a field or
// caption are left out, and emplace keeps the first caption when two columns show the same field.
std::map<std::string, std::string> TF_EntryGrid2::LegendasDaGrade() const {
    std::map<std::string, std::string> r;
    if (Grid) {
        for (int i = 0; i < Grid->ColumnCount(); ++i) {
            const qk::ui::TColumn& c = Grid->Columns(i);
            if (!c.FieldName.empty() && !c.Title.empty()) r.emplace(c.FieldName, c.Title);
        }
    } else if (const qk::ui::TcxGridDBTableView* v = cxGridTV ? cxGridTV : cxGridBandTV) {
        for (int i = 0; i < v->ColumnCount(); ++i) {
            const qk::ui::TcxGridDBColumn* c = v->Columns(i);
            if (!c->FieldName().empty() && !c->Caption().empty()) r.emplace(c->FieldName(), c->Caption());
        }
    }
    return r;
}

bool TF_EntryGrid2::FiltroAtivo() const {
    // Texts made only of blanks do not count, in line with how the filter form decides whether to
    // write a WHERE clause.
    return !qk::Trim(ULTIMO_CRITERIO_Filtro).empty() || !qk::Trim(ULTIMA_CONDICAO_EXTRA).empty();
}

void TF_EntryGrid2::MostraFiltroAtivo() {
    if (!FiltroAtivo()) {
        L_FiltroAtivo->clear();
        L_FiltroAtivo->setToolTip({});
        L_FiltroAtivo->hide();
        return;
    }
    std::string criterio = qk::Trim(ULTIMO_CRITERIO_Filtro);
    if (criterio.empty()) criterio = qk::Trim(ULTIMA_CONDICAO_EXTRA);
    QString texto = QString::fromStdString(criterio).simplified();   // one line
    // The tooltip keeps the full criterion with its line breaks, which the label's single line
    // drops.
    L_FiltroAtivo->setToolTip(QString::fromStdString(criterio));
    L_FiltroAtivo->setText(QStringLiteral("Filtro ativo: ") + texto);
    L_FiltroAtivo->show();
}

void TF_EntryGrid2::OnCliqueTitulo(qk::db::TQuery& query, const std::string& campo) {
    OrdenaQuery(query, campo, true, this);
}

void TF_EntryGrid2::OnCliqueTitulo(qk::ui::TDBGrid* grid, qk::ui::TColumn& Column) {
    if (!grid || !grid->DataSource()) return;
    if (auto* q = dynamic_cast<qk::db::TQuery*>(grid->DataSource()->DataSet())) OnCliqueTitulo(*q, Column.FieldName);
}

void TF_EntryGrid2::OnCliqueTitulo(qk::ui::TcxGridDBColumn& Column) {
    // The column's field leads to the dataset, so no grid is needed here; a column without a field
    // is ignored.
    qk::db::TField* f = Column.Field();
    if (!f) return;
    if (auto* q = dynamic_cast<qk::db::TQuery*>(f->DataSet())) OnCliqueTitulo(*q, Column.FieldName());
}

void TF_EntryGrid2::B_PrintClick() {
    TOrigemListagem origem;
    if (Grid) origem.Grid = Grid;
    else if (cxGridTV) origem.cxGridTV = cxGridTV;
    else if (cxGridBandTV) origem.cxGridBandTV = cxGridBandTV;
    else return;
    ImprimeListagem(Application(), origem, "Listagem " + Caption());
}

// Reads the current row again by its key and writes the values into the cached row, so the list
// shows them without being reopened or losing its position.
void TF_EntryGrid2::AtualizaValueFields(const std::string& pChaveUnica) {
    if (!MainTable) return;
    qk::db::TUpdateSQL* upd = MainTable->UpdateObject();
    if (!upd) throw qk::Exception(qk::db::msg::NoUpdateObject);
    qk::db::TQuery q;
    q.DatabaseName = "Data_Base";
    q.Session = MainTable->Session;
    // The starting statement is used instead of the filtered one, so the row is found even when
    // its new values no longer meet the filter.
    q.SQL().Add("SELECT * FROM ( " + SQL_INICIAL_Filtro + " )");
    q.SQL().Add(" WHERE " + pChaveUnica + " = :pChaveUnica");
    const qk::db::TStringList modifica = upd->ModifySQL;
    // Puts the real modify statement back on every way out, including an exception. It refers to
    // modifica, which is declared earlier and therefore outlives it.
    struct Restaura {
        qk::db::TUpdateSQL* upd;
        const qk::db::TStringList& sql;
        ~Restaura() { upd->ModifySQL = sql; }
    } restaura{upd, modifica};
    for (int i = 0; i < q.ParamCount(); ++i) {
        qk::db::TParam& p = q.Params().Items(i);
        if (qk::UpperCase(p.Name()) == "PCHAVEUNICA") {
            qk::db::TField& chave = MainTable->FieldByName(pChaveUnica);
            p.SetDataType(chave.DataType());
            p.SetValue(chave.Value());
        } else if (i < MainTable->ParamCount()) {
            // Wrapping keeps the starting statement's parameters in front, so they match by
            // position. With two of them, indexes 0 and 1 are copied from MainTable and index 2 is
            // the key, filled from the current row.
            const qk::db::TParam& origem = MainTable->Params().Items(i);
            p.SetDataType(origem.DataType());
            p.SetValue(origem.Value());
        }
    }
    q.Open();
    // A row that no longer exists in the database leaves the list's copy as it was.
    if (q.IsEmpty()) return;
    upd->ModifySQL.Clear();
    // ApplyUpdates runs this in place of the real update. It sets the DUAL column to itself, so
    // the pending change is cleared without writing the values just read back to their table.
    upd->ModifySQL.Add("UPDATE DUAL SET DUMMY = DUMMY");
    MainTable->Edit();
    // Fields are copied by position, which relies on both statements giving the same columns in
    // the same order; wrapping in SELECT * preserves that.
    for (int i = 0; i < q.FieldCount() && i < MainTable->FieldCount(); ++i)
        MainTable->Fields(i).SetValue(q.Fields(i).Value());
    MainTable->ApplyUpdates();
    MainTable->CommitUpdates();
}

} // namespace qk::framework
