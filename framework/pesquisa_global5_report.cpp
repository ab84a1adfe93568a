/*
 * Shows a modal search over a statement given in parametrosPesquisa and returns a list of strings:
 * either the chosen row's fields, or one column of the rows marked in a check column. Open
 * prepares the query and grid, FormShow runs a first search, and later searches rebuild the
 * statement from the caller's text before adding conditions. The parameters are shared by all
 * these steps, so they must be filled before Open and must last until the result is built; after
 * that they are cleared. Marks live in the SEL field of the open query, and the grid paints rows
 * by the active flag.
 */
#include "framework/pesquisa_global5_report.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <cctype>

#include "framework/painel_pesquisa.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/ui/application.h"
#include "platform/ui/cx_grid.h"
#include "platform/ui/dialogs.h"

namespace qk::framework {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// The constructor fills grdColunas up to this number and the limit message quotes it, so the array
// must have at least as many places.
constexpr int kColunasDados = 9;

QToolButton* BotaoMarca(QWidget* pai, const char* nome, const char* texto, const char* dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(QString::fromUtf8(texto));
    b->setToolTip(QString::fromUtf8(dica));
    b->setAutoRaise(true);
    // A click on a marking button must not take the focus away from the search text or the grid.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The parameters are variants that the caller may leave unset or fill with text; a null or a value
// that does not convert gives the default instead of an error.
int Inteiro(const qk::Variant& v, int padrao) {
    try {
        return v.IsNull() ? padrao : int(v.AsInteger());
    } catch (...) {
        return padrao;
    }
}

// The flag column's name goes into the statement text: a plain name only.
void ValidaNomeCampo(const std::string& nome) {
    // A column name cannot be bound as a query parameter, so it is checked before it is joined to
    // the text. ATIVO passes; an empty name, a blank or a dot, as in T.ATIVO, throws.
    bool ok = !nome.empty();
    // The unsigned type matters: std::isalnum is undefined for the negative values that accented
    // bytes can have as plain char.
    for (unsigned char c : nome)
        if (!(std::isalnum(c) || c == '_' || c == '$' || c == '#')) ok = false;
    if (!ok) throw qk::Exception("Nome de campo inválido: '" + nome + "'.");
}

bool EhEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(qk::ui::TApplication* app, QWidget* parent)
    : qk::ui::TForm(app, parent) {
    SetName("F_PesquisaGlobal5Report");
    SetCaption("Pesquisa ");
    resize(640, 440);
    BuildToolBarStrip(this, *this);
    B_OK = AddToolButton(ToolBar1, "B_OK", "&OK", "");
    B_Cancela = AddToolButton(ToolBar1, "B_Cancela", "&Cancela", "");
    B_Localiza = AddToolButton(ToolBar1, "B_Localiza", "&Localizar", "Localiza um registro");
    B_Localiza->setEnabled(false);

    Query.Name = "Query";
    Query.DatabaseName = "Data_Base";
    // The search runs the user's word and choices: a read, never a change.
    Query.SetUserText(true);
    // Marking a row edits and posts its SEL field, so this query needs cached updates and an
    // update object, although it only serves a search. No step of this class applies the updates.
    Query.SetCachedUpdates(true);
    UpdateSQL1.Name = "UpdateSQL1";
    Query.SetUpdateObject(&UpdateSQL1);
    DataSource1.Name = "DataSource1";
    DataSource1.SetDataSet(&Query);

    // Search panel.
    const TPainelCondicao painel = MontaPainelCondicao(this, OperadoresPesquisa5());
    Panel1 = painel.Painel;
    ComboBox1 = painel.Campo;
    ComboBox2 = painel.Operador;
    Word_Search = painel.Palavra;
    const TEscolhaCaixa caixa = MontaEscolhaCaixa(Panel1);
    RadioMaiuscula = caixa.Maiusculas;
    RadioMinuscula = caixa.Minusculas;
    RadioIdentico = caixa.Identico;
    painel.Grade->addLayout(caixa.Linha, 1, 0, 1, 3);

    // Active panel and marking panel, side by side under the search panel.
    auto* faixa = new QHBoxLayout();
    pnlAtivo = new QFrame(this);
    pnlAtivo->setObjectName("pnlAtivo");
    auto* la = new QHBoxLayout(pnlAtivo);
    la->setContentsMargins(4, 0, 4, 0);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName("chkAtivos");
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName("chkInativos");
    la->addWidget(chkAtivos);
    la->addWidget(chkInativos);
    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName("pnlMultiplasSelecao");
    auto* lm = new QHBoxLayout(pnlMultiplasSelecao);
    lm->setContentsMargins(4, 0, 4, 0);
    b_SelecionarTodos = BotaoMarca(pnlMultiplasSelecao, "b_SelecionarTodos", "Selecionar Todos", "Selecionar Todos");
    b_DesmarcarTodos = BotaoMarca(pnlMultiplasSelecao, "b_DesmarcarTodos", "Desmarcar Todos", "Desmarcar Todos");
    b_InverterSelecao =
        BotaoMarca(pnlMultiplasSelecao, "b_InverterSelecao", "Inverter Seleção", "Inverter Seleção");
    lm->addWidget(b_SelecionarTodos);
    lm->addWidget(b_DesmarcarTodos);
    lm->addWidget(b_InverterSelecao);
    faixa->addWidget(pnlAtivo);
    faixa->addStretch(1);
    faixa->addWidget(pnlMultiplasSelecao);

    // Grid: the check column, nine data columns and the hidden flag column.
    cxGrid1 = new qk::ui::TcxGrid(this);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1DBTableView1 = cxGrid1->CreateTableView();
    cxGrid1DBTableView1->Name = "cxGrid1DBTableView1";
    cxGrid1DBTableView1->SetEditing(false);
    // The order of creation is used later: PrepararConsulta addresses columns by index, with the
    // check column at 0, the data columns at 1 to 9 and the flag column at 10.
    grdColunSelecionado = cxGrid1DBTableView1->CreateColumn("grdColunSelecionado");
    grdColunSelecionado->SetCheckBox("1", "0");
    // The view as a whole is not editable; this column alone is, so the user can tick rows
    // directly.
    grdColunSelecionado->SetEditing(true);
    grdColunSelecionado->SetWidth(30);
    for (int i = 0; i < kColunasDados; ++i) {
        grdColunas[i] = cxGrid1DBTableView1->CreateColumn("cxGrid1DBTableView1Column" + std::to_string(i + 1));
        grdColunas[i]->SetEditing(false);
    }
    grdAtivo = cxGrid1DBTableView1->CreateColumn("grdAtivo");
    grdAtivo->SetVisible(false);
    cxGrid1DBTableView1->DataController().SetDataSource(&DataSource1);

    Client->addWidget(Panel1);
    Client->addLayout(faixa);
    Client->addWidget(cxGrid1, 1);

    Localizar1 = new QAction(QStringLiteral("&Localizar"), this);
    Localizar1->setObjectName("Localizar1");
    OK1 = new QAction(QStringLiteral("OK"), this);
    OK1->setObjectName("OK1");
    Cancela1 = new QAction(QStringLiteral("Cancela"), this);
    Cancela1->setObjectName("Cancela1");

    connect(B_OK, &QToolButton::clicked, this, [this] { SetModalResult(qk::ui::mrOk); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { SetModalResult(qk::ui::mrCancel); });
    connect(B_Localiza, &QToolButton::clicked, this, [this] { Guarded([this] { B_LocalizaClick(); }); });
    connect(Localizar1, &QAction::triggered, this, [this] { Guarded([this] { B_LocalizaClick(); }); });
    // Goes through the button, so that keyboard and mouse accept by the same path.
    connect(OK1, &QAction::triggered, this, [this] { B_OK->click(); });
    connect(Cancela1, &QAction::triggered, this, [this] { B_Cancela->click(); });
    // Only the button depends on the text. F3 and the two check boxes can still start a search
    // with an empty word.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& t) { B_Localiza->setEnabled(!t.isEmpty()); });
    // The clicked signal comes from the user only, not from setChecked, so FormShow can reset both
    // boxes without starting a search for each.
    connect(chkAtivos, &QCheckBox::clicked, this, [this] { Guarded([this] { B_LocalizaClick(); }); });
    connect(chkInativos, &QCheckBox::clicked, this, [this] { Guarded([this] { B_LocalizaClick(); }); });
    connect(b_SelecionarTodos, &QToolButton::clicked, this, [this] { Guarded([this] { b_SelecionarTodosClick(); }); });
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { Guarded([this] { b_DesmarcarTodosClick(); }); });
    connect(b_InverterSelecao, &QToolButton::clicked, this, [this] { Guarded([this] { b_InverterSelecaoClick(); }); });
    cxGrid1DBTableView1->OnDblClick = [this] { cxGrid1DBTableView1DblClick(); };
    cxGrid1DBTableView1->OnCustomDrawCell = [this](qk::ui::TcxCustomDrawCellInfo& i) {
        cxGrid1DBTableView1CustomDrawCell(i);
    };

    KeyPreview = true;
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers mods) { Teclas(key, mods); };
    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnCreate = [this] { LimpaParametros(); };
}

// The grid is a child widget and is deleted after the members, so it must let go of DataSource1
// first. The update object is detached last, once the query is closed.
TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() {
    cxGrid1DBTableView1->DataController().SetDataSource(nullptr);
    DataSource1.SetDataSet(nullptr);
    Query.Close();
    Query.SetUpdateObject(nullptr);
}

// Replaces the whole set with defaults, so a lookup cannot inherit a statement or flag from the
// one before. The caller fills the set again before each Open.
void TF_PesquisaGlobal5Report::LimpaParametros() { parametrosPesquisa = TParametrosPesquisa(); }

TCaixaPesquisa TF_PesquisaGlobal5Report::Caixa() const { return CaixaEscolhida(RadioMaiuscula, RadioMinuscula); }

// Escape and F3 work from any control. Enter searches in the text field and accepts everywhere
// else, the check boxes and lists included.
void TF_PesquisaGlobal5Report::Teclas(int& key, Qt::KeyboardModifiers) {
    QWidget* ativo = ActiveControl();
    if (key == Qt::Key_Escape) {
        key = 0;
        Cancela1->trigger();
    } else if (key == Qt::Key_F3) {
        key = 0;
        Localizar1->trigger();
    } else if (EhEnter(key) && ativo == Word_Search) {
        key = 0;
        // A search that leaves a choice ends with a silent abort: the focus stays.
        bool concluiu = false;
        // Guarded keeps the abort from leaving this method, so concluiu is the only sign of how
        // the search ended. It also becomes true when nothing was found, and the focus then goes
        // to the grid.
        Guarded([&] {
            B_LocalizaClick();
            concluiu = true;
        });
        if (concluiu && cxGrid1DBTableView1->Site()) cxGrid1DBTableView1->Site()->setFocus();
    } else if (EhEnter(key)) {
        key = 0;
        OK1->trigger();
    }
}

// Starts again from the caller's text, so conditions of an earlier search do not pile up and the
// places for a new one are there again.
void TF_PesquisaGlobal5Report::MontaSQL() {
    Query.Close();
    Query.SQL().Assign(MontaSqlPesquisaReport(parametrosPesquisa.Sql));
    Query.Open();
}

// Fits the form to one statement: optional panels, grid columns, search lists and defaults. The
// steps depend on each other, because the column count is taken from the field list between two
// removals from it.
void TF_PesquisaGlobal5Report::PrepararConsulta() {
    auto& p = parametrosPesquisa;
    const bool multipla = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multipla);
    grdColunSelecionado->SetVisible(multipla);

    // Without a given flag name, ATIVO is assumed if it occurs anywhere in the statement, whatever
    // its case. The name is stored in the parameters, since the search and the cell painting read
    // it there.
    if (p.nomeCampoAtivo.empty() && qk::UpperCase(p.Sql).find("ATIVO") != std::string::npos) p.nomeCampoAtivo = "ATIVO";
    pnlAtivo->setVisible(!p.nomeCampoAtivo.empty());
    if (!p.nomeCampoAtivo.empty()) grdAtivo->SetFieldName(p.nomeCampoAtivo);

    // Must run before the columns are assigned, as their names come from the open query.
    MontaSQL();

    B_Localiza->setVisible(true);
    // Inside a QToolBar the action that carries the button decides its visibility, so the button's
    // own setVisible is not enough.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Localiza) a->setVisible(true);
    Panel1->setVisible(true);
    Localizar1->setEnabled(true);

    // A later statement with more columns shows what an earlier one hid.
    for (auto* c : grdColunas) {
        c->SetFieldName({});
        c->SetCaption({});
        c->SetVisible(true);
    }
    if (multipla) grdColunSelecionado->SetFieldName({});

    ComboBox1->clear();
    const std::vector<std::string> nomes = Query.FieldNames();
    int posAtivo = -1, posSel = -1;
    for (int k = 0; k < int(nomes.size()); ++k) {
        ComboBox1->addItem(QString::fromStdString(nomes[size_t(k)]));
        const std::string maiusculo = qk::UpperCase(nomes[size_t(k)]);
        if (maiusculo == qk::UpperCase(p.nomeCampoAtivo)) posAtivo = k;
        if (multipla && maiusculo == "SEL") posSel = k;
        // With marking, the first field goes to the check column, so SEL has to be the statement's
        // first column. Without marking, index 0 is skipped and field 0 goes to column 1.
        const int coluna = multipla ? k : k + 1;
        // There are 11 columns in the grid, so marking allows 11 fields and a plain search 10. One
        // more would need index 11, which does not exist.
        if (coluna >= cxGrid1DBTableView1->ColumnCount())
            throw qk::Exception("A pesquisa mostra no máximo " + std::to_string(kColunasDados) +
                                " colunas além da seleção e da situação.");
        auto* c = cxGrid1DBTableView1->Columns(coluna);
        c->SetFieldName(nomes[size_t(k)]);
        if (c != grdColunSelecionado) c->SetCaption(nomes[size_t(k)]);
    }
    // The flag is filtered through its check boxes and is not offered as a search field. Removing
    // it here also takes it out of the count below.
    if (posAtivo >= 0) ComboBox1->removeItem(posAtivo);

    // Gives the first data column to hide, counted from 1. For SEL, COD, NOME, ATIVO the list
    // still holds three names, so n is 3 and the third data column, ATIVO, disappears with the
    // empty ones. For COD, NOME, ATIVO it holds two, and 2 + 1 gives 3 again. This relies on the
    // flag being the last column.
    const int n = ComboBox1->count() + (multipla ? 0 : 1);
    for (int i = n; i <= kColunasDados; ++i)
        if (i >= 1) grdColunas[i - 1]->SetVisible(false);

    if (multipla) grdColunSelecionado->SetCaption({});

    // SEL still counts here when marking is on. With more than three names the columns take their
    // best width instead of being squeezed into the grid.
    if (ComboBox1->count() > 3) {
        cxGrid1DBTableView1->SetColumnAutoWidth(false);
        cxGrid1DBTableView1->ApplyBestFit();
    } else {
        cxGrid1DBTableView1->SetColumnAutoWidth(true);
    }

    if (posSel >= 0) {
        // SEL leaves the list only now because the count above included it. It is looked up by
        // text, since removing the flag may have shifted its position.
        const int i = ComboBox1->findText(QString::fromStdString(nomes[size_t(posSel)]), Qt::MatchFixedString);
        if (i >= 0) ComboBox1->removeItem(i);
    }
    // Both defaults count from 1 and apply after the removals, so the field default counts
    // searchable fields only. For SEL, COD, NOME, ATIVO a default of 2 is NOME; with a single
    // searchable field it selects nothing.
    const int df = Inteiro(p.DefaultField, 2), dop = Inteiro(p.DefaultOperator, 3);
    ComboBox1->setCurrentIndex(df >= 1 && df <= ComboBox1->count() ? df - 1 : -1);
    ComboBox2->setCurrentIndex(dop >= 1 && dop <= ComboBox2->count() ? dop - 1 : -1);
}

// Must run while the query is open and before the parameters are cleared. Without marking, the
// list holds each field of the current row and ResultField is not used. With marking and several
// rows, it holds one entry per marked row, and it is empty, not null, if none is marked.
std::unique_ptr<qk::db::TStringList> TF_PesquisaGlobal5Report::Resultado() {
    auto lista = std::make_unique<qk::db::TStringList>();
    auto linhaInteira = [&] {
        for (int i = 0; i < Query.FieldCount(); ++i) lista->Add(Query.Fields(i).AsString());
    };
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        // The caller reads column ResultField in every case: a single row (the
        // search accepts it at once, marked or not) gives that column too.
        const int pos = Inteiro(parametrosPesquisa.ResultField, 1);
        Query.First();
        if (Query.RecordCount() == 1) {
            lista->Add(Query.Fields(pos).AsString());
        } else {
            for (Query.First(); !Query.Eof(); Query.Next())
                if (Query.FieldByName("SEL").AsString() == "1") lista->Add(Query.Fields(pos).AsString());
        }
    } else {
        linhaInteira();
    }
    return lista;
}

// Returns a list after OK and null after a cancel or a failure that came before the list was
// built. Exceptions are passed to the application's handler here, so a caller sees a null and not
// the error.
std::unique_ptr<qk::db::TStringList> TF_PesquisaGlobal5Report::Open() {
    std::unique_ptr<qk::db::TStringList> resultado;
    try {
        PrepararConsulta();
        if (ShowModal() == qk::ui::mrOk) {
            resultado = Resultado();
            // Only after Resultado, which still reads the marking mode and the result column.
            // Without OK, FormCloseQuery does the clearing.
            LimpaParametros();
        }
        Query.Close();
    } catch (const std::exception& e) {
        LimpaParametros();
        // A second failure while closing is swallowed, so that the first one is the one reported.
        try {
            Query.Close();
        } catch (...) {
        }
        // The failure is told, not taken for a cancel.
        if (Application()) Application()->HandleException(e);
    } catch (...) {
        LimpaParametros();
        if (Application()) Application()->HandleUnknownException();
    }
    return resultado;
}

// Each lookup starts with active rows only, while the word from the last time stays, selected, and
// is searched for at once.
void TF_PesquisaGlobal5Report::FormShow() {
    Word_Search->setFocus();
    Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // Has to stay the last step: two or more rows end it with an abort. A single row accepts the
    // dialog right here, before the user does anything.
    B_LocalizaClick();
}

// After OK the parameters are kept, because Resultado needs them once ShowModal has returned.
// canClose is left alone, so this handler does not hold back a close.
void TF_PesquisaGlobal5Report::FormCloseQuery(bool&) {
    if (ModalResult() != qk::ui::mrOk) LimpaParametros();
}

// Rebuilds the statement, adds the field condition and the active filter, opens it and then
// decides by the number of rows. No row returns normally, one row is accepted, and more leave the
// choice to the user.
void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    // isVisibleTo ignores whether the dialog itself is on screen, so the answer also holds while
    // it is not shown yet.
    const bool comSituacao = pnlAtivo->isVisibleTo(this);
    if (comSituacao && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        qk::ui::MessageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", qk::ui::TMsgDlgType::mtInformation,
                           qk::ui::mbOK);
        return;
    }
    // Restores the unfiltered text first, because the conditions below are written into whatever
    // lines Query holds.
    MontaSQL();
    {
        qk::ui::TWaitCursor ampulheta;
        const TCondicaoPesquisa c = CondicaoPesquisa(ComboBox1->currentText().toStdString(),
                                                     ComboBox2->currentText().toStdString(),
                                                     Word_Search->text().toStdString(), Caixa());
        qk::db::TStringList linhas = Query.SQL();
        const bool temMarca = GravaCondicao(linhas, c.linhaWhere);
        if (comSituacao) {
            // Checked before the name is joined to the statement; if it throws, the query still
            // holds the text MontaSQL opened.
            ValidaNomeCampo(parametrosPesquisa.nomeCampoAtivo);
            // The filter is added at the end of the text, so the prepared statement must end
            // inside its WHERE clause. Active alone asks for flag = 1, inactive alone for flag =
            // 0, and both together add no restriction.
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                linhas.Add(" AND " + parametrosPesquisa.nomeCampoAtivo + " = 1 ");
            else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                linhas.Add(" AND " + parametrosPesquisa.nomeCampoAtivo + " = 0 ");
            else
                linhas.Add("");
        }
        Query.Close();
        Query.SQL().Assign(linhas);
        // The searched value travels as a parameter, and only when its condition was written into
        // the text. It must be set after the new text and before Open.
        if (temMarca) Query.ParamByName(kParametroPesquisa).SetAsString(c.valor);
        Query.Open();
    }
    if (Query.IsEmpty()) return;
    Query.First();
    int n = 0;
    // Two rows are enough to know that there is a choice, so the rest of the result is not read.
    while (!Query.Eof() && n < 2) {
        ++n;
        Query.Next();
    }
    // The count has moved the cursor; the single row must be current again for Resultado, and a
    // longer list should start at its top.
    Query.First();
    if (n == 1) {
        B_OK->click();
        return;
    }
    // Tells the caller that the search is done but nothing was accepted: Teclas sees it as not
    // concluded and leaves the focus in the text.
    qk::Abort();
}

// Accepts the row under the cursor. With marking on, the row is marked first, since Resultado
// collects marked rows only when there are several; rows marked earlier are returned with it.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    if (!Query.Active() || Query.IsEmpty()) return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query.Edit();
        Query.FieldByName("SEL").SetAsInteger(1);
        Query.Post();
    }
    B_OK->click();
}

// Walks the grid's rows and writes SEL in each one, so only rows of the current search result are
// touched. The bookmark brings the user back to the row where he was.
void TF_PesquisaGlobal5Report::Marcar(Marca m) {
    if (!Query.Active() || Query.IsEmpty()) return;
    auto marca = Query.GetBookmark();
    auto& dados = cxGrid1DBTableView1->DataController();
    for (int linha = 0; linha < dados.RowCount(); ++linha) {
        if (!Query.Active()) Query.Open();
        // Moving the grid's focused row also moves the query's current record, and that is the
        // record Edit and Post then change.
        dados.SetFocusedRowIndex(linha);
        Query.Edit();
        auto& sel = Query.FieldByName("SEL");
        int valor = 1;
        if (m == Marca::Nenhum) valor = 0;
        if (m == Marca::Inverte) valor = sel.AsString() == "0" ? 1 : 0;
        sel.SetAsInteger(valor);
        Query.Post();
    }
    // The bookmark is tested first, since the posts may have left it without a valid row.
    if (marca && Query.BookmarkValid(marca)) Query.GotoBookmark(marca);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() { Marcar(Marca::Todos); }
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() { Marcar(Marca::Nenhum); }
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() { Marcar(Marca::Inverte); }

// Runs for each cell painted, so it only reads. A selected row returns early with its own colours
// and does not show whether it is inactive.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(qk::ui::TcxCustomDrawCellInfo& info) {
    if (info.Selected) {
        info.Color = kCorSelecionado;
        info.TextColor = Qt::white;
        return;
    }
    bool inativo = false;
    if (pnlAtivo->isVisibleTo(this) && !parametrosPesquisa.nomeCampoAtivo.empty() && !grdAtivo->FieldName().empty()) {
        // Read through the record index, because the row being painted is usually not the query's
        // current one.
        const Variant v = cxGrid1DBTableView1->DataController().FieldValue(info.RecordIndex, grdAtivo->FieldName());
        // Any flag value other than "1" counts as inactive and is drawn in red; without the flag
        // panel all rows stay black.
        inativo = v.AsString() != "1";
    }
    info.TextColor = inativo ? QColor(Qt::red) : QColor(Qt::black);
}

} // namespace qk::framework
