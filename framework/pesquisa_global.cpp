/*
 * Runs modal lookups over a SQL statement and hands back one column of the row the user accepts.
 * The first dialog binds a word to a parameter of the caller's own statement; the other two share
 * a base class that writes a field, operator and value condition into the statement text. Control
 * goes from opening Query, through ShowModal, where the key, button and title handlers close and
 * reopen it, to reading the accepted row. The OK handlers only set the modal result, so the row
 * must be read before Query is closed.
 */
#include "framework/pesquisa_global.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "framework/painel_pesquisa.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/ui/application.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/dialogs.h"

namespace qk::framework {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

// A tool-bar button shows and hides through its action in the bar.
void MostraBotao(QToolBar* barra, QToolButton* botao, bool visivel) {
    for (QAction* a : barra->actions())
        if (barra->widgetForAction(a) == botao) a->setVisible(visivel);
}

bool EhEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

QPushButton* BotaoPainel(QWidget* pai, const char* nome, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(nome);
    // Enter belongs to the dialog's own key rules, never to a default button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QAction* Acao(QWidget* dono, const char* nome, const char* texto) {
    auto* a = new QAction(QString::fromUtf8(texto), dono);
    a->setObjectName(nome);
    return a;
}

// The shared parts of the dialogs: caption, tool bar with OK and Cancela, grid.
void MontaBase(qk::ui::TForm* form, TToolBarStrip& strip, QToolButton*& ok, QToolButton*& cancela,
               qk::ui::TDBGrid*& grid, qk::db::TQuery& query, qk::db::TDataSource& fonte) {
    // ok, cancela and grid are references to the form's own members, which hold nothing yet, so a
    // constructor has to call this before it touches any of them. query and fonte are members of
    // the form too and are wired to the grid by pointer only.
    form->SetCaption("Pesquisa ");
    form->resize(620, 420);
    BuildToolBarStrip(form, strip);
    ok = AddToolButton(strip.ToolBar1, "B_OK", "&OK", "");
    cancela = AddToolButton(strip.ToolBar1, "B_Cancela", "&Cancela", "");
    query.Name = "Query";
    query.DatabaseName = kDataBasePesquisa;
    // The search runs the user's word and choices: a read, never a change.
    query.SetUserText(true);
    fonte.Name = "DataSource1";
    fonte.SetDataSet(&query);
    // The grid is created here but not placed: each constructor adds its own panel to the layout
    // first and the grid after it, which puts the panel on top.
    grid = new qk::ui::TDBGrid(form);
    grid->setObjectName("DBGrid1");
    grid->SetReadOnly(true);
    grid->SetDataSource(&fonte);
    // Teclas has to see a key before the focused control handles it; otherwise Enter in a panel
    // field would not reach the dialog's rules.
    form->KeyPreview = true;
}

} // namespace

// ---------------------------------------------------------------- TF_PesquisaGlobal

TF_PesquisaGlobal::TF_PesquisaGlobal(qk::ui::TApplication* app, QWidget* parent) : qk::ui::TForm(app, parent) {
    SetName("F_PesquisaGlobal");
    MontaBase(this, *this, B_OK, B_Cancela, DBGrid1, Query, DataSource1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(Panel1);
    auto* rotulo = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    RadioButton1 = NovoRadio(Panel1, "RadioButton1", "Conteúdo", true,
                         "Considera o conteúdo do campo para executar a pesquisa");
    RadioButton2 = NovoRadio(Panel1, "RadioButton2", "Iniciado por", false,
                         "Considera o início do campo para executar a pesquisa");
    RadioButton3 = NovoRadio(Panel1, "RadioButton3", "Finalizado por", false,
                         "Considera o final do campo para executar a pesquisa");
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName("Word_Search");
    B_Pesquisa = BotaoPainel(Panel1, "B_Pesquisa", "&Pesquisar");
    g->addWidget(rotulo, 0, 0);
    g->addWidget(RadioButton1, 0, 1);
    g->addWidget(RadioButton2, 0, 2);
    g->addWidget(RadioButton3, 0, 3);
    g->addWidget(Word_Search, 1, 0, 1, 3);
    g->addWidget(B_Pesquisa, 1, 3);
    Client->addWidget(Panel1);
    // Stretch 1 gives the grid the spare height; the panel keeps its natural size.
    Client->addWidget(DBGrid1, 1);

    Localizar1 = Acao(this, "Localizar1", "&Localizar");
    Pesquisar1 = Acao(this, "Pesquisar1", "&Pesquisar");
    Pesquisar1->setShortcut(Qt::Key_F3);
    Cancela1 = Acao(this, "Cancela1", "Cancela");
    Cancela1->setShortcut(Qt::Key_Escape);

    // An exception must not travel through Qt's signal dispatch, and the handlers can throw from
    // the database work, so each slot runs inside Guarded.
    connect(B_OK, &QToolButton::clicked, this, [this] { Guarded([this] { B_OKClick(); }); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { Guarded([this] { B_CancelaClick(); }); });
    connect(B_Pesquisa, &QPushButton::clicked, this, [this] { Guarded([this] { B_PesquisaClick(); }); });
    connect(Localizar1, &QAction::triggered, this, [this] { Guarded([this] { B_PesquisaClick(); }); });
    connect(Pesquisar1, &QAction::triggered, this, [this] { Guarded([this] { B_PesquisaClick(); }); });
    connect(Cancela1, &QAction::triggered, this, [this] { Guarded([this] { B_CancelaClick(); }); });
    DBGrid1->OnDblClick = [this] { B_OKClick(); };
    DBGrid1->OnTitleClick = [this](qk::ui::TColumn& c) { DBGrid1TitleClick(c.FieldName); };
    OnShow = [this] { FormShow(); };
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers mods) { Teclas(key, mods); };
}

// Query and DataSource1 are members and die before the base class deletes its child widgets, so
// the grid would outlive them with a pointer to a dead source. The links are cut from the grid
// inwards, and the query is closed last.
TF_PesquisaGlobal::~TF_PesquisaGlobal() {
    DBGrid1->SetDataSource(nullptr);
    DataSource1.SetDataSet(nullptr);
    Query.Close();
}

// Gives Enter a meaning by focus: in the search panel it searches and moves to the grid, in the
// grid it accepts the row. Setting key to 0 marks it as used, so the focused control does not act
// on it again. F3 and Escape are handled here only when the grid has the focus.
void TF_PesquisaGlobal::Teclas(int& key, Qt::KeyboardModifiers) {
    QWidget* ativo = ActiveControl();
    const bool naGrade = ativo == DBGrid1;
    const bool noPainel = ativo && Panel1->isAncestorOf(ativo);
    if (EhEnter(key) && noPainel) {
        key = 0;
        Localizar1->trigger();
        DBGrid1->setFocus();
    } else if (EhEnter(key) && naGrade) {
        key = 0;
        B_OKClick();
    } else if (key == Qt::Key_F3 && naGrade) {
        key = 0;
        if (Pesquisar1->isEnabled()) Pesquisar1->trigger();
    } else if (key == Qt::Key_Escape && naGrade) {
        key = 0;
        Cancela1->trigger();
    }
}

// Runs at each show and opens the query itself, so the caller only has to set Query's text,
// ResultField and WordSearch beforehand. With WordSearch set, the statement must have a
// :WordSearch parameter; without it the parameter is not touched and the panel is hidden.
void TF_PesquisaGlobal::FormShow() {
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->setVisible(true);
        Word_Search->setFocus();
        TModoPesquisa modo = RadioButton1->isChecked()   ? TModoPesquisa::Conteudo
                             : RadioButton2->isChecked() ? TModoPesquisa::IniciadoPor
                                                         : TModoPesquisa::FinalizadoPor;
        // The word was cleared just above, so the first listing uses the pattern of an empty word
        // in whichever mode is still chosen from the last time.
        Query.ParamByName("WordSearch").SetAsString(PadraoWordSearch(Word_Search->text().toStdString(), modo));
    } else {
        Panel1->setVisible(false);
    }
    // Closing first makes Open run the statement again with the new parameter value.
    Query.Close();
    Query.Open();
}

// The statement text stays as it is; only the parameter value changes, so an order set by a title
// click survives the search.
void TF_PesquisaGlobal::B_PesquisaClick() {
    TModoPesquisa modo = RadioButton1->isChecked()   ? TModoPesquisa::Conteudo
                         : RadioButton2->isChecked() ? TModoPesquisa::IniciadoPor
                                                     : TModoPesquisa::FinalizadoPor;
    Query.ParamByName("WordSearch").SetAsString(PadraoWordSearch(Word_Search->text().toStdString(), modo));
    Query.Close();
    Query.Open();
}

// Only ends ShowModal. Open reads the row afterwards, from the position where the cursor stands at
// that moment.
void TF_PesquisaGlobal::B_OKClick() { SetModalResult(qk::ui::mrOk); }
void TF_PesquisaGlobal::B_CancelaClick() { SetModalResult(qk::ui::mrCancel); }

// ShowModal blocks until the user decides. The value is read while the query is still open, and
// the query is closed on every way out, including an exception. Any result but OK gives a Null
// variant.
Variant TF_PesquisaGlobal::Open() {
    Variant resultado;
    try {
        if (ShowModal() == qk::ui::mrOk && Query.Active()) {
            // ResultField counts from 1 and Fields from 0, so ResultField 1 reads Fields(0).
            resultado = Query.Fields(ResultField - 1).Value();
            // The row is collected apart and moved in at the end, so a failure halfway leaves the
            // previous Results whole. After a cancel, Results still holds the last accepted row.
            std::vector<Variant> linha;
            for (int i = 0; i < Query.FieldCount(); ++i) linha.push_back(Query.Fields(i).Value());
            Results = std::move(linha);
        }
    } catch (...) {
        Query.Close();
        throw;
    }
    Query.Close();
    return resultado;
}

// Valid indexes run from 1 to the number of columns kept. Before the first accepted lookup the
// list is empty, so any index throws, as 0 does later on.
Variant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > int(Results.size())) throw qk::Exception("Índice de resultado inválido.");
    return Results[size_t(index - 1)];
}

// Rewrites the statement with a new order and reopens it. The old text and parameter values are
// saved first, because the text is cleared on the way and must come back if the database refuses
// the new order.
void TF_PesquisaGlobal::DBGrid1TitleClick(const std::string& fieldName) {
    qk::ui::TWaitCursor ampulheta;
    const std::string antigo = Query.SQL().Text();
    const qk::db::TParams parametros = Query.Params();
    try {
        Query.Close();
        Query.SQL().Clear();
        Query.SQL().Add(OrdenaAlternando(antigo, fieldName));
        // The values go back after the new text is in place and before Open, so that the current
        // word search still applies to the reordered list.
        Query.Params().AssignValues(parametros);
        Query.Open();
    } catch (const qk::EAbort&) {
        // An abort is a silent stop, so it must pass before the general handler below could show a
        // message for it.
        throw;
    } catch (...) {
        qk::ui::MessageDlg("Erro no filtro!", qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        Query.Close();
        Query.SQL().SetText(antigo);
        Query.Params().AssignValues(parametros);
        Query.Open();
        // The old listing is back and the user has been told; the abort stops the caller without a
        // second message.
        qk::Abort();
    }
}

// ---------------------------------------------------------------- TF_PesquisaGlobal2 / 5

TF_PesquisaCondicao::TF_PesquisaCondicao(qk::ui::TApplication* app, bool variante5, QWidget* parent)
    : qk::ui::TForm(app, parent), variante5_(variante5) {
    // Has to come first: the lines below use ToolBar1 and DBGrid1, which it creates.
    MontaBase(this, *this, B_OK, B_Cancela, DBGrid1, Query, DataSource1);
    if (variante5_) {
        B_Localiza = AddToolButton(ToolBar1, "B_Localiza", "&Localizar", "Localiza um registro");
        B_Localiza->setEnabled(false);
    }

    const TPainelCondicao painel = MontaPainelCondicao(this, variante5_ ? OperadoresPesquisa5() : OperadoresPesquisa2());
    Panel1 = painel.Painel;
    ComboBox1 = painel.Campo;
    ComboBox2 = painel.Operador;
    Word_Search = painel.Palavra;
    B_Pesquisa = BotaoPainel(Panel1, "B_Pesquisa", "&Pesquisar");
    const TEscolhaCaixa caixa = MontaEscolhaCaixa(Panel1);
    RadioMaiuscula = caixa.Maiusculas;
    RadioMinuscula = caixa.Minusculas;
    RadioIdentico = caixa.Identico;
    painel.Grade->addWidget(B_Pesquisa, 0, 3);
    painel.Grade->addLayout(caixa.Linha, 1, 0, 1, 4);
    // The two variants start a search from different places: one from this button in the panel,
    // the other from B_Localiza in the tool bar.
    B_Pesquisa->setVisible(!variante5_);
    Client->addWidget(Panel1);
    Client->addWidget(DBGrid1, 1);

    Pesquisar1 = Acao(this, "Pesquisar1", variante5_ ? "&Localizar" : "&Pesquisar");
    Cancela1 = Acao(this, "Cancela1", "Cancela");

    connect(B_OK, &QToolButton::clicked, this, [this] { Guarded([this] { B_OKClick(); }); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { Guarded([this] { B_CancelaClick(); }); });
    connect(B_Pesquisa, &QPushButton::clicked, this, [this] { Guarded([this] { Pesquisa(); }); });
    // B_Localiza stays null when variante5_ is false, so it must not be connected or enabled
    // there. Where it exists, it is enabled only while the search text is not empty.
    if (B_Localiza) {
        connect(B_Localiza, &QToolButton::clicked, this, [this] { Guarded([this] { Pesquisa(); }); });
        connect(Word_Search, &QLineEdit::textChanged, this,
                [this](const QString& t) { B_Localiza->setEnabled(!t.isEmpty()); });
    }
    connect(Pesquisar1, &QAction::triggered, this, [this] { Guarded([this] { Pesquisa(); }); });
    connect(Cancela1, &QAction::triggered, this, [this] { Guarded([this] { B_CancelaClick(); }); });
    DBGrid1->OnDblClick = [this] { B_OKClick(); };
    DBGrid1->OnTitleClick = [this](qk::ui::TColumn& c) { DBGrid1TitleClick(c.FieldName); };
    OnShow = [this] { FormShow(); };
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers mods) { Teclas(key, mods); };
}

// Cuts the grid and the source loose before the members die, as the child widgets are deleted
// later by the base class.
TF_PesquisaCondicao::~TF_PesquisaCondicao() {
    DBGrid1->SetDataSource(nullptr);
    DataSource1.SetDataSet(nullptr);
    // The callback holds a pointer to the derived object, whose part is already destroyed when
    // this destructor runs, so it is dropped before the query is touched again.
    Query.AfterOpen = nullptr;
    Query.Close();
}

// Only two of the three radio buttons are passed; the third choice is what remains when neither is
// checked.
TCaixaPesquisa TF_PesquisaCondicao::Caixa() const { return CaixaEscolhida(RadioMaiuscula, RadioMinuscula); }

// Escape and F3 work from any control here. Enter accepts in the grid and searches in the text
// field; on the field and operator lists it searches when variante5_ is false and accepts when it
// is true.
void TF_PesquisaCondicao::Teclas(int& key, Qt::KeyboardModifiers) {
    QWidget* ativo = ActiveControl();
    const bool naGrade = ativo == DBGrid1;
    const bool noTexto = ativo == Word_Search;
    const bool noPainel = ativo && Panel1->isAncestorOf(ativo);
    if (key == Qt::Key_Escape) {
        key = 0;
        Cancela1->trigger();
    } else if (key == Qt::Key_F3) {
        key = 0;
        if (Pesquisar1->isEnabled()) Pesquisar1->trigger();
    } else if (EhEnter(key) && naGrade) {
        key = 0;
        B_OKClick();
    } else if (EhEnter(key) && (noTexto || (noPainel && !variante5_))) {
        key = 0;
        // The search ends with a silent abort when it leaves the user a
        // choice to make; the focus then stays where it is.
        Pesquisa();
        DBGrid1->setFocus();
    } else if (EhEnter(key) && variante5_ && (ativo == ComboBox1 || ativo == ComboBox2)) {
        key = 0;
        B_OKClick();
    }
}

// Puts the dialog in the state for one lookup: it opens the statement, then shows or hides the
// search parts by style, then fills the lists. The open has to come first, as the field list is
// read from the open query. orderField is ignored unless variante5_ is true.
void TF_PesquisaCondicao::PrepararConsulta(const std::string& sql, int defaultField, int defaultOperator,
                                           pgStyle style, const std::string& orderField) {
    Query.Close();
    Query.SQL().Assign(MontaSqlPesquisa(sql, variante5_ ? orderField : std::string()));
    Query.Open();
    // Stored only after the open succeeded, so a failed statement leaves the earlier style in
    // force.
    style_ = style;
    const bool pesquisa = style == pgWordSearch;
    if (variante5_)
        MostraBotao(ToolBar1, B_Localiza, pesquisa);
    else
        B_Pesquisa->setVisible(pesquisa);
    Panel1->setVisible(pesquisa);
    Pesquisar1->setEnabled(pesquisa);
    if (pesquisa) {
        ComboBox1->clear();
        for (const auto& nome : Query.FieldNames()) ComboBox1->addItem(QString::fromStdString(nome));
        // The default counts from 1. With three fields, 2 selects index 1, while 0 or 4 selects
        // nothing. The explicit -1 is needed because a combo box selects its first item by itself
        // when it is filled.
        ComboBox1->setCurrentIndex(defaultField >= 1 && defaultField <= ComboBox1->count() ? defaultField - 1 : -1);
        ComboBox2->setCurrentIndex(defaultOperator >= 1 && defaultOperator <= ComboBox2->count() ? defaultOperator - 1
                                                                                                   : -1);
        // ROWID leaves the list only after the default was applied, so defaultField counts the
        // statement's columns with ROWID included. For ROWID, CODIGO, NOME a default of 2 means
        // CODIGO, and Qt keeps it selected when the item before it goes. The loop runs backwards
        // so a removal does not shift items still to be checked.
        if (variante5_) {
            for (int i = ComboBox1->count() - 1; i >= 0; --i)
                if (qk::UpperCase(ComboBox1->itemText(i).toStdString()) == "ROWID") ComboBox1->removeItem(i);
        }
    }
}

// In search mode the old word is selected, so typing replaces it. Without search mode the variant
// with variante5_ set goes straight to the grid.
void TF_PesquisaCondicao::FormShow() {
    if (variante5_) {
        if (ModoPesquisa()) {
            Word_Search->setFocus();
            Word_Search->selectAll();
        } else {
            DBGrid1->setFocus();
        }
    } else if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled()) {
        Word_Search->setFocus();
    }
}

// Needs the query opened by PrepararConsulta. resultField counts from 1; a cancel gives Null, and
// the query is closed on every way out.
Variant TF_PesquisaCondicao::Mostrar(int resultField) {
    Variant resultado;
    try {
        if (ShowModal() == qk::ui::mrOk && Query.Active()) resultado = Query.Fields(resultField - 1).Value();
    } catch (...) {
        Query.Close();
        throw;
    }
    Query.Close();
    return resultado;
}

void TF_PesquisaCondicao::Pesquisa() {
    qk::ui::TWaitCursor ampulheta;
    const TCondicaoPesquisa c = CondicaoPesquisa(ComboBox1->currentText().toStdString(),
                                                 ComboBox2->currentText().toStdString(),
                                                 Word_Search->text().toStdString(), Caixa());
    // The lines are changed in a copy, so if building the condition throws, the query stays open
    // with its old listing.
    qk::db::TStringList linhas = Query.SQL();
    const bool temMarca = GravaCondicao(linhas, c.linhaWhere);
    Query.Close();
    Query.SQL().Assign(linhas);
    // The parameter exists only when the condition was written at a marker, and it must be set
    // between the new text and Open.
    if (temMarca) Query.ParamByName(kParametroPesquisa).SetAsString(c.valor);
    Query.Open();
    // A hook for what follows a search. It does nothing in the base class, and an override may end
    // with an abort, so nothing that must run should come after it.
    AposPesquisa();
}

// Edits the current lines rather than the caller's original text, which is how the search
// condition survives the new order.
void TF_PesquisaCondicao::DBGrid1TitleClick(const std::string& fieldName) {
    qk::ui::TWaitCursor ampulheta;
    qk::db::TStringList linhas = Query.SQL();
    OrdenaPorCampo(linhas, fieldName);
    Query.Close();
    Query.SQL().Assign(linhas);   // the search value keeps its parameter
    Query.Open();
}

void TF_PesquisaCondicao::B_OKClick() { SetModalResult(qk::ui::mrOk); }
void TF_PesquisaCondicao::B_CancelaClick() { SetModalResult(qk::ui::mrCancel); }

TF_PesquisaGlobal2::TF_PesquisaGlobal2(qk::ui::TApplication* app, QWidget* parent)
    : TF_PesquisaCondicao(app, false, parent) {
    SetName("F_PesquisaGlobal2");
}

// Only the preparation needs its own cleanup here, since Mostrar closes the query itself.
Variant TF_PesquisaGlobal2::Open(const std::string& sql, int resultField, int defaultField, int defaultOperator,
                                 pgStyle style) {
    try {
        PrepararConsulta(sql, defaultField, defaultOperator, style);
    } catch (...) {
        Query.Close();
        throw;
    }
    return Mostrar(resultField);
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(qk::ui::TApplication* app, QWidget* parent)
    : TF_PesquisaCondicao(app, true, parent) {
    SetName("F_PesquisaGlobal5");
    // Set after the base constructor, which does not open the query, so the first opening already
    // hides ROWID.
    Query.AfterOpen = [this](qk::db::TDataSet&) { QueryAfterOpen(); };
}

Variant TF_PesquisaGlobal5::Open(const std::string& sql, int resultField, int defaultField, int defaultOperator,
                                 pgStyle style, const std::string& orderField) {
    try {
        PrepararConsulta(sql, defaultField, defaultOperator, style, orderField);
    } catch (...) {
        Query.Close();
        throw;
    }
    return Mostrar(resultField);
}

// Reopening happens on preparation, search and title click, so the column is hidden again each
// time. The grid is told to rebuild its columns only if a field was really hidden.
void TF_PesquisaGlobal5::QueryAfterOpen() {
    bool mudou = false;
    for (int i = 0; i < Query.FieldCount(); ++i) {
        auto& f = Query.Fields(i);
        if (qk::UpperCase(f.FieldName()) == "ROWID") {
            f.Visible = false;
            mudou = true;
        }
    }
    if (mudou) DBGrid1->ColumnsChanged();
}

// An empty result returns normally, so Enter in the search text then moves the focus to the grid.
// One row is accepted on the spot.
void TF_PesquisaGlobal5::AposPesquisa() {
    if (Query.IsEmpty()) return;
    Query.First();
    int n = 0;
    // Stops at two, since one or more than one is all that matters; a long result is not read
    // through.
    while (!Query.Eof() && n < 2) {
        ++n;
        Query.Next();
    }
    if (n == 1) {
        // The count has moved the cursor past the row, and Mostrar reads the current one, so it
        // must go back before the click.
        Query.First();
        B_OK->click();
        return;
    }
    Query.First();
    // Leaves Pesquisa by exception, which makes Teclas skip its move of the focus to the grid.
    qk::Abort();
}

} // namespace qk::framework
