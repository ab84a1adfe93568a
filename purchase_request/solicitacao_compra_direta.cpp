/*
 * Shows materials by consumption and period and turns the chosen ones into purchase request lines.
 * A run of the filter fills Q_Material, which the upper grid copies in order; grid and query are
 * matched by row position alone, so the query has to be moved to the grid's row before its fields
 * are read. Adding or changing a line edits a copy in the detail form, writes it back to Linhas
 * and redraws the lower grid, whose rows follow Linhas by index. Each activation disables the line
 * commands, and voltaDoDetalhe_ enables them again after the detail form. Failed checks show a
 * message and leave the handler with Abort.
 */
#include "purchase_request/solicitacao_compra_direta.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "frame/u_talvo.h"
#include "framework/pesquisa_global.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/ui/dialogs.h"
#include "purchase_request/confere_codigo.h"
#include "purchase_request/consulta_materiais.h"
#include "purchase_request/gravacao.h"
#include "purchase_request/utilitarios.h"

namespace qk::purchase_request {

using qk::ui::MessageDlg;
using qk::ui::TMsgDlgType;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// A code edit's number; a text that is not a number raises the conversion error.
double Codigo(const QLineEdit* e) {
    // The trim comes before the emptiness test, so an edit holding only spaces reads as 0 and " 12
    // " reads as 12.
    const std::string t = S(e->text().trimmed());
    return t.empty() ? 0 : qk::StrToFloat(t);
}
// The code to look up: none for an empty edit or 0 (every code).
Variant CodigoDe(const QLineEdit* e) {
    const double c = Codigo(e);
    return c == 0 ? Variant() : Variant(c);
}

// What a column holds: text (on the left), a code (as stored, on the right)
// or a quantity (formatted, on the right). Numbers sit on the right in every grid.
enum class Conteudo { Texto, Codigo, Numero };
// campo is the query field the material grid reads. The request grid leaves it empty, because
// MostraLinhas fills its cells by position from the line itself.
struct Coluna {
    const char* titulo;
    const char* campo;
    Conteudo conteudo;
};
// The second short name is CodigoCol because Codigo is already the function above.
constexpr Conteudo Texto = Conteudo::Texto, CodigoCol = Conteudo::Codigo;
constexpr Conteudo Numero = Conteudo::Numero;
// The material grid: band 1, then band 2 ("Sugestão") from OC_PENDENTE on.
const Coluna kColunasMaterial[] = {
    {"Código", "CODIGO_MATERIAL", CodigoCol}, {"Material", "NOME", Texto},
    {"Unid", "CODIGO_UNIDADE_MEDIDA", Texto}, {"Mês Atual", "CONSUMO_MES_ATUAL", Numero},
    {"Posição", "POSICAO", Numero}, {"XYZ", "XYZ", Texto},
    {"Mínimo", "ESTOQUE_MINIMO", Numero}, {"Máximo", "ESTOQUE_MAXIMO", Numero},
    {"Lead Time", "LEAD_TIME", Numero}, {"Média Trimestre", "MEDIA_CONSUMO", Numero},
    {"Saldo", "ESTOQUE_ATUAL", Numero}, {"Ordem Compra Pendente", "OC_PENDENTE", Numero},
    {"Consumo Ressuprimentos", "CONSUMO_RESSUPRIMENTOS", Numero}, {"Disponível", "DISPONIVEL", Numero},
    {"Sugestão", "SUGESTAO_COMPRA", Numero},
};
// Index of OC_PENDENTE in kColunasMaterial, counted from 0. A column put in or taken out before it
// means changing this number too, or AjustaBandas adds widths to the wrong band.
constexpr int kPrimeiraColunaSugestao = 11;
// The order and the count of nine have to match the array of texts in MostraLinhas, which pairs
// the two by index.
const Coluna kColunasSolicitacao[] = {
    {"Empresa", "", CodigoCol},       {"Ano", "", CodigoCol},           {"Solicitação", "", CodigoCol},
    {"Material", "", CodigoCol},      {"Nome", "", Texto},              {"Quantidade", "", Numero},
    {"Estoque Atual", "", Numero},    {"Consumo Trimestral", "", Numero}, {"Sugestão Compra", "", Numero}};

// A long column title on two lines (at the space nearest its middle): the
// numbers under it are short, and the whole grid fits a common screen.
QString TituloEmDuasLinhas(const char* titulo) {
    QString t = Q(titulo);
    // Titles of up to ten characters, such as "Lead Time" with nine, stay on one line.
    if (t.size() <= 10) return t;
    int melhor = -1;
    // "Ordem Compra Pendente" has 21 characters, so its middle is 10; the spaces stand at 5 and
    // 12, and the break goes to 12, giving "Ordem Compra" over "Pendente". The strict comparison
    // keeps the first of two spaces that are equally near.
    for (int i = 0; i < t.size(); ++i)
        if (t[i] == ' ' && (melhor < 0 || std::abs(i - t.size() / 2) < std::abs(melhor - t.size() / 2))) melhor = i;
    // A long title without a space leaves melhor at -1 and comes back unchanged.
    if (melhor >= 0) t[melhor] = '\n';
    return t;
}

// The band titles over the material grid: each band's title centred on the
// part of the band in view, so that a band scrolled half out still shows it.
class TitulosDeBanda : public QHeaderView {
public:
    explicit TitulosDeBanda(QWidget* pai) : QHeaderView(Qt::Horizontal, pai) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        // The title is centred in the rectangle it is painted in, so cutting that rectangle to the
        // viewport moves the text. A band from -300 to 500 is painted from 0 to 500, with its
        // title near 250 instead of 100. A band wholly out of view is not painted.
        const QRect visivel = rect.intersected(viewport()->rect());
        if (!visivel.isEmpty()) QHeaderView::paintSection(painter, visivel, logicalIndex);
    }
};

// The item is returned without an owner; the caller has to hand it to a grid with setItem, which
// takes it over. Text keeps the default alignment, on the left.
QTableWidgetItem* Celula(const std::string& texto, Conteudo conteudo) {
    auto* item = new QTableWidgetItem(Q(texto));
    if (conteudo != Conteudo::Texto) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// How soon after a dialog closes an activation counts as the return from it:
// half a second, as a day fraction of the system's clock (which tests set).
constexpr double kVoltaDeDialogo = 0.5 / 86400;

std::string Formata(double v) { return qk::FormatFloat("###,##0.00", v); }

// Only shows the message and returns; a caller that has to stop its action calls qk::Abort
// afterwards.
void Erro(const std::string& texto) { MessageDlg(texto, TMsgDlgType::mtError, qk::ui::mbOK); }

// The starting text "0" is the value that CodigoDe turns into "no code", so an untouched edit
// filters nothing.
QLineEdit* EditCodigo(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit("0", pai);
    e->setObjectName(nome);
    e->setMaximumWidth(90);
    return e;
}
// Starts without text, which FormShow supplies; the minimum width keeps room for a name while the
// label is empty.
QLabel* Rotulo(QWidget* pai, const char* nome) {
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    l->setMinimumWidth(220);
    return l;
}

} // namespace

// Builds the widgets from top to bottom and connects the signals last, so that setting initial
// values runs no handler. CB_Periodo starts unticked and so never signals at the start;
// FormActivate is what disables the two dates the first time.
TF_Solicitacao_Compra_Direta::TF_Solicitacao_Compra_Direta(qk::ui::TApplication* app, QWidget* parent)
    : TF_Single_Form(app, parent) {
    SetName("F_Solicitacao_Compra_Direta");
    setObjectName("F_Solicitacao_Compra_Direta");
    SetCaption("Solicitação de Compra por Consumo e Período");
    B_Sair->setToolTip("Sair da tela");
    B_Relatorio = qk::framework::AddToolButton(ToolBar1, "B_Relatorio", "&Relatório", "Exibe filtro para relatório");
    B_ImprimeResumo = qk::framework::AddToolButton(ToolBar1, "B_ImprimeResumo", "&Imprime Resumo", "Imprime Resumo");
    B_Cancela = qk::framework::AddToolButton(ToolBar1, "B_Cancela", "Ca&ncela", "Cancela");

    auto* filtro = new QGroupBox(this);
    filtro->setObjectName("Panel_Filtro");
    auto* g = new QGridLayout(filtro);
    Label_Empresa = new QLabel("Empresa", filtro);
    DBLookupComboBox1 = new QComboBox(filtro);
    DBLookupComboBox1->setObjectName("DBLookupComboBox1");
    DBLookupComboBox1->setMinimumWidth(300);
    g->addWidget(Label_Empresa, 0, 0);
    g->addWidget(DBLookupComboBox1, 0, 1, 1, 2);
    // The table holds the addresses of the member pointers, so one loop can create the edit,
    // button and name label of each code and store them in their members.
    struct {
        const char* titulo;
        QLineEdit** edit;
        const char* nome;
        QToolButton** botao;
        const char* nomeBotao;
        QLabel** rotulo;
        const char* nomeRotulo;
    } codigos[] = {
        {"Material", &Edit1, "Edit1", &B_Material, "B_Material", &L_Material, "L_Material"},
        {"Identificação", &Edit5, "Edit5", &B_Identificacao, "B_Identificacao", &L_Identificacao, "L_Identificacao"},
        {"Família", &Edit2, "Edit2", &B_Familia, "B_Familia", &L_Familia, "L_Familia"},
        {"Grupo", &Edit3, "Edit3", &B_Grupo, "B_Grupo", &L_Grupo, "L_Grupo"},
        {"Almoxarifado", &Edit4, "Edit4", &B_Almoxarifado, "B_Almoxarifado", &L_Almoxarifado, "L_Almoxarifado"},
    };
    // Row 0 holds the company, so the codes take rows 1 to 5.
    int linha = 1;
    // The buttons take no focus: pressing one does not by itself pull the focus out of the edit,
    // which would fire editingFinished and check a half-typed code before the search opens.
    for (auto& c : codigos) {
        *c.edit = EditCodigo(filtro, c.nome);
        *c.botao = new QToolButton(filtro);
        (*c.botao)->setObjectName(c.nomeBotao);
        (*c.botao)->setText("...");
        (*c.botao)->setFocusPolicy(Qt::NoFocus);
        *c.rotulo = Rotulo(filtro, c.nomeRotulo);
        g->addWidget(new QLabel(Q(c.titulo), filtro), linha, 0);
        auto* par = new QHBoxLayout();
        par->addWidget(*c.edit);
        par->addWidget(*c.botao);
        g->addLayout(par, linha, 1);
        g->addWidget(*c.rotulo, linha, 2);
        ++linha;
    }
    auto* criterios = new QGroupBox(Q("Critérios de Seleção: "), filtro);
    auto* cl = new QGridLayout(criterios);
    CB_Periodo = new QCheckBox(Q("Período"), criterios);
    CB_Periodo->setObjectName("CB_Periodo");
    DataInicial = new QLineEdit(criterios);
    DataInicial->setObjectName("DataInicial");
    DataInicial->setInputMask(kMascaraData);
    DataFinal = new QLineEdit(criterios);
    DataFinal->setObjectName("DataFinal");
    DataFinal->setInputMask(kMascaraData);
    CB_EstoqueMinimo = new QCheckBox(Q("Materiais que atingiram estoque mínimo"), criterios);
    CB_EstoqueMinimo->setObjectName("CB_EstoqueMinimo");
    cl->addWidget(CB_Periodo, 0, 0);
    cl->addWidget(DataInicial, 0, 1);
    cl->addWidget(DataFinal, 0, 2);
    cl->addWidget(CB_EstoqueMinimo, 1, 0, 1, 3);
    // The fourth column is filled beside the codes: this box spans rows 0 to 2, then come XYZ in
    // row 3, the base date in row 4 and the run button in row 5. A taller box needs the others
    // moved down.
    g->addWidget(criterios, 0, 3, 3, 1);
    auto* xyz = new QGroupBox(Q(" Classificação XYZ "), filtro);
    auto* xl = new QHBoxLayout(xyz);
    CB_X = new QCheckBox("X", xyz);
    CB_Y = new QCheckBox("Y", xyz);
    CB_Z = new QCheckBox("Z", xyz);
    // Object names are built from the captions, giving CB_X, CB_Y and CB_Z, so a changed caption
    // changes the object name as well. All three start ticked.
    for (QCheckBox* c : {CB_X, CB_Y, CB_Z}) {
        c->setObjectName(QString("CB_") + c->text());
        c->setChecked(true);
        xl->addWidget(c);
    }
    g->addWidget(xyz, 3, 3);
    auto* base = new QGroupBox("Data Base", filtro);
    auto* bl = new QHBoxLayout(base);
    DataBase = new QLineEdit(base);
    DataBase->setObjectName("DataBase");
    DataBase->setInputMask(kMascaraData);
    bl->addWidget(DataBase);
    g->addWidget(base, 4, 3);
    b_executa = new QPushButton("Executa", filtro);
    b_executa->setObjectName("b_executa");
    b_executa->setToolTip("Executa a consulta");
    g->addWidget(b_executa, 5, 3);
    // The filter may not grow above its preferred height, so spare height goes to the two grids,
    // which share it 3 to 2 by their stretch factors.
    filtro->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    Client->addWidget(filtro);

    auto* rotuloMateriais = new QLabel("Materiais", this);
    Client->addWidget(rotuloMateriais);
    Grid_Materiais = new QTableWidget(this);
    Grid_Materiais->setObjectName("Grid_Materiais");
    Grid_Materiais->setColumnCount(int(std::size(kColunasMaterial)));
    QStringList titulos;
    for (const Coluna& c : kColunasMaterial) titulos << TituloEmDuasLinhas(c.titulo);
    Grid_Materiais->setHorizontalHeaderLabels(titulos);
    Grid_Materiais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Materiais->setWordWrap(false);
    // With no rows yet this fits the columns to their titles; MostraMateriais fits them again to
    // the data.
    Grid_Materiais->resizeColumnsToContents();
    Grid_Materiais->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Scrolling by pixel lets the band titles move smoothly with the columns instead of jumping a
    // whole column at a time.
    Grid_Materiais->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Details and additions work on the current row, so only one row can be selected.
    Grid_Materiais->setSelectionMode(QAbstractItemView::SingleSelection);
    // The band titles: a header of two sections kept as wide as the columns
    // under them and scrolled with the grid.
    auto* bandas = new QStandardItemModel(0, 2, this);
    // The first band has no title of its own, but its section must exist to push the second one
    // into place.
    bandas->setHorizontalHeaderLabels({QString(), Q("Sugestão")});
    Bandas_Materiais = new TitulosDeBanda(this);
    Bandas_Materiais->setObjectName("Bandas_Materiais");
    // A header view does not own its model; the model's parent, this form, frees it.
    Bandas_Materiais->setModel(bandas);
    // Fixed stops the user from dragging the bands, while AjustaBandas can still set their widths
    // with resizeSection.
    Bandas_Materiais->setSectionResizeMode(QHeaderView::Fixed);
    Bandas_Materiais->setSectionsClickable(false);
    Bandas_Materiais->setDefaultAlignment(Qt::AlignCenter);
    auto* grade = new QWidget(this);
    auto* gl = new QVBoxLayout(grade);
    // Without margins or spacing the bands sit directly on the grid and share its left edge, which
    // the offset worked out in AjustaBandas relies on.
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(0);
    gl->addWidget(Bandas_Materiais);
    gl->addWidget(Grid_Materiais);
    Client->addWidget(grade, 3);
    // The bands depend on column widths, on the header's geometry and on the scroll position, and
    // each has its own signal, so all three lead to AjustaBandas.
    connect(Grid_Materiais->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { AjustaBandas(); });
    connect(Grid_Materiais->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { AjustaBandas(); });
    connect(Grid_Materiais->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { AjustaBandas(); });
    L_Detalhes = new QLabel(this);
    L_Detalhes->setObjectName("L_Detalhes");
    L_Detalhes->setWordWrap(true);
    Client->addWidget(L_Detalhes);
    DBMemo_Observacao = new QPlainTextEdit(this);
    DBMemo_Observacao->setObjectName("DBMemo_Observacao");
    DBMemo_Observacao->setReadOnly(true);
    DBMemo_Observacao->setMaximumHeight(40);
    auto* observacao = new QHBoxLayout();
    auto* rotuloObservacao = new QLabel(Q("Observação"), this);
    rotuloObservacao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    observacao->addWidget(rotuloObservacao);
    observacao->addWidget(DBMemo_Observacao, 1);
    Client->addLayout(observacao);

    auto* botoes = new QHBoxLayout();
    b_adiciona = new QPushButton("&Adiciona", this);
    b_adiciona->setObjectName("b_adiciona");
    b_remove = new QPushButton("Re&move", this);
    b_remove->setObjectName("b_remove");
    b_altera = new QPushButton("A&ltera", this);
    b_altera->setObjectName("b_altera");
    b_altera->setToolTip("Altera o registro corrente");
    b_seleciona = new QPushButton("S&elecionar tudo", this);
    b_seleciona->setObjectName("b_seleciona");
    b_todasObs = new QPushButton("&Todas OBS", this);
    b_todasObs->setObjectName("b_todasObs");
    for (QPushButton* b : {b_adiciona, b_remove, b_altera, b_seleciona, b_todasObs}) botoes->addWidget(b);
    botoes->addStretch(1);
    Client->addLayout(botoes);
    Grid_Solicitacao = new QTableWidget(this);
    Grid_Solicitacao->setObjectName("Grid_Solicitacao");
    Grid_Solicitacao->setColumnCount(int(std::size(kColunasSolicitacao)));
    titulos.clear();
    for (const Coluna& c : kColunasSolicitacao) titulos << Q(c.titulo);
    Grid_Solicitacao->setHorizontalHeaderLabels(titulos);
    Grid_Solicitacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Solicitacao->setWordWrap(false);
    Grid_Solicitacao->resizeColumnsToContents();
    Grid_Solicitacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click switches a row on or off without clearing the others, so selection and current row
    // can differ. Changing and removing act on the current row, not on the selected ones.
    Grid_Solicitacao->setSelectionMode(QAbstractItemView::MultiSelection);
    Client->addWidget(Grid_Solicitacao, 2);

    // One detail form is created here and used again for every added or changed line.
    F_Detalhe_Solicitacao_Direta = new TF_Detalhe_Solicitacao_Direta(app, this);

    connect(b_executa, &QPushButton::clicked, this, [this] { Executa([this] { b_executaClick(); }); });
    connect(b_adiciona, &QPushButton::clicked, this, [this] { Executa([this] { b_adicionaClick(); }); });
    connect(b_altera, &QPushButton::clicked, this, [this] { Executa([this] { b_alteraClick(); }); });
    connect(b_remove, &QPushButton::clicked, this, [this] { Executa([this] { b_removeClick(); }); });
    connect(b_seleciona, &QPushButton::clicked, this, [this] { Executa([this] { b_selecionaClick(); }); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { Executa([this] { B_CancelaClick(); }); });
    connect(B_Relatorio, &QToolButton::clicked, this, [this] { Executa([this] { B_RelatorioClick(); }); });
    connect(B_ImprimeResumo, &QToolButton::clicked, this, [this] { Executa([this] { B_ImprimeResumoClick(); }); });
    connect(b_todasObs, &QPushButton::clicked, this, [this] { Executa([this] { b_todasObsClick(); }); });
    // editingFinished comes with Enter or when the edit loses the focus; Pesquisa also emits it
    // after putting in a chosen code, so typed and looked-up codes pass the same check.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { Executa([this] { SaiMaterial(); }); });
    connect(Edit5, &QLineEdit::editingFinished, this, [this] { Executa([this] { SaiIdentificacao(); }); });
    connect(Edit2, &QLineEdit::editingFinished, this, [this] { Executa([this] { SaiFamilia(); }); });
    connect(Edit3, &QLineEdit::editingFinished, this, [this] { Executa([this] { SaiGrupo(); }); });
    connect(Edit4, &QLineEdit::editingFinished, this, [this] { Executa([this] { SaiAlmoxarifado(); }); });
    // Unticking also empties the dates, so ticking the box again starts from a blank period rather
    // than from the previous one.
    connect(CB_Periodo, &QCheckBox::toggled, this, [this](bool marcado) {
        DataInicial->setEnabled(marcado);
        DataFinal->setEnabled(marcado);
        if (!marcado) {
            DataInicial->clear();
            DataFinal->clear();
        }
    });
    // This fires for a change of column within the same row too, and each time MostraDetalhes
    // moves the query to that row and reads its observation again.
    connect(Grid_Materiais, &QTableWidget::currentCellChanged, this, [this] { Executa([this] { MostraDetalhes(); }); });
    // F3 in a code edit looks the code up.
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F3) return;
        // F3 does something only while one of the five code edits has the focus.
        QWidget* ativo = ActiveControl();
        for (QLineEdit* e : {Edit1, Edit5, Edit2, Edit3, Edit4})
            if (ativo == e) {
                // The key is passed by reference, so after a lookup the caller finds 0 in place of
                // F3.
                key = 0;
                BotaoDe(e)->click();
            }
    };
    for (QLineEdit* e : {Edit1, Edit5, Edit2, Edit3, Edit4})
        connect(BotaoDe(e), &QToolButton::clicked, this, [this, e] { Executa([this, e] { Pesquisa(e); }); });
    // Activation (the first showing included) comes from the window system.
    OnShow = [this] { FormShow(); };
    // Outside modal use the form frees itself on closing; shown modally, the close action stays as
    // it was given and the object is left to its opener.
    OnClose = [this](qk::ui::TCloseAction& action) {
        if (!Modal()) action = qk::ui::TCloseAction::caFree;
    };
    // The window opens maximized; this is the size it takes when the user restores it.
    resize(1100, 760);
    setWindowState(Qt::WindowMaximized);
}

// The grid's header and scroll bar still signal while the window's children
// are destroyed, when the band titles may be gone already.
TF_Solicitacao_Compra_Direta::~TF_Solicitacao_Compra_Direta() {
    // Drops only the connections that lead to this form; the grid keeps its own links to its
    // header and scroll bar.
    Grid_Materiais->horizontalHeader()->disconnect(this);
    Grid_Materiais->horizontalScrollBar()->disconnect(this);
}

// No choice and the entry "<Todas>" both give 0. The code comes from the item data that FormShow
// stored as a number, not from the text shown.
double TF_Solicitacao_Compra_Direta::Empresa() const {
    return DBLookupComboBox1->currentIndex() < 0 ? 0 : DBLookupComboBox1->currentData().toDouble();
}

void TF_Solicitacao_Compra_Direta::FormShow() {
    Linhas.Limpa();
    L_Material->setText(Q("<Todos>"));
    L_Grupo->setText(Q("<Todos>"));
    L_Almoxarifado->setText(Q("<Todos>"));
    L_Familia->setText(Q("<Todas>"));
    L_Identificacao->setText(Q("<Todas>"));
    DataBase->setText(Q(qk::DateToStr(qk::Date())));
    // Emptied first because FormShow runs at each showing, and the companies would otherwise be
    // listed twice.
    DBLookupComboBox1->clear();
    auto q = qk::frame::NovaQuery();
    // The first half adds the entry for every company under code 0. In the second half FM09 pads
    // the code to two digits, so company 7 reads "(07) " and the sort on the shown text follows
    // the codes. Companies without permission are left out.
    q->SQL().Add("SELECT /*PRG# 2075*/ 0 CODIGO_EMPRESA, '<Todas>' NOME FROM DUAL");
    q->SQL().Add("UNION");
    q->SQL().Add("SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, 'FM09') || ') ' || RAZAO_SOCIAL NOME");
    q->SQL().Add("  FROM TALVO_FIS.EMPRESA WHERE TALVO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1");
    q->SQL().Add(" ORDER BY 2");
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
        DBLookupComboBox1->addItem(Q(q->FieldByName("NOME").AsString()), q->FieldByName("CODIGO_EMPRESA").AsFloat());
    const Variant empresa = qk::frame::RetornaEmpresa();
    // The items hold their codes as doubles, so the value searched for is a double too; a null
    // company looks for 0.0 and finds "<Todas>". A connected company that is not in the list gives
    // -1, which clears the choice and makes Empresa() return 0.
    const int i = DBLookupComboBox1->findData(empresa.IsNull() ? 0.0 : empresa.AsFloat());
    DBLookupComboBox1->setCurrentIndex(i);
    // Hiding the combo does not switch the filter off: it keeps the connected company chosen
    // above, and b_executaClick still passes it on.
    const bool baixa = int(qk::frame::RetornaConfiguracao("UTILIZA_BAIXA_SOLICIT_COMPRA").AsFloat()) == 1;
    DBLookupComboBox1->setVisible(baixa);
    Label_Empresa->setVisible(baixa);
}

// Runs on each activation that event() lets through, including a return from another window, and
// not just when the form is first shown.
void TF_Solicitacao_Compra_Direta::FormActivate() {
    const Variant empresa = qk::frame::RetornaEmpresa();
    if (empresa.IsNull() || empresa.AsFloat() == 0) {
        Erro("ATENÇÃO: A empresa conectada é ZERO, mude a conexão para \r\nacessar os dados !");
        // Taken after the message box has closed, because event() measures from the end of the
        // warning, however long the user left it open.
        fimDoAviso_ = qk::Now();
    }
    // The commands are switched off first and on again below only after a line detail, so this has
    // to stay ahead of the voltaDoDetalhe_ test.
    HabilitaLinhas(false);
    // A group code has meaning only within a family, so the field stays closed until SaiFamilia
    // accepts one.
    Edit3->setEnabled(false);
    B_Grupo->setEnabled(false);
    if (!CB_Periodo->isChecked()) {
        DataInicial->setEnabled(false);
        DataFinal->setEnabled(false);
    }
    // Back from a line detail the line commands stay usable (they were enabled
    // after it closed). The window system gives this form its activation back
    // when it will: at once, later, or only at the user's next click.
    if (voltaDoDetalhe_) {
        // Good for one activation only; the next one disables the line commands again.
        voltaDoDetalhe_ = false;
        HabilitaLinhas(true);
    }
}

// Covers the commands that need request lines or a material list. Running the filter, the report
// and the two selection and observation buttons are not touched.
void TF_Solicitacao_Compra_Direta::HabilitaLinhas(bool habilita) {
    for (QWidget* w : std::initializer_list<QWidget*>{b_altera, b_adiciona, b_remove, B_Cancela, B_ImprimeResumo})
        w->setEnabled(habilita);
}

// Picks the statement by which edit it is, not by its content. Each one returns the code in the
// first column and the name in the second, and Pesquisa gives the same column arguments for all,
// so a new statement has to keep that order. Materials and groups are limited to active groups for
// which the user may request purchases.
std::string TF_Solicitacao_Compra_Direta::SqlPesquisa(const QLineEdit* edit) const {
    if (edit == Edit1)
        return "SELECT /*PRG# 2075*/ M.CODIGO_MATERIAL \"Código\", M.NOME \"Descrição\""
               " FROM TALVO_MAT.MATERIAL M, TALVO_MAT.GRUPO G, TALVO_MAT.GRUPO_USUARIO U"
               " WHERE G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO AND G.ATIVO = 1"
               " AND U.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND U.CODIGO_GRUPO = M.CODIGO_GRUPO"
               " AND U.USUARIO = TRIM(USER) AND U.SOLICITA_COMPRA = 1 ORDER BY M.NOME";
    if (edit == Edit5)
        return "SELECT /*PRG# 2075*/ CODIGO_IDENTIFICACAO \"Código\", Descricao \"Descrição\""
               " FROM TALVO_MAT.identificacao ORDER BY Descricao";
    if (edit == Edit2)
        return "SELECT /*PRG# 2075*/ CODIGO_FAMILIA \"Código\", NOME \"Nome\" FROM TALVO_MAT.FAMILIA ORDER BY NOME";
    if (edit == Edit3) {
        // The family goes in as a number (read from its edit as one): 0 lists every family's groups.
        const std::string familia = std::to_string(int64_t(Codigo(Edit2)));
        // With family 12 the condition reads (12 = 0 OR G.CODIGO_FAMILIA = 12) and keeps that
        // family alone; with 0 its first half is true for every row. The cast to int64_t drops any
        // fraction, so only digits and perhaps a sign reach the statement.
        return "SELECT /*PRG# 2075*/ DISTINCT G.CODIGO_GRUPO \"Código\", G.NOME \"Nome\""
               " FROM TALVO_MAT.GRUPO G, TALVO_MAT.GRUPO_USUARIO U"
               " WHERE G.ATIVO = 1 AND U.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND U.CODIGO_GRUPO = G.CODIGO_GRUPO"
               " AND U.USUARIO = TRIM(USER) AND U.SOLICITA_COMPRA = 1"
               " AND (" + familia + " = 0 OR G.CODIGO_FAMILIA = " + familia + ") ORDER BY G.NOME";
    }
    // What remains is Edit4, the same fallback that BotaoDe uses.
    return "SELECT /*PRG# 2075*/ CODIGO_ALMOXARIFADO \"Código\", NOME \"Almoxarifado\""
           " FROM TALVO_MAT.V_ALMOXARIFADO ORDER BY CODIGO_ALMOXARIFADO";
}

void TF_Solicitacao_Compra_Direta::Pesquisa(QLineEdit* edit) {
    // The button took no focus, so the cursor may still be in another field; moving it here makes
    // that field finish its own edit before the search.
    edit->setFocus();
    auto* p = qk::framework::F_PesquisaGlobal2;
    if (!p) return;
    const Variant escolhido = p->Open(SqlPesquisa(edit), 1, 2, 1, qk::framework::pgWordSearch);
    // A null result leaves the edit and the name beside it as they were.
    if (escolhido.IsNull()) return;
    edit->setText(Q(qk::FloatToStr(escolhido.AsFloat())));
    // setText does not emit this signal, so it is sent by hand to run the field's check, which
    // looks up the name.
    Q_EMIT edit->editingFinished();
}

namespace {

// A material of an active group that the user may request.
Achado MaterialSolicitavel(const Variant& codigo) {
    // Existence and permission are asked in two queries so that the user gets a different message
    // for each. This first one ignores the user.
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("SELECT /*PRG# 2075*/ M.NOME FROM TALVO_MAT.MATERIAL M, TALVO_MAT.GRUPO G");
    q->SQL().Add(" WHERE G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO AND G.ATIVO = 1");
    q->SQL().Add("   AND M.CODIGO_MATERIAL = :material");
    q->ParamByName("material").SetAsFloat(codigo.AsFloat());
    q->Open();
    // An empty Achado stands for "not found"; one with a text stands for a refusal with its own
    // message, and one with a name for a code that passed.
    if (q->IsEmpty()) return {};
    auto v = qk::frame::NovaQuery();
    v->SQL().Add("SELECT /*PRG #1597*/ M.CODIGO_FAMILIA, M.CODIGO_GRUPO, M.CODIGO_MATERIAL, M.CODIGO_ALMOXARIFADO,");
    v->SQL().Add("       NVL(M.APLICACAO_DIRETA, 0) APLICACAO_DIRETA, M.TIPO_MATERIAL");
    v->SQL().Add("  FROM TALVO_MAT.Material M, TALVO_MAT.GRUPO G, TALVO_MAT.GRUPO_USUARIO U");
    v->SQL().Add(" WHERE G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO AND G.ATIVO = 1");
    v->SQL().Add("   AND U.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND U.CODIGO_GRUPO = M.CODIGO_GRUPO");
    v->SQL().Add("   AND U.USUARIO = TRIM(USER) AND U.SOLICITA_COMPRA = 1 AND M.CODIGO_MATERIAL = :cod_material");
    v->ParamByName("cod_material").SetAsFloat(codigo.AsFloat());
    v->Open();
    // The material is known to exist in an active group by now, so no row here can only come from
    // the user's rights on that group.
    if (v->IsEmpty())
        return {{}, "Usuário conectado não tem permissão para solicitar compra deste Material. Verificar permissão "
                    "\"Solicitar Compra\" no cadastro de grupos de Família!"};
    return {q->FieldByName("NOME").Value(), {}};
}

// An active group of the family that the user may request.
Achado GrupoSolicitavel(double familia, const Variant& grupo) {
    // A single query covers both questions. A group without a GRUPO_USUARIO row for this user
    // comes back as not found, just like one that is missing or inactive; the permission message
    // appears only when the row exists with SOLICITA_COMPRA at 0.
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("SELECT /*PRG# 2075*/ G.NOME, U.SOLICITA_COMPRA FROM TALVO_MAT.GRUPO G, TALVO_MAT.GRUPO_USUARIO U");
    q->SQL().Add(" WHERE G.CODIGO_FAMILIA = :familia AND G.CODIGO_GRUPO = :grupo AND G.ATIVO = 1");
    q->SQL().Add("   AND U.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND U.CODIGO_GRUPO = G.CODIGO_GRUPO");
    q->SQL().Add("   AND U.USUARIO = TRIM(USER)");
    q->ParamByName("familia").SetAsFloat(familia);
    q->ParamByName("grupo").SetAsFloat(grupo.AsFloat());
    q->Open();
    if (q->IsEmpty()) return {};
    if (q->FieldByName("SOLICITA_COMPRA").AsFloat() == 0)
        return {{}, "Usuário conectado não tem permissão para solicitar compra deste grupo de família!"};
    return {q->FieldByName("NOME").Value(), {}};
}

} // namespace

void TF_Solicitacao_Compra_Direta::SaiMaterial() {
    // CodigoDe is evaluated before the call, so text that is not a number raises its error before
    // any lookup begins.
    ConfereCodigo({.edit = Edit1, .nome = L_Material, .codigo = CodigoDe(Edit1), .vazio = "<Todos>",
                   .busca = MaterialSolicitavel, .naoExiste = "Material inexistente!"});
}

void TF_Solicitacao_Compra_Direta::SaiIdentificacao() {
    ConfereCodigo({.edit = Edit5, .nome = L_Identificacao, .codigo = CodigoDe(Edit5), .vazio = "<Todas>",
                   .busca = NaTabela("TALVO_MAT.IDENTIFICACAO", "DESCRICAO", "CODIGO_IDENTIFICACAO")});
}

void TF_Solicitacao_Compra_Direta::SaiFamilia() {
    // If the family is refused, the group field keeps its state and the focus is not moved on.
    if (!ConfereCodigo({.edit = Edit2, .nome = L_Familia, .codigo = CodigoDe(Edit2), .vazio = "<Todas>",
                        .busca = NaTabela("TALVO_MAT.FAMILIA", "NOME", "CODIGO_FAMILIA")}))
        return;
    // Enabled before the focus is set, since a disabled widget cannot take it.
    Edit3->setEnabled(true);
    B_Grupo->setEnabled(true);
    Edit3->setFocus();
}

void TF_Solicitacao_Compra_Direta::SaiGrupo() {
    // The family is read when the check runs, not when it is set up, because the same group code
    // can exist in several families.
    ConfereCodigo({.edit = Edit3, .nome = L_Grupo, .codigo = CodigoDe(Edit3), .vazio = "<Todos>",
                   .busca = [this](const Variant& grupo) { return GrupoSolicitavel(Codigo(Edit2), grupo); },
                   .naoExiste = "Grupo inexistente !"});
}

void TF_Solicitacao_Compra_Direta::SaiAlmoxarifado() {
    ConfereCodigo({.edit = Edit4, .nome = L_Almoxarifado, .codigo = CodigoDe(Edit4), .vazio = "<Todos>",
                   .busca = NaTabela("TALVO_MAT.V_ALMOXARIFADO", "NOME", "CODIGO_ALMOXARIFADO"),
                   .naoExiste = "Almoxarifado não cadastrado ou inativo no Sistema!", .esvazia = true});
}

void TF_Solicitacao_Compra_Direta::b_executaClick() {
    // The whole filter is gathered and checked before Q_Material is touched, so a wrong period or
    // a code that is not a number leaves the previous material list and its request lines in
    // place.
    FiltroMateriais f;
    f.hoje = qk::Date();
    if (CB_Periodo->isChecked()) {
        qk::TDateTime ini = 0, fim = 0;
        qk::TryStrToDate(S(DataInicial->text()), ini);
        qk::TryStrToDate(S(DataFinal->text()), fim);
        // 0 counts as no date, so with the box ticked both ends are required and a half-filled
        // period is refused.
        if (ini == 0 || fim == 0) {
            Erro("Período incorreto! ");
            DataInicial->setFocus();
            qk::Abort();
        }
        // Only an earlier end is refused; a period that begins and ends on the same day passes.
        if (fim < ini) {
            Erro("A Data Final deve ser maior que a Inicial !");
            DataFinal->setFocus();
            qk::Abort();
        }
        // Set only after both checks, so f.periodo being true guarantees two dates in order.
        f.periodo = true;
        f.dataInicial = ini;
        f.dataFinal = fim;
    }
    f.estoqueMinimo = CB_EstoqueMinimo->isChecked();
    // In all five code fields 0 means no restriction, whether the edit is empty or holds a 0.
    f.material = Codigo(Edit1);
    f.identificacao = Codigo(Edit5);
    f.familia = Codigo(Edit2);
    f.grupo = Codigo(Edit3);
    f.almoxarifado = Codigo(Edit4);
    f.empresa = Empresa();
    f.dataBase = qk::StrToDate(S(DataBase->text()));
    f.x = CB_X->isChecked();
    f.y = CB_Y->isChecked();
    f.z = CB_Z->isChecked();
    // The query object is created on the first run and kept, because the grid, the details and new
    // lines go on reading from it afterwards.
    if (!Q_Material) {
        Q_Material = qk::frame::NovaQuery();
    }
    PreparaConsultaMateriais(*Q_Material, f);
    Q_Material->Open();
    MostraMateriais();
    // With a non-empty list only adding becomes available; the other line commands wait until a
    // detail has been closed.
    b_adiciona->setEnabled(Grid_Materiais->rowCount() > 0);
    // The request list starts over with each run. MostraLinhas has to follow, or the lower grid
    // would show rows that no longer match Linhas.
    Linhas.Limpa();
    MostraLinhas();
    Grid_Materiais->setFocus();
}

// Copies the query to the grid record by record, so row r is always record r. MostraDetalhes
// counts on this, so sorting or filtering the grid by itself would show the details of the wrong
// material.
void TF_Solicitacao_Compra_Direta::MostraMateriais() {
    // Emptied before the test, so a query that is missing or closed leaves an empty grid and not
    // an old one.
    Grid_Materiais->setRowCount(0);
    if (!Q_Material || !Q_Material->Active()) return;
    int r = 0;
    for (Q_Material->First(); !Q_Material->Eof(); Q_Material->Next(), ++r) {
        Grid_Materiais->insertRow(r);
        int c = 0;
        for (const Coluna& col : kColunasMaterial) {
            auto& campo = Q_Material->FieldByName(col.campo);
            // A null gives an empty cell, which keeps an unknown quantity apart from a real zero.
            const std::string texto = campo.IsNull()                      ? ""
                                      : col.conteudo == Conteudo::Numero ? Formata(campo.AsFloat())
                                                                         : campo.AsString();
            Grid_Materiais->setItem(r, c++, Celula(texto, col.conteudo));
        }
    }
    Grid_Materiais->resizeColumnsToContents();
    // Done after the loop because it signals currentCellChanged, and MostraDetalhes then moves the
    // cursor of the very query the loop is reading.
    if (r > 0) Grid_Materiais->setCurrentCell(0, 0);
}

// Gives -1 when no row is current, which callers test before they read the query.
int TF_Solicitacao_Compra_Direta::LinhaMaterial() const { return Grid_Materiais->currentRow(); }

// Shows the details of the current row and, as an effect b_adicionaClick depends on, leaves
// Q_Material on that row's record.
void TF_Solicitacao_Compra_Direta::MostraDetalhes() {
    const int r = LinhaMaterial();
    if (!Q_Material || !Q_Material->Active() || r < 0) {
        L_Detalhes->clear();
        DBMemo_Observacao->clear();
        return;
    }
    // The record is reached by counting from the start: row 3 takes First and three Next calls,
    // ending on the fourth record. The cost grows with the row number.
    Q_Material->First();
    for (int i = 0; i < r; ++i) Q_Material->Next();
    // Reads from the record the cursor is on, so it can be used only after the positioning above.
    auto v = [&](const char* campo) { return Q_Material->FieldByName(campo).AsFloat(); };
    // Several of these fields are not grid columns, so the material query has to return them as
    // well. The coverage is worked out from CONSUMO_MEDIO, a different field from the
    // MEDIA_CONSUMO shown in the grid.
    const std::string texto =
        "Detalhes do Material:  Família " + Q_Material->FieldByName("FAMILIA").AsString() + "   Grupo " +
        Q_Material->FieldByName("GRUPO").AsString() + "   Consumo Mês Anterior " + Formata(v("CONSUMO_MES_ANTERIOR")) +
        "   Custo Médio " + Formata(v("CUSTO_MEDIO")) + "   Ordem Compra Pendente " + Formata(v("QUANTIDADE_PENDENTE")) +
        "   Solicitação Pendente " + Formata(v("QUANTIDADE_SOLICITACAO")) + "   Estoque Máximo " +
        Formata(v("ESTOQUE_MAXIMO")) + "   Entradas no Mês " + Formata(v("ENTRADA_MES")) + "   Cobetura " +
        Cobertura(v("ESTOQUE_ATUAL"), v("CONSUMO_MEDIO"));
    L_Detalhes->setText(Q(texto));
    auto q = qk::frame::NovaQuery();
    // The observation with the highest id counts as the current one. The parameter appears twice
    // in the statement and is set once by name.
    q->SQL().Add("SELECT /*PRG# 2075*/ O.OBSERVACAO FROM TALVO_MAT.OBSERVACAO_MATERIAL O");
    q->SQL().Add(" WHERE O.CODIGO_MATERIAL = :material AND O.ID_OBSERVACAO_MATERIAL = (SELECT MAX(X.ID_OBSERVACAO_MATERIAL)");
    q->SQL().Add("       FROM TALVO_MAT.OBSERVACAO_MATERIAL X WHERE X.CODIGO_MATERIAL = :material)");
    q->ParamByName("material").SetAsFloat(v("CODIGO_MATERIAL"));
    q->Open();
    // A material without an observation empties the memo, so the text of the previous material
    // does not stay.
    DBMemo_Observacao->setPlainText(q->IsEmpty() ? QString() : Q(q->FieldByName("OBSERVACAO").AsString()));
}

// Reads whatever record Q_Material is on and does not position it; the query must be open, and the
// caller must have moved it to the wanted row.
MaterialDaLista TF_Solicitacao_Compra_Direta::MaterialAtual_() const {
    MaterialDaLista m;
    m.codigo = Q_Material->FieldByName("CODIGO_MATERIAL").AsFloat();
    m.familia = Q_Material->FieldByName("CODIGO_FAMILIA").AsFloat();
    m.grupo = Q_Material->FieldByName("CODIGO_GRUPO").AsFloat();
    m.nomeFamilia = Q_Material->FieldByName("FAMILIA").AsString();
    m.nomeGrupo = Q_Material->FieldByName("GRUPO").AsString();
    m.aplicacaoDireta = Q_Material->FieldByName("APLICACAO_DIRETA").IsNull()
                            ? 0 : int(Q_Material->FieldByName("APLICACAO_DIRETA").AsFloat());
    return m;
}

void TF_Solicitacao_Compra_Direta::b_adicionaClick() {
    if (!Q_Material || !Q_Material->Active() || LinhaMaterial() < 0) return;
    MostraDetalhes();   // positions the material list on the grid's row
    // "N" goes to the detail form for a new line and "A" for a changed one.
    situacao = "N";
    if (!Q_Numero_Solicitacao) {
        Q_Numero_Solicitacao = qk::frame::NovaQuery();
        Q_Numero_Solicitacao->SQL().Add(
            "SELECT /*PRG# 2075*/ TALVO_MAT.SQ_SOLICITACAO_COMPRA.NEXTVAL \"NUMERO\" FROM DUAL");
    }
    // An open query would keep returning the number it already fetched, so it is closed and opened
    // again to draw the next value.
    Q_Numero_Solicitacao->Close();
    Q_Numero_Solicitacao->Open();
    // The number is drawn before the checks, and a sequence does not take values back, so an
    // addition refused below leaves a gap in the numbering.
    const double numero = Q_Numero_Solicitacao->FieldByName("NUMERO").AsFloat();
    const double material = Q_Material->FieldByName("CODIGO_MATERIAL").AsFloat();
    auto b = qk::frame::NovaQuery();
    // Only the latest history entry decides. The inner MAX looks at entries of every type, so a
    // block followed by a later entry of another type finds no row here and the material passes.
    b->SQL().Add("select /*PRG #1497*/ tipo from talvo_mat.historico_bloqueio_material h");
    b->SQL().Add(" where h.codigo_material = :material and h.tipo = 'B'");
    b->SQL().Add("   and h.data = (select max(x.data) from talvo_mat.historico_bloqueio_material x");
    b->SQL().Add("                  where x.codigo_material = :material)");
    b->ParamByName("material").SetAsFloat(material);
    b->Open();
    if (!b->IsEmpty()) {
        Erro("Não é possível realizar esta operação com um material bloqueado !");
        qk::Abort();
    }
    auto c = qk::frame::NovaQuery();
    c->SQL().Add("SELECT /*PRG# 2075*/ NVL(I.CONFIRMA,0) CONFIRMA_COMPRA, NVL(I.COMPRA,0) EFETUA_COMPRA, M.Data_visto "
                 "FROM TALVO_MAT.Material M, TALVO_MAT.Identificacao I");
    c->SQL().Add("WHERE (I.Codigo_Identificacao = M.Codigo_Identificacao)");
    c->SQL().Add("  AND (M.Codigo_Material=:material)");
    c->ParamByName("material").SetAsFloat(material);
    c->Open();
    // Without this date the material has not been released for purchase.
    if (c->FieldByName("Data_visto").IsNull()) {
        Erro("ATENÇÃO: Este material não está liberado para compra.\rPor favor entre em contato com o Departamento "
             "de Compras.");
        qk::Abort();
    }
    // NVL turns a missing COMPRA into 0, so an identification that says nothing refuses the
    // purchase.
    if (c->FieldByName("EFETUA_COMPRA").AsFloat() == 0) {
        Erro("ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! ");
        qk::Abort();
    }
    const double confirma = c->FieldByName("CONFIRMA_COMPRA").AsFloat();

    LinhaSolicitacao l;
    auto f = qk::frame::NovaQuery();
    f->SQL().Add("SELECT /*PRG# 2075*/ codigo_objeto_custo, codigo_funcionario FROM TALVO_RH.Funcionario");
    // Both sides are put in upper case, so the database user matches an employee however the name
    // was typed.
    f->SQL().Add(" WHERE UPPER(username) = UPPER(:username) ");
    f->ParamByName("username").SetAsString(UsuarioBanco());
    f->Open();
    // No matching employee and an employee without a cost object both give 0, not null.
    l.objetoCusto = Variant(f->IsEmpty() || f->FieldByName("codigo_objeto_custo").IsNull()
                                ? 0.0 : f->FieldByName("codigo_objeto_custo").AsFloat());
    l.funcionario = f->IsEmpty() ? 0 : f->FieldByName("codigo_funcionario").AsFloat();
    // A CONFIRMA of 0, or a null that NVL made 0, gives "S"; 1 gives "P"; other values leave it
    // empty.
    l.aprovado = confirma == 0 ? "S" : confirma == 1 ? "P" : "";
    l.material = material;
    l.nome = CortaNome(Q_Material->FieldByName("NOME").AsString());
    l.estoqueAtual = Q_Material->FieldByName("ESTOQUE_ATUAL").AsFloat();
    l.mediaConsumo = Q_Material->FieldByName("MEDIA_CONSUMO").AsFloat();
    l.sugestaoCompra = Q_Material->FieldByName("SUGESTAO_COMPRA").AsFloat();
    l.unidade = Q_Material->FieldByName("CODIGO_UNIDADE_MEDIDA").AsString();
    const Variant empresa = qk::frame::RetornaEmpresa();
    // The line belongs to the connected company, not to the one chosen in the filter, which may be
    // "<Todas>".
    l.empresa = empresa.IsNull() ? 0 : empresa.AsFloat();
    // This is the warehouse of the filter, and 0 when none was given.
    l.almoxarifado = Codigo(Edit4);
    l.numero = numero;
    int ano = 0, mes = 0, dia = 0;
    qk::DecodeDate(qk::Date(), ano, mes, dia);
    // The year is part of the request's key: b_removeClick deletes by year and number together.
    l.ano = ano;
    l.empenho = Variant(0.0);
    l.data = qk::Date();
    l.tipo = 1;
    l.forma = 1;
    l.prioridade = 0;
    auto p = qk::frame::NovaQuery();
    p->SQL().Add("SELECT /*PRG# 2075*/ * FROM TALVO_MAT.PARAMETRO_MATERIAIS");
    p->Open();
    const double visualizaSugestao = p->IsEmpty() || p->FieldByName("visualiza_sugestao_compra").IsNull()
                                         ? 0 : p->FieldByName("visualiza_sugestao_compra").AsFloat();
    // With a suggestion of 40, a parameter of 0 or null starts the line at 40, while any other
    // value starts it at 0 and leaves the amount to the user. The suggestion column shows 40 in
    // both cases.
    l.quantidade = visualizaSugestao != 0 ? 0 : l.sugestaoCompra;

    // The line enters the list before it is edited, so it can be seen in the grid behind the
    // detail form. The index i stays good because nothing else is added or removed until the form
    // closes.
    const size_t i = Linhas.Acrescenta(l);
    MostraLinhas();
    Grid_Solicitacao->setCurrentCell(int(i), 0);
    const MaterialDaLista m = MaterialAtual_();
    // The detail form works on this copy, so the list changes only through Remove or Regrava
    // below.
    LinhaSolicitacao linha = Linhas[i];
    const auto desfecho = F_Detalhe_Solicitacao_Direta->Edita(linha, m, situacao, S(Edit4->text().trimmed()));
    // A discarded new line leaves the list again, and the first remaining line becomes current.
    if (desfecho == TF_Detalhe_Solicitacao_Direta::Desfecho::Descartada) {
        Linhas.Remove(i);
        if (!Linhas.empty()) Grid_Solicitacao->setCurrentCell(0, 0);
    } else {
        Linhas.Regrava(i, linha);
    }
    MostraLinhas();
    // Enabled directly for the case where the form is already active again, and flagged for the
    // case where its activation, which disables them, is still to come.
    HabilitaLinhas(true);
    voltaDoDetalhe_ = true;
    Grid_Materiais->setFocus();
}

void TF_Solicitacao_Compra_Direta::b_alteraClick() {
    const int r = Grid_Solicitacao->currentRow();
    // Tests the row against Linhas too, since the row is used as an index into it.
    if (r < 0 || r >= int(Linhas.size())) return;
    situacao = "A";
    // Without an active material query m keeps its default values, and the line can still be
    // edited.
    MaterialDaLista m;
    if (Q_Material && Q_Material->Active() && LinhaMaterial() >= 0) m = MaterialAtual_();
    LinhaSolicitacao linha = Linhas[size_t(r)];
    F_Detalhe_Solicitacao_Direta->Edita(linha, m, situacao, S(Edit4->text().trimmed()));
    Linhas.Regrava(size_t(r), linha);
    MostraLinhas();
    // Back from a changed line the list's commands stay usable, as after a new one.
    HabilitaLinhas(true);
    voltaDoDetalhe_ = true;
}

void TF_Solicitacao_Compra_Direta::b_removeClick() {
    if (Linhas.empty()) return;
    // With no current row currentRow() is -1, and the first line is taken.
    const int r = std::max(0, Grid_Solicitacao->currentRow());
    const LinhaSolicitacao linha = Linhas[size_t(r)];
    // The stored request is deleted before the line leaves the list, so an error here keeps the
    // line on screen.
    ExcluiSolicitacao(linha.ano, linha.numero);
    Linhas.Remove(size_t(r));
    MostraLinhas();
    if (!Linhas.empty()) Grid_Solicitacao->setCurrentCell(0, 0);
}

void TF_Solicitacao_Compra_Direta::B_CancelaClick() {
    Linhas.Cancela();
    MostraLinhas();
    // Closed before the grid is emptied: if the row change sets off MostraDetalhes, it finds no
    // active query and clears the details. The object itself is kept for the next run.
    if (Q_Material) Q_Material->Close();
    Grid_Materiais->setRowCount(0);
    MessageDlg("Operação cancelada !", TMsgDlgType::mtInformation, qk::ui::mbOK);
    // B_Cancela is not in this list, unlike in HabilitaLinhas, so it keeps its state.
    for (QWidget* w : std::initializer_list<QWidget*>{b_altera, b_adiciona, b_remove, B_ImprimeResumo})
        w->setEnabled(false);
    Edit1->setFocus();
}

void TF_Solicitacao_Compra_Direta::b_selecionaClick() { Grid_Solicitacao->selectAll(); }

void TF_Solicitacao_Compra_Direta::MostraLinhas() {
    // The current line stays current (or the last one, when the list got shorter).
    const int atual = Grid_Solicitacao->currentRow();
    // Every cell is rebuilt from Linhas, and row r always shows Linhas[r]; changing and removing
    // use the grid's row as the index on that ground.
    Grid_Solicitacao->clearContents();
    const int linhas = int(Linhas.size());
    Grid_Solicitacao->setRowCount(linhas);
    for (int r = 0; r < linhas; ++r) {
        const LinhaSolicitacao l = Linhas[size_t(r)];
        // Same order as kColunasSolicitacao. Codes are written as plain numbers, so a year does
        // not get a thousands separator; quantities go through Formata.
        const std::string textos[] = {qk::FloatToStr(l.empresa), qk::FloatToStr(l.ano), qk::FloatToStr(l.numero),
                                      qk::FloatToStr(l.material), l.nome, Formata(l.quantidade),
                                      Formata(l.estoqueAtual), Formata(l.mediaConsumo), Formata(l.sugestaoCompra)};
        for (int c = 0; c < 9; ++c) Grid_Solicitacao->setItem(r, c, Celula(textos[c], kColunasSolicitacao[c].conteudo));
    }
    Grid_Solicitacao->resizeColumnsToContents();
    // If row 4 was current and three lines remain, row 2 becomes current. NoUpdate moves the
    // current cell without touching the selection, so a redraw does not mark a line by itself.
    if (atual >= 0 && linhas > 0)
        Grid_Solicitacao->setCurrentCell(std::min(atual, linhas - 1), 0, QItemSelectionModel::NoUpdate);
}

bool TF_Solicitacao_Compra_Direta::event(QEvent* e) {
    const bool r = TF_Single_Form::event(e);
    // Leaving for another window after the detail: the return from there is a new activation.
    if (e->type() == QEvent::WindowDeactivate) voltaDoDetalhe_ = false;
    // A warning closed at second 10.0 makes an activation at 10.3 pass without FormActivate, as
    // 10.5 is still ahead; one at 11.0 counts as new. The skipped activation clears the mark, so
    // the following one counts whenever it comes.
    if (e->type() == QEvent::WindowActivate) {
        // Coming back from the zero-company warning itself is not a new activation
        // (else the warning would follow its own closing for ever); whether the
        // window system re-activates the form then, and when, varies.
        if (fimDoAviso_ && *fimDoAviso_ + kVoltaDeDialogo > qk::Now())
            fimDoAviso_.reset();
        else
            Executa([this] { FormActivate(); });
    }
    return r;
}

// Has to pair edits and buttons as the table in the constructor does; any edit not tested here
// gets the warehouse button.
QToolButton* TF_Solicitacao_Compra_Direta::BotaoDe(const QLineEdit* edit) const {
    if (edit == Edit1) return B_Material;
    if (edit == Edit5) return B_Identificacao;
    if (edit == Edit2) return B_Familia;
    if (edit == Edit3) return B_Grupo;
    return B_Almoxarifado;
}

void TF_Solicitacao_Compra_Direta::AjustaBandas() {
    QHeaderView* h = Grid_Materiais->horizontalHeader();
    int primeira = 0, segunda = 0;
    // Columns 0 to 10 add to the first band and the last four to the second. With every column 80
    // wide the bands become 880 and 320.
    for (int c = 0; c < h->count(); ++c) (c < kPrimeiraColunaSugestao ? primeira : segunda) += h->sectionSize(c);
    Bandas_Materiais->resizeSection(0, primeira);
    Bandas_Materiais->resizeSection(1, segunda);
    // Lined up with the grid's cells: past its row titles, scrolled with it.
    Bandas_Materiais->setContentsMargins(0, 0, 0, 0);
    // Takes the height of the grid's own header, which has room for two-line titles; while that is
    // still 0 before the layout is done, the bands use their own preferred height.
    Bandas_Materiais->setFixedHeight(h->height() > 0 ? h->height() : Bandas_Materiais->sizeHint().height());
    // The grid's cells begin to the right of its frame and row titles, and a negative offset moves
    // the bands there. With row titles of 30 and a frame of 1 the offset is -31, so the first band
    // starts at 31; scrolled by 100 it is 69.
    Bandas_Materiais->setOffset(h->offset() - Grid_Materiais->verticalHeader()->width() - Grid_Materiais->frameWidth());
}

} // namespace qk::purchase_request
