/*
 * Runs the list of materials and services: it turns the chosen field, operator and text into a
 * bound SQL condition and fetches the rows in growing pages. A search starts from SQLMaterial, the
 * statement without a page limit, and reopens Q_Material, whose before-open hook adds the limit
 * and sets the parameters. FPageIndex ties together the SQL limit, the grid filter and the scroll
 * handler, while RealizandoConsulta holds back page advances during a search, sort or print. The
 * query's record hooks apply the catalogue rules and exchange webhook signals with the detail
 * form. FormCreate must run before FormShow, because it stores SQLMaterial.
 */
#include "catalogue/u_suprimentos.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <algorithm>


#include "catalogue/material_sql.h"
#include "catalogue/u_copiar_materiais.h"
#include "catalogue/u_motivo_bloqueio.h"
#include "catalogue/u_suprimentos_detalhe.h"
#include "frame/u_talvo.h"
#include "framework/form_bases.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/ui/application.h"
#include "platform/ui/cx_grid.h"
#include "platform/ui/dialogs.h"

namespace qk::catalogue {

TF_Suprimentos* F_Suprimentos = nullptr;

namespace {

constexpr const char* kInicioPaginacao = "SELECT TMP.* FROM (";
// The limit counts from the first row, so page 3 fetches rows 1 to 300 again and not just 201 to
// 300. The 100 here has to agree with kLinhasPorPagina, which the grid filter and PaginasDe use.
constexpr const char* kFimPaginacao = ") TMP WHERE ROWNUM <= (:PAGINA_INDEX * 100)";
constexpr const char* kParametroPesquisa = "VALOR_PESQUISA";

bool ComecaCom(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

// Statement text may end in line breaks or blanks, which would hide the page suffix from the
// comparison in SemPaginacao.
std::string SemQuebraFinal(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// Compares in upper case because NomeCampo gives these columns in lower case. A new date column
// must be added here, or LinhaPesquisa would compare it as text.
bool ColunaData(const std::string& coluna) {
    const std::string c = qk::UpperCase(coluna);
    return c == "M.DATA_CRIACAO" || c == "M.DATA_ALTERACAO";
}

// Whole pages of the rows fetched, 0 for none.
int PaginasDe(int linhas) { return (linhas + kLinhasPorPagina - 1) / kLinhasPorPagina; }

} // namespace

// Wraps without looking, so a statement that is already wrapped must pass through SemPaginacao
// first, as Q_MaterialBeforeOpen does.
std::string ComPaginacao(const std::string& sql) { return kInicioPaginacao + sql + kFimPaginacao; }

// Undoes ComPaginacao. Text that lacks either the prefix or the suffix comes back whole, apart
// from its trailing blanks and line breaks.
std::string SemPaginacao(const std::string& sql) {
    const std::string s = SemQuebraFinal(sql);
    const std::string fim = kFimPaginacao;
    // The length check makes sure prefix and suffix do not overlap, so the subtraction that gives
    // the substring length cannot wrap below zero.
    if (ComecaCom(s, kInicioPaginacao) && s.size() >= fim.size() + std::string(kInicioPaginacao).size() &&
        s.compare(s.size() - fim.size(), fim.size(), fim) == 0)
        return s.substr(std::string(kInicioPaginacao).size(),
                        s.size() - fim.size() - std::string(kInicioPaginacao).size());
    return s;
}

// These labels are also the keys NomeCampo looks up, letter for letter and with accents, and
// btnLocalizarClick compares the two date labels too. Rename one in all these places. The entry at
// index 1 is the preselected one in both lists.
const std::vector<std::string>& CamposPesquisa(TipoSuprimento tipo) {
    static const std::vector<std::string> materiais = {
        "Código Material", "Material",       "Código Familia", "Familia",       "Código Grupo",
        "Grupo",           "NCM",            "Almoxarifado",   "Marca",         "Unidade Medida",
        "XYZ",             "Classificacao Fiscal", "Data Criação", "Usuário Criação", "Data Alteração",
        "Usuário Alteração"};
    static const std::vector<std::string> servicos = {"Código Serviço", "Serviço", "Código Familia", "Familia",
                                                      "Código Grupo",   "Grupo",   "NCM"};
    return tipo == TipoSuprimento::Material ? materiais : servicos;
}

// The texts are the keys MontaPredicado accepts; one added here without a branch there would throw
// when chosen. The first entry is the default.
const std::vector<std::string>& OperadoresPesquisa() {
    static const std::vector<std::string> ops = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
    return ops;
}

// Turns a label into a column of the list statement, by exact match within the chosen type. The
// same column can carry two labels: "Código Material" and "Código Serviço" both give
// m.codigo_material.
std::string NomeCampo(const std::string& campo, TipoSuprimento tipo) {
    struct Par {
        const char* campo;
        const char* coluna;
    };
    static const Par materiais[] = {
        {"Código Material", "m.codigo_material"}, {"Material", "m.nome"},
        {"Código Familia", "m.codigo_familia"},   {"Familia", "m.familia"},
        {"Código Grupo", "m.codigo_grupo"},       {"Grupo", "m.grupo"},
        {"NCM", "m.codigo_ncm"},                  {"Almoxarifado", "m.nome_almoxarifado"},
        {"Marca", "m.descricao_marca"},           {"Unidade Medida", "m.unidade_medida"},
        {"XYZ", "m.XYZ"},                         {"Classificacao Fiscal", "m.codigo_classificacao_fiscal"},
        {"Data Criação", "m.data_criacao"},       {"Usuário Criação", "m.usuario_criacao"},
        {"Data Alteração", "m.data_alteracao"},   {"Usuário Alteração", "m.usuario_alteracao"},
    };
    static const Par servicos[] = {
        {"Código Serviço", "m.codigo_material"}, {"Serviço", "m.nome"},   {"Código Familia", "m.codigo_familia"},
        {"Familia", "m.familia"},                {"Código Grupo", "m.codigo_grupo"}, {"Grupo", "m.grupo"},
        {"NCM", "m.codigo_ncm"},
    };
    if (tipo == TipoSuprimento::Material) {
        for (const Par& p : materiais)
            if (campo == p.campo) return p.coluna;
        // A label missing from the table does not fail: it searches this column, and m.grupo for
        // services.
        return "m.usuario_alteracao";
    }
    for (const Par& p : servicos)
        if (campo == p.campo) return p.coluna;
    return "m.grupo";
}

// Splits a search into a condition with a parameter and the value to bind to it, so the typed text
// does not enter the SQL. "Contendo" with PARAFUSO gives LIKE :VALOR_PESQUISA and the value
// %PARAFUSO%; "Iniciado" gives PARAFUSO%, and ">=" leaves the value unchanged.
Predicado MontaPredicado(const std::string& operador, const std::string& valor) {
    const std::string param = std::string(":") + kParametroPesquisa;
    if (operador == "Contendo") return {"LIKE " + param, "%" + valor + "%"};
    if (operador == "Iniciado") return {"LIKE " + param, valor + "%"};
    if (operador == "Finalizado") return {"LIKE " + param, "%" + valor};
    for (const char* op : {"=", "<", "<=", ">", ">=", "<>"})
        if (operador == op) return {operador + " " + param, valor};
    // Reached only by an operator text that has no branch above.
    throw qk::Exception("Operador de pesquisa inválido: " + operador);
}

// Gives the line that is appended to the statement; it starts with AND, so the statement must
// already end inside a WHERE clause.
std::string LinhaPesquisa(const std::string& coluna, const Predicado& p) {
    if (!ColunaData(coluna)) return " AND " + coluna + " " + p.condicao;
    const std::string param = std::string(":") + kParametroPesquisa;
    // A LIKE on a date works on its DD/MM/YYYY text, so "Contendo" with 03/2024 finds every day of
    // that month.
    if (ComecaCom(p.condicao, "LIKE ")) return " AND TO_CHAR(" + coluna + ", 'DD/MM/YYYY') " + p.condicao;
    // Takes the operator up to the first blank: ">= :VALOR_PESQUISA" gives ">=", and the parameter
    // is then put back inside TO_DATE. The typed text must therefore be a full date in that
    // format.
    const std::string op = p.condicao.substr(0, p.condicao.find(' '));
    return " AND " + coluna + " " + op + " TO_DATE(" + param + ", 'DD/MM/YYYY')";
}

// ---------------------------------------------------------------- the form

TF_Suprimentos::TF_Suprimentos(qk::ui::TApplication* app, QWidget* parent) : TF_EntryGrid2(app, parent) {
    // Read while the form is built, so that a failure to read it reaches the
    // caller of the entry point (and no half-made form stays behind).
    const Variant ativa = qk::frame::RetornaConfiguracao("ATIVA_CAD_PRODUTO_SUPRIMENTO");
    // Null and empty are ruled out before the conversion to a number; only the value 1 turns the
    // list on. FormCreate acts on the result.
    ativaConfigurada_ = !ativa.IsNull() && !ativa.AsString().empty() && ativa.AsFloat() == 1;
    SetName("F_Suprimentos");
    setObjectName("F_Suprimentos");
    SetCaption("Cadastro de Suprimentos");
    setWindowState(Qt::WindowMaximized);

    Q_Material.Name = "Q_Material";
    Q_Material.DatabaseName = "Data_Base";
    Q_Material.SQL().SetText(kSqlMaterial);
    // A posted row stays in the cache until ApplyUpdates sends it through Upd_Material, which the
    // AfterPost hook below does.
    Q_Material.SetCachedUpdates(true);
    Upd_Material.Name = "Upd_Material";
    Upd_Material.ModifySQL.SetText(kSqlAlteraMaterial);
    Upd_Material.InsertSQL.SetText(kSqlInsereMaterial);
    Upd_Material.DeleteSQL.SetText(kSqlExcluiMaterial);
    Q_Material.SetUpdateObject(&Upd_Material);
    DS_Material.Name = "DS_Material";
    DS_Material.SetDataSet(&Q_Material);
    TB_Unidade_Medida.Name = "TB_Unidade_Medida";
    TB_Unidade_Medida.DatabaseName = "Data_Base";
    TB_Unidade_Medida.TableName = "TALVO_MAT.UNIDADE_MEDIDA";
    DS_Unidade_Medida.SetDataSet(&TB_Unidade_Medida);

    // Tool bar: the filter stays reachable through the pop-up menu only.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Filtro) a->setVisible(false);   // a bar hides widgets by their action
    // Block/unblock sits before "Sair", the bar's last button.
    b_bloquear = new QToolButton(ToolBar1);
    b_bloquear->setObjectName("b_bloquear");
    b_bloquear->setText("&Bloquear");
    b_bloquear->setToolTip("Bloqueia ou desbloqueia o registro");
    b_bloquear->setAutoRaise(true);
    b_bloquear->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b_bloquear->setFocusPolicy(Qt::NoFocus);
    // As wide as its longer caption: the buttons after it keep their places
    // when "Bloquear" becomes "Desbloquear".
    {
        int largura = 0;
        for (const char* texto : {"Des&bloquear", "&Bloquear"}) {
            // The order of the two captions matters: the last one measured, "&Bloquear", is the
            // one the button keeps.
            b_bloquear->setText(texto);
            largura = std::max(largura, b_bloquear->sizeHint().width());
        }
        b_bloquear->setFixedWidth(largura);
    }
    ToolBar1->insertWidget(ToolBar1->actions().last(), b_bloquear);
    btnCopiar = new QToolButton(ToolBar1);
    btnCopiar->setObjectName("btnCopiar");
    btnCopiar->setText("&Copiar");
    btnCopiar->setToolTip("Copia o registro para um novo código");
    btnCopiar->setAutoRaise(true);
    btnCopiar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnCopiar->setFocusPolicy(Qt::NoFocus);
    // Also goes in before the last action, so it lands between the block button and "Sair".
    ToolBar1->insertWidget(ToolBar1->actions().last(), btnCopiar);
    Bloquear1 = PopupMenu1->addAction("Bloquear");
    Bloquear1->setObjectName("Bloquear1");
    Bloquear1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    Bloquear1->setShortcutContext(Qt::WindowShortcut);
    // Added to the form as well as to the menu, so that the shortcut works while the pop-up menu
    // is closed.
    addAction(Bloquear1);
    auto* mudarFoco = new QAction("Alterar Foco", this);
    mudarFoco->setObjectName("MudarFoco1");
    mudarFoco->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    addAction(mudarFoco);
    connect(mudarFoco, &QAction::triggered, this, [this] { SelectNext(); });
    connect(b_bloquear, &QToolButton::clicked, this, [this] { Guarded([this] { b_bloquearClick(); }); });
    // Goes through the button's click, so the menu and the shortcut get its Guarded call and do
    // nothing while the button is disabled.
    connect(Bloquear1, &QAction::triggered, this, [this] { b_bloquear->click(); });
    Copiar1 = PopupMenu1->addAction("Copiar");
    Copiar1->setObjectName("Copiar1");
    Copiar1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Copiar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Copiar1);
    connect(btnCopiar, &QToolButton::clicked, this, [this] { Guarded([this] { btnCopiarClick(); }); });
    connect(Copiar1, &QAction::triggered, this, [this] { btnCopiar->click(); });
    B_Print->setEnabled(true);

    // Search panel: the choice of type and field, then the search text, the
    // situation and the button. On one line while the panel is wide enough for
    // a search text of a useful width, on two lines otherwise (DistribuiPesquisa).
    Panel_Pesquisa = new QGroupBox(this);
    Panel_Pesquisa->setObjectName("Panel_Pesquisa");
    // The panel's width follows the form's; its own content never holds the form wide.
    Panel_Pesquisa->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    linhaPesquisa1_ = new QWidget(Panel_Pesquisa);
    linhaPesquisa1_->setObjectName("Panel_Pesquisa_Campo");
    linhaPesquisa2_ = new QWidget(Panel_Pesquisa);
    linhaPesquisa2_->setObjectName("Panel_Pesquisa_Conteudo");
    auto* linha1 = new QHBoxLayout(linhaPesquisa1_);
    auto* linha2 = new QHBoxLayout(linhaPesquisa2_);
    linha1->setContentsMargins(0, 0, 0, 0);
    linha2->setContentsMargins(0, 0, 0, 0);
    RadioButton1 = new QRadioButton("Materiais", linhaPesquisa1_);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->setChecked(true);
    RadioButton3 = new QRadioButton("Serviços", linhaPesquisa1_);
    RadioButton3->setObjectName("RadioButton3");
    ComboBox1 = new QComboBox(linhaPesquisa1_);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2 = new QComboBox(linhaPesquisa1_);
    ComboBox2->setObjectName("ComboBox2");
    for (const std::string& o : OperadoresPesquisa()) ComboBox2->addItem(QString::fromStdString(o));
    Word_Search = new QLineEdit(linhaPesquisa2_);
    Word_Search->setObjectName("Word_Search");
    Word_Search->setMinimumWidth(kLarguraMinimaConteudo);
    cmbSituacao = new QComboBox(linhaPesquisa2_);
    cmbSituacao->setObjectName("cmbSituacao");
    cmbSituacao->addItems({"Todas", "Bloqueados", "Desbloqueados"});
    btnLocalizar = new QPushButton("&Localizar", linhaPesquisa2_);
    btnLocalizar->setObjectName("btnLocalizar");
    auto rotulo = [](QWidget* pai, const char* texto, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(texto), pai);
        l->setBuddy(buddy);
        return l;
    };
    linha1->addWidget(RadioButton1);
    linha1->addWidget(RadioButton3);
    linha1->addSpacing(8);
    linha1->addWidget(rotulo(linhaPesquisa1_, "&Campo", ComboBox1));
    linha1->addWidget(ComboBox1);
    linha1->addWidget(rotulo(linhaPesquisa1_, "&Operador", ComboBox2));
    linha1->addWidget(ComboBox2);
    linha1->addStretch();
    linha2->addWidget(rotulo(linhaPesquisa2_, "Co&nteúdo", Word_Search));
    linha2->addWidget(Word_Search, 1);
    linha2->addWidget(rotulo(linhaPesquisa2_, "Situação", cmbSituacao));
    linha2->addWidget(cmbSituacao);
    linha2->addWidget(btnLocalizar);
    layoutPesquisa_ = new QGridLayout(Panel_Pesquisa);
    // Installed only after layoutPesquisa_ exists, because the filter's resize branch calls
    // DistribuiPesquisa, which uses that layout.
    Panel_Pesquisa->installEventFilter(this);
    DistribuiPesquisa();
    Client->addWidget(Panel_Pesquisa);
    PreencheCampos();

    auto pesquisa = [this] { Guarded([this] { btnLocalizarClick(); }); };
    connect(btnLocalizar, &QPushButton::clicked, this, pesquisa);
    // editingFinished comes on Enter and also when the edit loses the focus, so moving on to
    // another control runs the search too.
    connect(Word_Search, &QLineEdit::editingFinished, this, pesquisa);
    // activated reports only choices made by the user. The indexes set in PreencheCampos and
    // FormShow therefore start no search of their own.
    connect(ComboBox1, &QComboBox::activated, this, pesquisa);
    connect(ComboBox2, &QComboBox::activated, this, pesquisa);
    connect(cmbSituacao, &QComboBox::activated, this, pesquisa);
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { Guarded([this] { RadioButtonClick(); }); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { Guarded([this] { RadioButtonClick(); }); });

    // Grid.
    grdMaterial = new qk::ui::TcxGrid(this);
    grdMaterial->setObjectName("grdMaterial");
    grdMaterialDBTableView1 = grdMaterial->CreateTableView();
    grdMaterialDBTableView1->Name = "grdMaterialDBTableView1";
    auto& v = *grdMaterialDBTableView1;
    v.DataController().SetDataSource(&DS_Material);
    const std::pair<const char*, const char*> colunas[] = {
        {"Situação", "DESCRICAO_SITUACAO"},
        {"Código", "CODIGO_MATERIAL"},
        {"Descrição", "NOME"},
        {"Und.", "CODIGO_UNIDADE_MEDIDA"},
        {"Identificação", "DESCRICAO_IDENTIFICACAO"},
        {"Família", "FAMILIA"},
        {"Grupo", "GRUPO"},
        {"NCM", "CODIGO_NCM"},
        {"Depósito", "CODIGO_ALMOXARIFADO"},
        {"Almoxarifado", "NOME_ALMOXARIFADO"},
        {"Data Criação", "DATA_CRIACAO"},
        {"Usuário Criação", "USUARIO_CRIACAO"},
        {"Data Alteração", "DATA_ALTERACAO"},
        {"Usuário Alteração", "USUARIO_ALTERACAO"},
        {"TIPO", "TIPO"},
    };
    for (const auto& [titulo, campo] : colunas) v.AddColumn(titulo, campo);
    // Hidden but still needed: the cell drawing below reads the blocked state from this column.
    v.ColumnByFieldName("TIPO")->SetVisible(false);
    v.ColumnByFieldName("NOME")->SetWidth(320);
    v.SetEditing(false);
    // Record indexes start at 0, so with 100 rows a page and FPageIndex 2 the records 0 to 199
    // pass. With FPageIndex 0 none do.
    v.DataController().Filter = [this](int record) { return record <= FPageIndex * kLinhasPorPagina - 1; };
    v.OnDblClick = [this] {
        // A double click obeys the same permission as the button, since it edits only while the
        // button is enabled.
        if (B_Altera->isEnabled()) B_AlteraClick();
    };
    v.OnCustomDrawCell = [this](qk::ui::TcxCustomDrawCellInfo& info) {
        if (info.Selected) {
            info.Color = QColor(0x0A, 0x24, 0x6A);
            info.TextColor = Qt::white;
            return;
        }
        // Reads the value of the record being drawn, not of the query's current row, which may be
        // another one. Rows with TIPO "B" are drawn in red, and a null counts as not blocked.
        const Variant tipo = grdMaterialDBTableView1->DataController().FieldValue(info.RecordIndex, "TIPO");
        info.TextColor = !tipo.IsNull() && tipo.AsString() == "B" ? QColor(Qt::red) : QColor(Qt::black);
    };
    v.OnTopRecordIndexChanged = [this] { grdMaterialDBTableView1TopRecordIndexChanged(); };
    // A header click re-sorts the fetched rows; no page advance meanwhile.
    v.OnColumnHeaderClick = [this](qk::ui::TcxGridDBColumn&) { RealizandoConsulta = true; };
    v.DataController().OnSortingChanged = [this] { RealizandoConsulta = false; };
    Client->addWidget(grdMaterial, 1);
    MainTable = &Q_Material;
    cxGridTV = grdMaterialDBTableView1;
    // Opened before the base's FormShow: with progress and Cancelar from the start.
    qk::framework::ConsultaComProgresso(Q_Material);

    Q_Material.BeforeOpen = [this](qk::db::TDataSet&) { Q_MaterialBeforeOpen(); };
    Q_Material.AfterOpen = [this](qk::db::TDataSet&) { Q_MaterialAfterOpen(); };
    Q_Material.AfterScroll = [this](qk::db::TDataSet&) { Q_MaterialAfterScroll(); };
    // The record rules of the catalogue, as the query's events.
    Q_Material.AfterInsert = [this](qk::db::TDataSet& ds) {
        SinaisWebHooks s;
        NovoMaterial(ds, TipoSelecionado(), s);
        // Only the send signal is copied back. The operation is already "I", set by B_NovoClick
        // before the insert began.
        if (F_SuprimentosDetalhe) F_SuprimentosDetalhe->EnviaWebHooks = s.enviaWebHooks;
    };
    Q_Material.BeforePost = [this](qk::db::TDataSet& ds) {
        SinaisWebHooks s;
        // The rules work on a copy of the detail form's signals; without that form they start from
        // the default ones.
        if (F_SuprimentosDetalhe) s = {F_SuprimentosDetalhe->Tipo_Operacao, F_SuprimentosDetalhe->EnviaWebHooks};
        const bool visivel = F_SuprimentosDetalhe && F_SuprimentosDetalhe->isVisible();
        auto r = VerificaMaterial(ds, s, visivel);
        if (F_SuprimentosDetalhe) {
            // Written back before a refusal is shown, because MostraRecusa ends in an abort and
            // nothing after it would run.
            F_SuprimentosDetalhe->Tipo_Operacao = s.tipoOperacao;
            F_SuprimentosDetalhe->EnviaWebHooks = s.enviaWebHooks;
        }
        if (r) MostraRecusa(*r);
    };
    Q_Material.AfterPost = [this](qk::db::TDataSet& ds) {
        // A refusal here aborts before ApplyUpdates, so the row is already posted to the cache but
        // has not been sent to the database.
        if (auto r = VerificaTipoEfd(ds)) MostraRecusa(*r);
        SincronizaProdutos(ds);
        Q_Material.ApplyUpdates();
        Q_Material.CommitUpdates();
        // Runs last, once the material's own row has been sent. The flag is the reverse of the
        // result: true stores 0 and false stores 1.
        existeAlmoxarifadoEstoque = GaranteEstoqueAlmoxarifadoPadrao(ds) ? 0 : 1;
    };
    Q_Material.BeforeDelete = [this](qk::db::TDataSet& ds) {
        // The stock goes before the material. A refusal aborts inside the before-delete hook,
        // which keeps the material row from being deleted.
        if (auto r = ExcluiEstoqueMaterial(ds.FieldByName("CODIGO_MATERIAL").AsFloat())) MostraRecusa(*r);
    };
    resize(1100, 640);
}

TF_Suprimentos::~TF_Suprimentos() {
    // Q_Material is destroyed after this body has run. These hooks call methods of the form, so
    // they are detached first, and then the grid and the data source let go of the query.
    Q_Material.BeforeOpen = nullptr;
    Q_Material.AfterOpen = nullptr;
    Q_Material.AfterScroll = nullptr;
    grdMaterialDBTableView1->DataController().SetDataSource(nullptr);
    DS_Material.SetDataSet(nullptr);
    if (F_Suprimentos == this) F_Suprimentos = nullptr;
}

TipoSuprimento TF_Suprimentos::TipoSelecionado() const {
    return RadioButton1->isChecked() ? TipoSuprimento::Material : TipoSuprimento::Servico;
}

// Follows the order of the items put into cmbSituacao: all, blocked, unblocked. An index other
// than 0 or 1 gives "D", so a new item needs its own case here.
std::string TF_Suprimentos::Situacao() const {
    switch (cmbSituacao->currentIndex()) {
    case 0: return "T";
    case 1: return "B";
    default: return "D";
    }
}

void TF_Suprimentos::PreencheCampos() {
    ComboBox1->clear();
    for (const std::string& c : CamposPesquisa(TipoSelecionado())) ComboBox1->addItem(QString::fromStdString(c));
    // Index 1 is the name field in both lists, "Material" or "Serviço".
    ComboBox1->setCurrentIndex(1);
    ComboBox2->setCurrentIndex(0);
}

bool TF_Suprimentos::PesquisaEmDuasLinhas() const { return duasLinhas_; }

// Compares the width both parts need side by side with the panel's width. With hints of 400 and
// 500, a spacing of 6 and margins of 9 on each side, 924 is needed: a panel of 923 gets two lines
// and one of 924 gets one.
void TF_Suprimentos::DistribuiPesquisa() {
    const QMargins m = layoutPesquisa_->contentsMargins();
    const int precisa = linhaPesquisa1_->sizeHint().width() + layoutPesquisa_->horizontalSpacing() +
                        linhaPesquisa2_->sizeHint().width() + m.left() + m.right();
    const bool duas = Panel_Pesquisa->width() < precisa;
    // Nothing is rebuilt while the arrangement stays the same, which spares work on each resize.
    // The count test lets the first call through, when the layout is still empty and duasLinhas_
    // says nothing yet.
    if (duas == duasLinhas_ && layoutPesquisa_->count() == 2) return;
    duasLinhas_ = duas;
    layoutPesquisa_->removeWidget(linhaPesquisa1_);
    layoutPesquisa_->removeWidget(linhaPesquisa2_);
    // Stretch factors stay with the layout when its widgets are removed, so both are cleared
    // before one column gets the spare width.
    layoutPesquisa_->setColumnStretch(0, 0);
    layoutPesquisa_->setColumnStretch(1, 0);
    if (duas) {
        layoutPesquisa_->addWidget(linhaPesquisa1_, 0, 0);
        layoutPesquisa_->addWidget(linhaPesquisa2_, 1, 0);
        layoutPesquisa_->setColumnStretch(0, 1);
    } else {
        layoutPesquisa_->addWidget(linhaPesquisa1_, 0, 0);
        layoutPesquisa_->addWidget(linhaPesquisa2_, 0, 1);
        layoutPesquisa_->setColumnStretch(1, 1);
    }
}

bool TF_Suprimentos::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel_Pesquisa && event->type() == QEvent::Resize) DistribuiPesquisa();
    return TF_EntryGrid2::eventFilter(watched, event);
}

// Shows the refusal in the kind of box it asks for, points the detail form at the tab and field
// concerned, and aborts. Control does not return to the caller, so code after a call runs only
// when there was no refusal.
void TF_Suprimentos::MostraRecusa(const Recusa& r) {
    using qk::ui::TMsgDlgType;
    switch (r.caixa) {
    case Caixa::Erro: qk::ui::MessageDlg(r.mensagem, TMsgDlgType::mtError, qk::ui::mbOK); break;
    case Caixa::Advertencia: qk::ui::MessageDlg(r.mensagem, TMsgDlgType::mtWarning, qk::ui::mbOK, r.titulo); break;
    case Caixa::Mensagem: qk::ui::ShowMessage(r.mensagem); break;
    }
    if (F_SuprimentosDetalhe) F_SuprimentosDetalhe->MostraAbaCampo(r.aba, r.campo);
    qk::Abort();
}

void TF_Suprimentos::FormCreate() {
    vAtivaCadProdutoSuprimento = true;
    // With the list turned off, the rest of the set-up is skipped. FormShow, FormDestroy and the
    // scroll handler test vAtivaCadProdutoSuprimento for this reason, as SQLMaterial and the
    // detail form were not prepared.
    if (!ativaConfigurada_) {
        qk::ui::MessageDlg(kMsgCadastroDesativado, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        vAtivaCadProdutoSuprimento = false;
        // The form closes once it handles its messages, as a posted close does.
        QTimer::singleShot(0, this, [this] { Close(); });
        return;
    }
    TF_EntryGrid2::FormCreate();
    TB_Unidade_Medida.Open();
    // Stored before FormShow opens the query, because opening replaces the text with the paged
    // one. Each search starts again from this copy.
    SQLMaterial = Q_Material.SQL().Text();
    MainTable = &Q_Material;
    if (Application()) {
        detalhe_ = Application()->CreateForm<TF_SuprimentosDetalhe>(Application());
        F_SuprimentosDetalhe = detalhe_;
    }
    FPageIndex = 1;
    // Switched off and on so that the filter is applied with the page just set; the scroll handler
    // does the same.
    grdMaterialDBTableView1->DataController().SetFilterActive(false);
    grdMaterialDBTableView1->DataController().SetFilterActive(true);
}

void TF_Suprimentos::FormShow() {
    if (!vAtivaCadProdutoSuprimento) return;
    RealizandoConsulta = false;
    ComboBox1->setCurrentIndex(1);
    ComboBox2->setCurrentIndex(0);
    Q_Material.Close();
    // This first open also records the type in tipoUltimaAbertura_, which btnLocalizarClick at the
    // end needs to choose the column.
    Q_Material.Open();
    Q_MaterialAfterScroll();
    TF_EntryGrid2::FormShow();
    // The filter command works from the statement without the page limit.
    SQL_INICIAL_Filtro = SQLMaterial;
    btnLocalizarClick();
}

void TF_Suprimentos::FormDestroy() {
    if (!vAtivaCadProdutoSuprimento) return;
    TF_EntryGrid2::FormDestroy();
    // This form's own detail form: a list closed and opened again may go after
    // the new one made its own, which the global names by then.
    if (detalhe_) {
        TF_SuprimentosDetalhe* d = detalhe_.data();
        // Forgotten before the form is freed, so no pointer to it is left here. The global is
        // cleared only when it names this same form.
        detalhe_ = nullptr;
        if (F_SuprimentosDetalhe == d) F_SuprimentosDetalhe = nullptr;
        if (Application()) Application()->FreeForm(d);
        else delete d;
    }
}

void TF_Suprimentos::Q_MaterialBeforeOpen() {
    // A search that found nothing leaves 0 pages, and a limit of 0 rows would keep the next open
    // empty as well.
    if (FPageIndex == 0) FPageIndex = 1;
    const std::string atual = Q_Material.SQL().Text();
    // An old limit is taken off before the new one goes on, so repeated opens do not nest it. The
    // text is replaced only when it differs, which leaves it alone on a plain reopen.
    const std::string pagina = ComPaginacao(SemPaginacao(atual));
    if (SemQuebraFinal(atual) != pagina) Q_Material.SQL().SetText(pagina);
    // Remembers the type these rows belong to, which the next search uses to turn its field label
    // into a column.
    tipoUltimaAbertura_ = TipoSelecionado();
    Q_Material.ParamByName("TIPO_MATERIAL").SetAsString(LetraTipo(tipoUltimaAbertura_));
    Q_Material.ParamByName("SITUACAO").SetAsString(Situacao());
    Q_Material.ParamByName("PAGINA_INDEX").SetAsInteger(FPageIndex);
}

void TF_Suprimentos::Q_MaterialAfterOpen() {
    struct Formato {
        const char* campos[4];
        const char* mascara;
    };
    static const Formato formatos[] = {
        {{"estoque_minimo", "estoque_maximo"}, "##,###,##0.00"},
        {{"reducao_icms"}, "##0.00 %"},
        {{"preco_vista", "preco_prazo", "preco_atacado", "largura"}, ",0.00"},
        {{"custo_mercado"}, ",0.00000"},
        {{"peso_bruto", "peso_liquido"}, "#0.000"},
    };
    for (const Formato& f : formatos)
        for (const char* campo : f.campos)
            if (campo)
                if (qk::db::TField* fld = Q_Material.FindField(campo)) fld->DisplayFormat = f.mascara;
}

void TF_Suprimentos::Q_MaterialAfterScroll() {
    // A closed or empty list, a missing field or a null all count as not blocked. b_bloquearClick
    // compares the caption set here, so both texts must stay the same in the two methods.
    bool bloqueado = false;
    if (Q_Material.Active() && !Q_Material.IsEmpty())
        if (qk::db::TField* t = Q_Material.FindField("TIPO")) bloqueado = !t->IsNull() && t->AsString() == "B";
    b_bloquear->setText(bloqueado ? "Des&bloquear" : "&Bloquear");
}

void TF_Suprimentos::MudaQueries() {
    Q_Material.Close();
    Q_Material.Open();
}

void TF_Suprimentos::grdMaterialDBTableView1TopRecordIndexChanged() {
    if (!vAtivaCadProdutoSuprimento || RealizandoConsulta) return;
    auto& v = *grdMaterialDBTableView1;
    const int registros = v.DataController().RecordCount();
    // True when the last record has just come into view: with 100 records and 30 visible rows, at
    // top index 70. With fewer records than visible rows the difference is negative and no page is
    // fetched.
    if (v.Controller().TopRecordIndex() != registros - v.Controller().VisibleRowCount()) return;
    // Kept as an index because the reopen below loses the focused row; it is given back only if
    // the new result still reaches that far.
    const int focado = v.DataController().FocusedRecordIndex();
    ++FPageIndex;
    MudaQueries();
    v.DataController().SetFilterActive(false);
    v.DataController().SetFilterActive(true);
    if (focado >= 0 && focado < v.DataController().RecordCount()) v.DataController().SetFocusedRecordIndex(focado);
    const int total = v.DataController().RecordCount();
    // Takes back an advance that brought nothing. With 100 rows a page, 200 records and a step to
    // page 3, the total is still 200 and the index returns to 2; 230 records would leave it at 3.
    if (total > 0) FPageIndex = PaginasDe(total);
}

void TF_Suprimentos::btnLocalizarClick() {
    RealizandoConsulta = true;
    qk::ui::TWaitCursor ampulheta;
    // Runs on every way out, the abort below included, so page advances are not left switched off.
    // It also sets the page count from the rows present, or 0 when the query is closed.
    struct Fim {
        TF_Suprimentos* f;
        ~Fim() {
            f->RealizandoConsulta = false;
            f->FPageIndex = f->Q_Material.Active() ? PaginasDe(f->Q_Material.RecordCount()) : 0;
        }
    } fim{this};
    // Starts from the unpaged statement, which drops the condition of the last search. The new
    // line must go inside the page wrapper, where the alias m is known, and the before-open hook
    // adds that wrapper afterwards.
    Q_Material.SQL().SetText(SQLMaterial);
    const std::string texto = Word_Search->text().toStdString();
    const std::string campo = ComboBox1->currentText().toStdString();
    // Counted as a QString so that an accented letter, two bytes in UTF-8, still counts as one
    // character.
    if (QString::fromStdString(qk::Trim(texto)).size() == 1 && (campo == "Data Criação" || campo == "Data Alteração")) {
        qk::ui::MessageDlg(kMsgDataMuitoCurta, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        Word_Search->setFocus();
        qk::Abort();
    }
    if (!texto.empty()) {
        // The text is compared in upper case and without outer blanks. An empty search text adds
        // no condition, so the list comes back limited only by type and situation.
        const std::string valor = qk::AnsiUpperCase(qk::Trim(texto));
        const Predicado p = MontaPredicado(ComboBox2->currentText().toStdString(), valor);
        Q_Material.SQL().Add(LinhaPesquisa(NomeCampo(campo, tipoUltimaAbertura_), p));
        Q_Material.ParamByName(kParametroPesquisa).SetAsString(p.valor);
    }
    MudaQueries();
}

void TF_Suprimentos::RadioButtonClick() {
    {
        qk::ui::TWaitCursor ampulheta;
        // Reopens with the new type before the fields are refilled. The statement is not rebuilt
        // here, so a condition from the last search still applies.
        MudaQueries();
    }
    PreencheCampos();
}

void TF_Suprimentos::B_NovoClick() {
    if (!F_SuprimentosDetalhe) return;
    // Set before the record opens, because the before-post hook hands this value to the rules.
    F_SuprimentosDetalhe->Tipo_Operacao = "I";
    F_SuprimentosDetalhe->NovoRegistro(Q_Material);
    AtualizaLinhaGravada();
}

void TF_Suprimentos::B_AlteraClick() {
    TF_EntryGrid2::B_AlteraClick();
    if (!F_SuprimentosDetalhe) return;
    F_SuprimentosDetalhe->Tipo_Operacao = "U";
    F_SuprimentosDetalhe->AlteraRegistro(Q_Material);
    AtualizaLinhaGravada();
}

void TF_Suprimentos::AtualizaLinhaGravada() {
    // What the database made of the saved row (its situation, its dates and
    // users, the names of its codes) shows at once; a row left unsaved or
    // still in edit is not touched.
    if (!Q_Material.Active() || Q_Material.IsEmpty() || Q_Material.Editing()) return;
    // Pending updates mean that the row is still only in the cache, so there is nothing newer to
    // read from the database.
    if (Q_Material.UpdatesPending()) return;
    if (Q_Material.FieldByName("CODIGO_MATERIAL").IsNull()) return;
    AtualizaValueFields("CODIGO_MATERIAL");
}

void TF_Suprimentos::B_ExcluiClick() {
    TF_EntryGrid2::B_ExcluiClick();
    // Nothing is deleted without the detail form or from an empty list. The stock is handled
    // later, by the before-delete hook.
    if (!F_SuprimentosDetalhe || Q_Material.IsEmpty()) return;
    F_SuprimentosDetalhe->ExcluiRegistro(Q_Material);
}

void TF_Suprimentos::B_PrintClick() {
    // Keeps grid scrolling during the print from fetching further pages. The small struct resets
    // the flag even when the print ends in an exception.
    RealizandoConsulta = true;
    struct Fim {
        bool& r;
        ~Fim() { r = false; }
    } fim{RealizandoConsulta};
    TF_EntryGrid2::B_PrintClick();
}

void TF_Suprimentos::ReabreMaterial() {
    // The list has no order of its own: a server may return a changed row
    // elsewhere than before, so the material stays current by its code.
    const int linha = Q_Material.RecNo();
    const Variant codigo =
        Q_Material.Active() && !Q_Material.IsEmpty() ? Q_Material.FieldByName("CODIGO_MATERIAL").Value() : Variant();
    MudaQueries();
    // The old row number is the first guess, and the code decides. If material 57 was on row 12
    // and row 12 now holds another one, Locate looks for 57. FPageIndex is not changed, so as many
    // pages are fetched as before.
    if (linha > 0 && linha <= Q_Material.RecordCount()) Q_Material.SetRecNo(linha);
    if (!codigo.IsNull() && !Q_Material.IsEmpty() && Q_Material.FieldByName("CODIGO_MATERIAL").Value().AsFloat() != codigo.AsFloat())
        Q_Material.Locate("CODIGO_MATERIAL", codigo);
}

void TF_Suprimentos::b_bloquearClick() {
    if (!Q_Material.Active() || Q_Material.IsEmpty()) return;
    qk::ui::TApplication* app = Application();
    F_Motivo_Bloqueio = app ? app->CreateForm<TF_Motivo_Bloqueio>(app) : new TF_Motivo_Bloqueio(nullptr);
    // Frees the dialog on every way out, whether cancelled, refused or done, and then sets the
    // caption again from the current row. The reason must be read from the dialog before this
    // runs.
    struct Libera {
        qk::ui::TApplication* app;
        TF_Suprimentos* f;
        ~Libera() {
            TF_Motivo_Bloqueio* d = F_Motivo_Bloqueio;
            F_Motivo_Bloqueio = nullptr;
            if (app) app->FreeForm(d);
            else delete d;
            f->Q_MaterialAfterScroll();
        }
    } libera{app, this};
    const std::string situacao = Q_Material.FieldByName("TIPO").AsString();
    F_Motivo_Bloqueio->tipoMotivo = TipoMotivo(situacao);
    if (F_Motivo_Bloqueio->ShowModal() != qk::ui::mrOk) return;
    // The direction comes from the caption, which Q_MaterialAfterScroll keeps in step with the
    // current row; "Des&bloquear" must match its text exactly, ampersand included.
    const bool desbloqueio = b_bloquear->text() == "Des&bloquear";
    if (auto r = BloqueiaMaterial(Q_Material.FieldByName("CODIGO_MATERIAL").AsFloat(),
                                  Q_Material.FieldByName("TIPO_MATERIAL").AsString(), desbloqueio ? "B" : situacao,
                                  F_Motivo_Bloqueio->edtMotivo->Value()))
        MostraRecusa(*r);
    // Reached only when there was no refusal, since MostraRecusa aborts.
    ReabreMaterial();
}

void TF_Suprimentos::btnCopiarClick() {
    qk::ui::TApplication* app = Application();
    const std::string tela = RadioButton1->isChecked() ? "Material" : "Serviço";
    F_Copiar_Materiais =
        app ? app->CreateForm<TF_Copiar_Materiais>(app, tela) : new TF_Copiar_Materiais(nullptr, tela);
    // The dialog goes when it closes.
    struct Libera {
        qk::ui::TApplication* app;
        ~Libera() {
            TF_Copiar_Materiais* d = F_Copiar_Materiais;
            F_Copiar_Materiais = nullptr;
            if (app) app->FreeForm(d);
            else delete d;
        }
    } libera{app};
    F_Copiar_Materiais->ShowModal();
    // The copies join the list at once, the last one current.
    if (!F_Copiar_Materiais->codigosCopiados.empty()) {
        const double ultimo = F_Copiar_Materiais->codigosCopiados.back();
        ReabreMaterial();
        // Moves on from the row ReabreMaterial restored, which was the one current before the
        // copy.
        Q_Material.Locate("CODIGO_MATERIAL", Variant(ultimo));
    }
}

} // namespace qk::catalogue
