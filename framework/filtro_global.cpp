/*
 * Lets the user compose a criterion and a sort list for a caller's query and returns the complete
 * SELECT made from them. The caller sets the base statement and the earlier choices first, then
 * calls Filtro, which loads the fields and either shows the dialog or confirms at once. Most
 * buttons only append text to the memo or move items between lists, and the final statement is
 * read from those controls. Confirming builds a test statement and a result statement from the
 * same parts and runs the first, so an error in the criterion is reported while the dialog is
 * still open.
 */
#include "framework/filtro_global.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/pesquisa_sql.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/quoting.h"
#include "platform/db/fields.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace qk::framework {

namespace {

// This has to stay the same text as the marker the list form searches for on a title click;
// otherwise sorting would wrap the statement instead of replacing its order.
constexpr const char* kMarcadorOrderBy = "/* Clausula ORDER BY */";

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// A descending item of the sort list ends in this, exactly.
constexpr const char* kDesc = " desc";
// The 5 is the length of kDesc, here and wherever the suffix is cut off, so the two have to change
// together.
bool TerminaEmDesc(const std::string& s) { return s.size() >= 5 && s.compare(s.size() - 5, 5, kDesc) == 0; }

// A class missing from this list is treated as text, and its value is written as a quoted literal.
bool EhCampoNumerico(const std::string& classe) {
    return classe == "TFloatField" || classe == "TBCDField" || classe == "TIntegerField" ||
           classe == "TSmallintField" || classe == "TLargeintField" || classe == "TWordField" ||
           classe == "TCurrencyField" || classe == "TAutoIncField";
}

// A number as typed ("12", "-3", "12.5" or "12,5"); written with a decimal point.
bool NumeroDigitado(const std::string& valor, std::string& sql) {
    // Checks and rewrites in one pass: "12,5" gives 12.5, "1.234,56" is refused at its second
    // separator, and a lone "-" or "," is refused for lack of a digit. The output argument is
    // written only on success.
    std::string v = qk::Trim(valor);
    size_t i = 0;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
    bool digitos = false, separador = false;
    std::string r = v.substr(0, i);
    for (; i < v.size(); ++i) {
        char c = v[i];
        if (c >= '0' && c <= '9') {
            digitos = true;
            r += c;
        } else if ((c == '.' || c == ',') && !separador) {
            separador = true;
            r += '.';
        } else {
            return false;
        }
    }
    if (!digitos) return false;
    sql = r;
    return true;
}

} // namespace

// Moves the closing quote of each descending item to the end of its field name, because the comma
// text quotes an item with a blank as a whole. For "PRECO desc",NOME the blank is at position 6:
// the quote at 11 is erased and one is inserted at 6, giving "PRECO" desc,NOME. The loop ends once
// no desc is followed by a quote.
std::string FormataClassificacao(const std::string& commaText) {
    std::string r = qk::Trim(commaText);
    for (;;) {
        std::string lower = qk::LowerCase(r);
        size_t p = lower.find(" desc\"");
        if (p == std::string::npos) break;
        r.erase(p + 5, 1);      // the closing quote after "desc"
        r.insert(p, "\"");      // a quote before the blank
    }
    return r;
}

// Walks the text once, tracking whether it is outside quotes, in a string or in a quoted name.
// Semicolons, comment marks and parentheses matter only outside, so NOME = 'a;b' passes.
void ChecaCondicaoFiltro(const std::string& condicao) {
    enum { Normal, Simples, Duplas } estado = Normal;
    // Counts the open parentheses and may not drop below 0, even if the totals match: "a) or (b"
    // fails at its first closing one, which would otherwise end the parenthesis that MontaComandos
    // puts around the criterion.
    int nivel = 0;
    for (size_t i = 0; i < condicao.size(); ++i) {
        const char c = condicao[i];
        const char prox = i + 1 < condicao.size() ? condicao[i + 1] : '\0';
        switch (estado) {
        case Simples:
            if (c == '\'') {
                // A doubled quote stands for one quote inside the literal, so both are skipped and
                // 'D''Agua' remains a single string.
                if (prox == '\'') ++i;
                else estado = Normal;
            }
            break;
        case Duplas:
            if (c == '"') {
                if (prox == '"') ++i;
                else estado = Normal;
            }
            break;
        case Normal:
            if (c == ';') throw qk::Exception("O critério não pode conter \";\" fora de aspas.");
            // A comment opened in the criterion would hide the closing parenthesis and the
            // conditions that MontaComandos writes after it.
            if ((c == '-' && prox == '-') || (c == '/' && prox == '*') || (c == '*' && prox == '/'))
                throw qk::Exception("O critério não pode conter comentários.");
            if (c == '\'') estado = Simples;
            else if (c == '"') estado = Duplas;
            else if (c == '(') ++nivel;
            else if (c == ')' && --nivel < 0) throw qk::Exception("Parênteses não balanceados no critério.");
            break;
        }
    }
    // An open quote would run on into the text added after the criterion.
    if (estado != Normal) throw qk::Exception("Aspas não fechadas no critério.");
    if (nivel != 0) throw qk::Exception("Parênteses não balanceados no critério.");
}

std::string MensagemErroFiltro(const std::string& erro) {
    return "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r" + erro;
}

TF_FiltroGlobal::TF_FiltroGlobal(qk::ui::TApplication* app, QWidget* parent) : qk::ui::TForm(app, parent) {
    SetName("F_FiltroGlobal");
    SetCaption("Filtro");
    BuildToolBarStrip(this, *this);
    Query1.SetUserText(true);   // the test run of the user's criterion
    B_OK = AddToolButton(ToolBar1, "B_OK", "&OK", "");
    B_Cancela = AddToolButton(ToolBar1, "B_Cancela", "&Cancela", "");

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    Client->addWidget(PageControl1);

    // Page "Critério de Seleção".
    auto* pagina1 = new QWidget(PageControl1);
    auto* g1 = new QGridLayout(pagina1);
    ListFieldWhere = new QListWidget(pagina1);
    ListFieldWhere->setObjectName("ListFieldWhere");
    ListFieldWhere->setSortingEnabled(true);
    MemoWhere = new QPlainTextEdit(pagina1);
    MemoWhere->setObjectName("MemoWhere");
    g1->addWidget(new QLabel("Campos disponíveis", pagina1), 0, 0);
    g1->addWidget(new QLabel("Critério", pagina1), 0, 1);
    g1->addWidget(ListFieldWhere, 1, 0);
    g1->addWidget(MemoWhere, 1, 1);
    auto* botoesMemo = new QHBoxLayout();
    B_Limpar = new QPushButton("&Limpar", pagina1);
    B_Limpar->setObjectName("B_Limpar");
    B_Restaurar = new QPushButton("&Restaurar", pagina1);
    B_Restaurar->setObjectName("B_Restaurar");
    botoesMemo->addWidget(B_Limpar);
    botoesMemo->addWidget(B_Restaurar);
    botoesMemo->addStretch();
    g1->addLayout(botoesMemo, 2, 1);
    auto* grupo = new QGroupBox("Operadores", pagina1);
    auto* go = new QGridLayout(grupo);
    auto botao = [grupo, go](const char* nome, const char* texto, const char* dica, int lin, int col) {
        auto* b = new QPushButton(QString::fromUtf8(texto), grupo);
        b->setObjectName(nome);
        if (*dica) b->setToolTip(QString::fromUtf8(dica));
        go->addWidget(b, lin, col);
        return b;
    };
    B_Igual = botao("B_Igual", "=", "Igual", 0, 0);
    B_Diferente = botao("B_Diferente", "<>", "Diferente", 0, 1);
    B_Menor = botao("B_Menor", "<", "Menor", 0, 2);
    B_Maior = botao("B_Maior", ">", "Maior", 0, 3);
    B_MenorIgual = botao("B_MenorIgual", "<=", "Menor ou Igual", 1, 0);
    B_MaiorIgual = botao("B_MaiorIgual", ">=", "Maior ou Igual", 1, 1);
    B_E = botao("B_E", "E", "", 1, 2);
    B_OU = botao("B_OU", "OU", "", 1, 3);
    B_AbreParenteses = botao("B_AbreParenteses", "(", "Abre Parênteses", 2, 0);
    B_FechaParenteses = botao("B_FechaParenteses", ")", "Fecha Parênteses", 2, 1);
    B_Periodo = botao("B_Periodo", "Período", "", 2, 2);
    B_IniciadoPor = botao("B_IniciadoPor", "Iniciado por", "", 3, 0);
    B_Contendo = botao("B_Contendo", "Contendo", "", 3, 1);
    B_FinalizadoPor = botao("B_FinalizadoPor", "Finalizado por", "", 3, 2);
    g1->addWidget(grupo, 3, 0, 1, 2);
    PageControl1->addTab(pagina1, "Critério de Seleção");

    // Page "Classificação".
    auto* pagina2 = new QWidget(PageControl1);
    auto* g2 = new QGridLayout(pagina2);
    ListFieldOrder = new QListWidget(pagina2);
    ListFieldOrder->setObjectName("ListFieldOrder");
    ListFieldOrder->setSortingEnabled(true);
    // Unlike the two lists of available fields, this one is not sorted: its item order is the
    // order of the sort keys.
    ListFieldOrderSelect = new QListWidget(pagina2);
    ListFieldOrderSelect->setObjectName("ListFieldOrderSelect");
    B_adiciona = new QPushButton("&Adiciona >>", pagina2);
    B_adiciona->setObjectName("B_adiciona");
    B_Remove = new QPushButton("<< &Remove", pagina2);
    B_Remove->setObjectName("B_Remove");
    CheckBoxDecrescente = new QCheckBox("Decrescente", pagina2);
    CheckBoxDecrescente->setObjectName("CheckBoxDecrescente");
    auto* meio = new QVBoxLayout();
    meio->addStretch();
    meio->addWidget(B_adiciona);
    meio->addWidget(B_Remove);
    meio->addWidget(CheckBoxDecrescente);
    meio->addStretch();
    g2->addWidget(new QLabel("Campos disponíveis", pagina2), 0, 0);
    g2->addWidget(new QLabel("Classificar por", pagina2), 0, 2);
    g2->addWidget(ListFieldOrder, 1, 0);
    g2->addLayout(meio, 1, 1);
    g2->addWidget(ListFieldOrderSelect, 1, 2);
    PageControl1->addTab(pagina2, "Classificação");

    Query1.Name = "Query1";
    Query1.DatabaseName = "Data_Base";

    // The action is copied into the connection, so the temporary lambdas passed below may go away.
    auto liga = [this](QPushButton* b, std::function<void()> acao) {
        connect(b, &QPushButton::clicked, this, [this, acao] { Guarded(acao); });
    };
    connect(B_OK, &QToolButton::clicked, this, [this] { Guarded([this] { B_OKClick(); }); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { Guarded([this] { B_CancelaClick(); }); });
    liga(B_Limpar, [this] { B_LimparClick(); });
    liga(B_Restaurar, [this] { B_RestaurarClick(); });
    // Expressao returns an empty text when no field is selected or no value is typed, and
    // Acrescenta ignores that.
    liga(B_Igual, [this] { Acrescenta(Expressao("Valor igual a", "=")); });
    liga(B_Diferente, [this] { Acrescenta(Expressao("Diferente de", "<>")); });
    liga(B_Menor, [this] { Acrescenta(Expressao("Menor que", "<")); });
    liga(B_Maior, [this] { Acrescenta(Expressao("Maior que", ">")); });
    liga(B_MenorIgual, [this] { Acrescenta(Expressao("Menor ou igual a", "<=")); });
    liga(B_MaiorIgual, [this] { Acrescenta(Expressao("Maior ou igual a", ">=")); });
    liga(B_E, [this] { Acrescenta(" AND "); });
    liga(B_OU, [this] { Acrescenta(" OR "); });
    liga(B_AbreParenteses, [this] { Acrescenta(" ( "); });
    liga(B_FechaParenteses, [this] { Acrescenta(" ) "); });
    liga(B_IniciadoPor, [this] { Acrescenta(ExpressaoLike(1)); });
    liga(B_Contendo, [this] { Acrescenta(ExpressaoLike(2)); });
    liga(B_FinalizadoPor, [this] { Acrescenta(ExpressaoLike(3)); });
    liga(B_Periodo, [this] { Periodo(); });
    liga(B_adiciona, [this] { B_adicionaClick(); });
    liga(B_Remove, [this] { B_RemoveClick(); });
    connect(ListFieldOrder, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { Guarded([this] { B_adicionaClick(); }); });
    connect(ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { Guarded([this] { B_RemoveClick(); }); });
    resize(560, 420);
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

std::string TF_FiltroGlobal::Criterio() const { return S(MemoWhere->toPlainText()); }
void TF_FiltroGlobal::SetCriterio(const std::string& texto) { MemoWhere->setPlainText(Q(texto)); }

// Gives the field names kept as item data, not the captions shown. An item with a blank, such as a
// descending one, comes out in quotes, which FormataClassificacao relies on.
std::string TF_FiltroGlobal::Classificacao() const {
    qk::db::TStringList lista;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i) lista.Add(ValorItem(ListFieldOrderSelect->item(i)));
    return lista.CommaText();
}

// Rebuilding the items looks up their captions again; Filtro uses this by passing the list's own
// content once the query is known.
void TF_FiltroGlobal::SetClassificacao(const std::string& commaText) {
    qk::db::TStringList lista;
    lista.SetCommaText(commaText);
    ListFieldOrderSelect->clear();
    for (const auto& item : lista.Lines()) AcrescentaItem(ListFieldOrderSelect, item);
}

// Tries the caption given by the caller, compared without regard to case, then the field's display
// label, then the plain name. A blank caption counts as none and falls through.
std::string TF_FiltroGlobal::Legenda(const std::string& campo) const {
    const std::string chave = qk::UpperCase(campo);
    for (const auto& [nome, legenda] : LegendasCampos)
        if (qk::UpperCase(nome) == chave && !qk::Trim(legenda).empty()) return legenda;
    if (MTable)
        if (qk::db::TField* f = MTable->FindField(campo)) return f->DisplayLabel();
    return campo;
}

// The item shows a caption but carries the real value as data, which ValorItem reads back. With
// the caption Preço, the value "PRECO desc" is shown as "Preço desc"; the tooltip gives the real
// value when the two differ.
void TF_FiltroGlobal::AcrescentaItem(QListWidget* lista, const std::string& valor) {
    const bool desc = TerminaEmDesc(valor);
    const std::string campo = desc ? valor.substr(0, valor.size() - 5) : valor;
    auto* item = new QListWidgetItem(Q(Legenda(campo) + (desc ? kDesc : "")));
    item->setData(Qt::UserRole, Q(valor));
    if (item->text() != Q(valor)) item->setToolTip(Q(valor));
    lista->addItem(item);
}

std::string TF_FiltroGlobal::ValorItem(const QListWidgetItem* item) {
    const QVariant v = item->data(Qt::UserRole);
    // An item without data falls back to its visible text.
    return S(v.isValid() ? v.toString() : item->text());
}

std::string TF_FiltroGlobal::CampoSelecionado() const {
    QListWidgetItem* item = ListFieldWhere->currentItem();
    // Qt can keep a current item that is not selected, so both conditions are checked.
    if (!item || !item->isSelected()) return {};
    return ValorItem(item);
}

void TF_FiltroGlobal::Acrescenta(const std::string& fragmento) {
    if (fragmento.empty()) return;
    // The fragment goes to the end of the memo, whatever the cursor position, so the user builds
    // the criterion from left to right.
    MemoWhere->setPlainText(MemoWhere->toPlainText() + Q(fragmento));
}

std::string TF_FiltroGlobal::Filtro(qk::db::TQuery& MainTable, bool Oculto) {
    MTable = &MainTable;
    ParametersValues.clear();
    ParametersCount = MainTable.ParamCount();
    // Each parameter is stored as value, name and type. The test run and the calling list form
    // both read this order and assign by name.
    for (int i = 0; i < ParametersCount; ++i) {
        const auto& p = MainTable.Params().Items(i);
        ParametersValues.push_back({p.Value(), Variant(p.Name()), Variant(int(p.DataType()))});
    }
    const std::vector<std::string> campos = MainTable.FieldNames();
    ListFieldWhere->clear();
    ListFieldOrder->clear();
    // The sort list may already be filled from an earlier run. A field found there, plain or with
    // DESC, is not offered again; the comparison is in upper case, so "nome desc" takes NOME off
    // the available list.
    std::vector<std::string> ordem;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        ordem.push_back(qk::UpperCase(ValorItem(ListFieldOrderSelect->item(i))));
    for (const auto& campo : campos) {
        AcrescentaItem(ListFieldWhere, campo);
        const std::string u = qk::UpperCase(campo);
        bool usado = false;
        for (const auto& o : ordem) usado = usado || o == u || o == u + " DESC";
        if (!usado) AcrescentaItem(ListFieldOrder, campo);
    }
    // The sort list was filled before the query was known: its captions now.
    SetClassificacao(Classificacao());
    // This is the text that B_RestaurarClick returns to, however the memo was edited since.
    StrWhere = Criterio();
    // In a hidden run a failing test leaves through an exception, so ResultCommand is returned
    // only after the test has passed.
    if (Oculto) {
        B_OKClick();
        return ResultCommand;
    }
    if (ShowModal() == qk::ui::mrOk) return ResultCommand;
    // Cancelling returns the query's present statement, which the list form recognises as no
    // change.
    return MainTable.SQL().Text();
}

// Turns typed text into an SQL operand according to the class of the selected field; a field that
// is not found counts as text. An invalid date or number shows a message and ends in the silent
// abort, so nothing is appended to the memo.
std::string TF_FiltroGlobal::FormataValor(const std::string& valor) {
    const std::string campo = CampoSelecionado();
    qk::db::TField* f = MTable ? MTable->FindField(campo) : nullptr;
    const std::string classe = f ? f->ClassName() : "TStringField";
    if (classe == "TDateTimeField" || classe == "TDateField") {
        TDateTime data{};
        if (!qk::TryStrToDate(qk::Trim(valor), data)) {
            qk::ui::MessageDlg("Data Inválida!\n\rEstilo válido : DD/MM/AAAA", qk::ui::TMsgDlgType::mtError,
                               qk::ui::mbOK);
            qk::Abort();
        }
        // The literal is rebuilt from the parsed date, with the day first. Oracle accepts slashes
        // in the text against hyphens in the mask, as the mask does not ask for an exact match.
        return "TO_DATE('" + qk::FormatDateTime("dd/mm/yyyy", data) + "', 'DD-MM-YYYY')";
    }
    if (EhCampoNumerico(classe)) {
        if (qk::Trim(valor).empty()) return valor;   // an empty value is left for the test to refuse
        std::string numero;
        if (!NumeroDigitado(valor, numero)) {
            qk::ui::MessageDlg("Valor numérico inválido!", qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
            qk::Abort();
        }
        // The number goes in without quotes and with a decimal point, so 12,5 becomes 12.5.
        return numero;
    }
    // Text and every other kind of field: a string literal.
    return qk::SqlLiteral(valor);
}

std::string TF_FiltroGlobal::Expressao(const std::string& titulo, const std::string& operador) {
    std::string valor = qk::ui::InputBox(titulo, "", "");
    const std::string campo = CampoSelecionado();
    if (campo.empty()) {
        qk::ui::MessageDlg("Selecione um campo disponível!", qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        return {};
    }
    if (valor.empty()) return {};
    // The leading blank lets fragments be joined directly. For a numeric field PRECO, the operator
    // >= and the value 12,5, the result is "PRECO" >= 12.5.
    return " " + qk::SqlIdentifier(campo) + " " + qk::Trim(operador) + " " + FormataValor(valor);
}

std::string TF_FiltroGlobal::ExpressaoLike(int opcao) {
    const std::string campo = CampoSelecionado();
    if (campo.empty()) throw qk::Exception("Nenhum campo foi selecionado !");
    const char* titulo = opcao == 1 ? "Iniciado por" : opcao == 2 ? "Contendo" : "Finalizado por";
    std::string valor = qk::ui::InputBox(titulo, "", "");
    if (valor.empty()) return {};
    std::string v = qk::Trim(valor);
    // For "ana" the patterns are ana% for option 1, %ana% for option 2 and %ana for any other.
    // FormataValor is not used, because LIKE compares text whatever the field's class.
    std::string padrao = opcao == 1 ? v + "%" : opcao == 2 ? "%" + v + "%" : "%" + v;
    return " " + qk::SqlIdentifier(campo) + " like " + qk::SqlLiteral(padrao);
}

void TF_FiltroGlobal::Periodo() {
    const std::string campo = CampoSelecionado();
    if (campo.empty()) {
        qk::ui::MessageDlg("Selecione um campo disponível!", qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        return;
    }
    // Both limits are formatted by field class, and an invalid first value aborts before the
    // second is asked for. BETWEEN includes both limits.
    std::string inicial = FormataValor(qk::ui::InputBox("Valor Inicial", "", ""));
    std::string final_ = FormataValor(qk::ui::InputBox("Valor Final", "", ""));
    Acrescenta(" " + qk::SqlIdentifier(campo) + " BETWEEN " + inicial + " AND " + final_);
}

void TF_FiltroGlobal::B_adicionaClick() {
    QListWidgetItem* item = ListFieldOrder->currentItem();
    if (!item || !item->isSelected()) return;
    std::string nome = ValorItem(item);
    AcrescentaItem(ListFieldOrderSelect, CheckBoxDecrescente->isChecked() ? nome + kDesc : nome);
    // takeItem removes the item from the list and hands over its ownership, so it has to be
    // deleted here. The name was copied out before.
    delete ListFieldOrder->takeItem(ListFieldOrder->row(item));
}

void TF_FiltroGlobal::B_RemoveClick() {
    QListWidgetItem* item = ListFieldOrderSelect->currentItem();
    if (!item || !item->isSelected()) return;
    std::string nome = ValorItem(item);
    // The suffix belongs to the sort list only, so the field returns to the available list as a
    // plain name.
    if (TerminaEmDesc(nome)) nome.erase(nome.size() - 5);
    AcrescentaItem(ListFieldOrder, nome);
    delete ListFieldOrderSelect->takeItem(ListFieldOrderSelect->row(item));
}

void TF_FiltroGlobal::B_LimparClick() { MemoWhere->clear(); }
void TF_FiltroGlobal::B_RestaurarClick() { SetCriterio(StrWhere); }
void TF_FiltroGlobal::B_CancelaClick() { SetModalResult(qk::ui::mrCancel); }

// Builds both statements from the same parts, so what passes the test differs from the result only
// in the condition that suppresses the rows.
void TF_FiltroGlobal::MontaComandos() {
    const std::string memo = Criterio();
    const bool temMemo = !qk::Trim(memo).empty();
    const bool temExtra = !qk::Trim(CONDICAO_EXTRA).empty();
    std::string c;
    // Separate parentheses keep an OR inside its own part: A = 1 OR B = 2 with the extra condition
    // C = 3 gives (A = 1 OR B = 2) AND (C = 3).
    if (temMemo && temExtra) c = "(" + memo + ") AND (" + CONDICAO_EXTRA + ")";
    else if (temMemo) c = "(" + memo + ")";
    else if (temExtra) c = "(" + CONDICAO_EXTRA + ")";
    std::string o;
    // The marker stands before the order clause so that a later title click can cut the statement
    // there and put its own order in place.
    if (ListFieldOrderSelect->count() > 0)
        o = std::string(kMarcadorOrderBy) + " order by " + FormataClassificacao(Classificacao());
    // As a subquery, the starting statement lets the criterion name its result columns, including
    // computed ones.
    const std::string base = "SELECT * FROM ( " + SQL_MAINTABLE + ") X";
    const std::string ct = qk::Trim(c);
    // The condition 1 = 0 lets the database check the whole statement, criterion and order
    // included, while no row can come back.
    TestCommand = base + (ct.empty() ? " where 1 = 0" : " where " + ct + " and 1 = 0") + o;
    ResultCommand = base + (ct.empty() ? "" : " where " + ct) + o;
}

void TF_FiltroGlobal::TestaComando() {
    // The criterion and the extra condition each stay inside their own
    // parentheses of this one SELECT; the sort list is field names only.
    ChecaCondicaoFiltro(Criterio());
    ChecaCondicaoFiltro(CONDICAO_EXTRA);
    // The sort list is checked in the same form in which it enters the statement.
    if (ListFieldOrderSelect->count() > 0) ChecaCondicaoFiltro(FormataClassificacao(Classificacao()));

    // The test uses the list's own session, where the result will be opened later.
    if (MTable) Query1.Session = MTable->Session;
    Query1.Close();
    Query1.SQL().Clear();
    Query1.SQL().Add(TestCommand);
    // The test needs the list's parameter values too, because the starting statement inside it may
    // refer to them.
    for (const auto& p : ParametersValues) {
        if (qk::db::TParam* q = Query1.Params().FindParam(p[1].AsString())) {
            q->SetDataType(qk::db::TFieldType(p[2].AsInteger()));
            q->SetValue(p[0]);
        }
    }
    // The test reads nothing and must change nothing: it runs in a
    // transaction (or a savepoint inside the host's) that is never committed.
    qk::db::Transaction teste(Query1.Database(), "QK_TESTE_FILTRO");
    // Both ways out close the query before teste leaves its scope, so the test's transaction ends
    // with no result still open.
    try {
        Query1.Open();
    } catch (...) {
        Query1.Close();
        throw;
    }
    Query1.Close();
}

void TF_FiltroGlobal::B_OKClick() {
    MontaComandos();
    try {
        TestaComando();
    } catch (const qk::EAbort&) {
        // A silent abort passes on without the error message shown below.
        throw;
    } catch (const qk::Exception& e) {
        qk::ui::MessageDlg(MensagemErroFiltro(e.what()), qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        // The abort skips the modal result, so the dialog stays open with the user's text; in a
        // hidden run it passes through Filtro to the caller.
        qk::Abort();
    }
    // Reached only after a successful test, this ends the dialog and makes Filtro return
    // ResultCommand.
    SetModalResult(qk::ui::mrOk);
}

} // namespace qk::framework
