/*
 * Asks for a period and optional codes, then prints the matching purchase requests grouped by
 * requester, with totals. The filter form checks a code when its edit is left; its print handlers
 * go through AbreSolicitacoes, which picks one of three statement variants, binds the values of
 * the edits and opens the form's query. The landscape report reads that open query and sums over
 * it. An empty or zero code means no restriction, both on the form and in the statement. The
 * report's groups depend on the statement's sort order, so the two must change together.
 */
#include "purchase_request/relatorio_solicitacoes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <cmath>

#include "frame/u_talvo.h"
#include "framework/pesquisa_global.h"
#include "framework/pesquisa_global5_report.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/report/preview.h"
#include "platform/ui/dialogs.h"
#include "purchase_request/confere_codigo.h"
#include "purchase_request/u_preview.h"

namespace qk::purchase_request {

using namespace qk::report;
using qk::framework::TNumEdit;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void Erro(const std::string& texto) { qk::ui::MessageDlg(texto, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK); }

// The text is trimmed, so an edit holding only blanks counts as empty.
bool Vazio(const TNumEdit* e) { return e->text().trimmed().isEmpty(); }
// An empty edit gives 0, the value that the statements read as no filter.
double Valor(const TNumEdit* e) { return Vazio(e) ? 0 : e->Value(); }
// The code to look up: none for an empty edit.
Variant CodigoDe(const TNumEdit* e) { return Vazio(e) ? Variant() : Variant(e->Value()); }

} // namespace

// Builds the shared select and joins, then the conditions of the variant, then the order. The
// parameter names differ between variants: requester and material are :FUNCIONARIO and :MATERIAL
// in two of them, :CODIGO_FUNCIONARIO and :CODIGO_MATERIAL in Virtual, which also has :BAIXADA. A
// renamed parameter has to be renamed in AbreSolicitacoes too.
std::vector<std::string> SqlRelatorioSolicitacoes(VarianteRelatorio v) {
    std::vector<std::string> sql;
    // This is a SQL comment that ends with its line, so the lines must stay separated by line
    // breaks when they are joined; otherwise it would swallow the whole statement.
    if (v == VarianteRelatorio::Virtual) sql.push_back("--virtual");
    // The outer join keeps materials without a stock row, and NVL then falls back to the
    // material's own warehouse. A material stocked in several warehouses would repeat its request;
    // DISTINCT folds the copies together as long as no column of E is selected. Despite its name,
    // VALOR_UNITARIO is average cost times quantity: 3 units at 10.00 give 30.00, which is why the
    // report can simply add it up.
    const std::vector<std::string> comum = {
        "SELECT DISTINCT S.DATA, S.NUMERO_SOLICITACAO, S.CODIGO_MATERIAL, S.QUANTIDADE,",
        "       S.PREVISAO_ENTREGA PRAZO_ENTREGA, F.NOME SOLICITANTE, M.NOME MATERIAL, S.CODIGO_EMPRESA,",
        "       TALVO_MAT.CUSTO_MEDIO(S.CODIGO_MATERIAL, SYSDATE, S.CODIGO_EMPRESA) * S.QUANTIDADE VALOR_UNITARIO",
        "  FROM TALVO_MAT.SOLICITACAO_COMPRA S, TALVO_RH.FUNCIONARIO F, TALVO_MAT.MATERIAL M, TALVO_MAT.ESTOQUE E",
        " WHERE F.CODIGO_FUNCIONARIO = S.CODIGO_FUNCIONARIO",
        "   AND M.CODIGO_MATERIAL = S.CODIGO_MATERIAL",
        "   AND E.CODIGO_MATERIAL (+) = M.CODIGO_MATERIAL",
        "   AND S.DATA BETWEEN :data_inicial AND :data_final",
        "   AND (:ALMOXARIFADO = 0 OR NVL(E.CODIGO_ALMOXARIFADO, M.CODIGO_ALMOXARIFADO) = :ALMOXARIFADO)",
        "   AND (:CODIGO_FAMILIA = 0 OR M.CODIGO_FAMILIA = :CODIGO_FAMILIA)",
        "   AND (:CODIGO_GRUPO = 0 OR M.CODIGO_GRUPO = :CODIGO_GRUPO)",
        "   AND TALVO.PERMISSAO_EMPRESA(S.CODIGO_EMPRESA) = 1",
    };
    sql.insert(sql.end(), comum.begin(), comum.end());
    switch (v) {
    case VarianteRelatorio::Atendidas:
    case VarianteRelatorio::NaoAtendidas:
        // A request counts as attended only with both process year and process number set, and as
        // not attended only with both null. A row with just one of them appears in neither
        // variant.
        sql.push_back(v == VarianteRelatorio::Atendidas
                          ? "   AND S.ANO_PROCESSO_COMPRA IS NOT NULL AND S.NUMERO_PROCESSO IS NOT NULL"
                          : "   AND S.ANO_PROCESSO_COMPRA IS NULL AND S.NUMERO_PROCESSO IS NULL");
        // With 0 the first half applies and still drops rows whose own code is 0 or null, unlike
        // the shorter form used for Virtual. With 5 only the second half can hold, and it keeps
        // code 5.
        sql.push_back("   AND ((:FUNCIONARIO = 0 AND S.CODIGO_FUNCIONARIO <> 0) OR (:FUNCIONARIO <> 0 AND S.CODIGO_FUNCIONARIO = :FUNCIONARIO))");
        sql.push_back("   AND ((:MATERIAL = 0 AND S.CODIGO_MATERIAL <> 0) OR (:MATERIAL <> 0 AND S.CODIGO_MATERIAL = :MATERIAL))");
        sql.push_back("   AND ((:CODIGO_EMPRESA = 0 AND S.CODIGO_EMPRESA <> 0) OR (:CODIGO_EMPRESA <> 0 AND S.CODIGO_EMPRESA = :CODIGO_EMPRESA))");
        break;
    case VarianteRelatorio::Virtual:
        sql.push_back("   AND (:CODIGO_FUNCIONARIO = 0 OR S.CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO)");
        sql.push_back("   AND (:CODIGO_MATERIAL = 0 OR S.CODIGO_MATERIAL = :CODIGO_MATERIAL)");
        sql.push_back("   AND (:codigo_empresa = 0 OR S.CODIGO_EMPRESA = :codigo_empresa)");
        // Any value other than 'S' or 'N' makes both halves false and returns no rows.
        sql.push_back("   AND ((:BAIXADA = 'S' AND S.DATA_BAIXA IS NOT NULL) OR (:BAIXADA = 'N' AND S.DATA_BAIXA IS NULL))");
        break;
    }
    // SOLICITANTE must stay first, because the report starts a new group at each change of it.
    // With SELECT DISTINCT, Oracle accepts only selected expressions here, so a new sort key must
    // also be selected.
    sql.push_back(" ORDER BY SOLICITANTE, MATERIAL, DATA");
    return sql;
}

// The dataset is borrowed by address, not owned, so it has to outlive the report.
TF_Relatorio_Solicitacao_Material_Compra::TF_Relatorio_Solicitacao_Material_Compra(qk::db::TDataSet& solicitacoes) {
    QuickRep.SetOrientation(PageOrientation::Landscape);
    QuickRep.SetTitle("Solicitações de Compra ");
    QRLabel1->SetCaption("Solicitações de Compra ");
    // Landscape: the footer's emission and page number keep to the right.
    for (ReportControl* c : std::initializer_list<ReportControl*>{QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        c->SetLeft(c->Left() + 328);
    SetDataSet(&solicitacoes);
    const double w = QuickRep.BandWidth();

    // One entry places both the heading and the value under it, so a column moves or changes width
    // in a single spot.
    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, largura;
        Alignment alinhamento;
        const char* mascara;
    };
    const Coluna colunas[] = {
        {"Empresa", "CODIGO_EMPRESA", 0, 55, Alignment::Left, ""},
        {"Data", "DATA", 60, 75, Alignment::Center, "dd/mm/yyyy"},
        {"Solicitação", "NUMERO_SOLICITACAO", 140, 70, Alignment::Right, ""},
        {"Código", "CODIGO_MATERIAL", 215, 60, Alignment::Right, ""},
        {"Material", "MATERIAL", 285, 380, Alignment::Left, ""},
        {"Qtde.", "QUANTIDADE", 670, 80, Alignment::Right, ""},
        {"Valor", "VALOR_UNITARIO", 755, 110, Alignment::Right, "###,##0.00"},
        {"Prazo de Entrega", "PRAZO_ENTREGA", 880, 120, Alignment::Center, "dd/mm/yyyy"},
    };
    ColumnHeaderBand1 = QuickRep.AddBand(BandType::ColumnHeader, "ColumnHeaderBand1", 22);
    DetailBand1 = QuickRep.AddBand(BandType::Detail, "DetailBand1", 16);
    int n = 1;
    // The eight columns take QRLabel11 to QRLabel18 and QRDBText1 to QRDBText8. The bands below
    // use fixed names from QRLabel20 and QRDBText20 on, so a tenth column would clash with
    // QRLabel20.
    for (const Coluna& c : colunas) {
        auto* t = ColumnHeaderBand1->AddLabel(QString("QRLabel%1").arg(10 + n), {c.x, 2, c.largura, 14}, c.titulo);
        t->SetFont(ArialFont(9, true));
        t->SetAlignment(c.alinhamento);
        auto* d = DetailBand1->AddDataText(QString("QRDBText%1").arg(n), {c.x, 1, c.largura, 14}, c.campo);
        d->SetFont(ArialFont(9));
        d->SetAlignment(c.alinhamento);
        if (*c.mascara) d->SetMask(c.mascara);
        ++n;
    }
    ColumnHeaderBand1->AddShape("QRShape3", {0, 18, w, 2}, ShapeKind::HorizontalLine);

    // The group breaks when the requester's name differs from the row before. Rows out of order
    // would split one requester into several groups, each with a partial total.
    QRGroup1 = QuickRep.AddGroup("QRGroup1", 24, "SOLICITANTE", "QRBand3", 24);
    QRGroup1->AddLabel("QRLabel20", {0, 4, 70, 14}, "Solicitante:")->SetFont(ArialFont(9, true));
    QRGroup1->AddDataText("QRDBText20", {72, 4, 500, 14}, "SOLICITANTE")->SetFont(ArialFont(9, true));
    QRGroup1->AddShape("QRShape4", {0, 20, w, 2}, ShapeKind::HorizontalLine);
    QRBand3 = QRGroup1->FooterBand();
    QRBand3->AddLabel("QRLabel21", {660, 3, 80, 14}, "Total")->SetFont(ArialFont(9, true));
    // The right edge is 745 + 120 = 865, the same as that of the Valor column at 755 + 110, so
    // totals line up under the amounts. Moving that column means moving both sums.
    QRExpr1 = QRBand3->AddAggregate("QRExpr1", {745, 3, 120, 14}, AggregateKind::Sum, "VALOR_UNITARIO");
    QRExpr1->SetMask("#,###,###,##0.00");
    // Starts the sum afresh for the next requester. QRExpr2 has no such reset and runs over the
    // whole report: groups of 100 and 50 print 100 and 50, then 150 as the grand total.
    QRExpr1->SetResetAfterPrint(true);
    QRExpr1->SetAlignment(Alignment::Right);
    QRExpr1->SetFont(ArialFont(9, true));
    QRBand3->AddShape("QRShape5", {0, 20, w, 2}, ShapeKind::HorizontalLine);

    SummaryBand1 = QuickRep.AddBand(BandType::Summary, "SummaryBand1", 24);
    SummaryBand1->AddLabel("QRLabel22", {620, 5, 120, 14}, "TOTAL GERAL")->SetFont(ArialFont(9, true));
    QRExpr2 = SummaryBand1->AddAggregate("QRExpr2", {745, 5, 120, 14}, AggregateKind::Sum, "VALOR_UNITARIO");
    QRExpr2->SetMask("#,###,###,##0.00;;0");
    QRExpr2->SetAlignment(Alignment::Right);
    QRExpr2->SetFont(ArialFont(9, true));
}

// Sets texts and choices before it connects the handlers for edits and radio buttons, so building
// the form triggers no exit check or lookup. The price is that the starting state, such as the
// disabled group edit, has to be set by hand to match what the handlers would leave.
TF_Rel_Solicitacao_Material_Compra::TF_Rel_Solicitacao_Material_Compra(qk::ui::TApplication* app, QWidget* parent)
    : TF_Print_Form(app, parent) {
    SetName("F_Rel_Solicitacao_Material_Compra");
    setObjectName("F_Rel_Solicitacao_Material_Compra");
    SetCaption("Solicitação de Materiais de Compra");
    Q_Solicitacao = qk::frame::NovaQuery();

    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    g->addWidget(new QLabel("Período", corpo), 0, 0);
    DataInicial = new QLineEdit(corpo);
    DataInicial->setObjectName("DataInicial");
    // The mask only shapes the typing. Whether the text is a real date is decided in
    // AbreSolicitacoes.
    DataInicial->setInputMask(kMascaraData);
    DataFinal = new QLineEdit(corpo);
    DataFinal->setObjectName("DataFinal");
    DataFinal->setInputMask(kMascaraData);
    auto* periodo = new QHBoxLayout();
    periodo->addWidget(DataInicial);
    periodo->addWidget(new QLabel("a", corpo));
    periodo->addWidget(DataFinal);
    periodo->addStretch(1);
    g->addLayout(periodo, 0, 1, 1, 3);
    // Holds the addresses of the form's member pointers, so the loop below can create the controls
    // and store them in the members. The order of the entries is the order of the rows on screen.
    struct Codigo {
        const char* titulo;
        TNumEdit** edit;
        const char* nome;
        QToolButton** botao;
        QLabel** rotulo;
        const char* nomeRotulo;
    } codigos[] = {
        {"Solicitante", &Edit1, "Edit1", &B_Solicitante, &L_Solicitante, "L_Solicitante"},
        {"Material", &Edit2, "Edit2", &B_Material, &L_Material, "L_Material"},
        {"Família", &Edit5, "Edit5", &B_Familia, &L_Familia, "L_Familia"},
        {"Grupo", &Edit6, "Edit6", &B_Grupo, &L_Grupo, "L_Grupo"},
        {"Almoxarifado", &Edit4, "Edit4", &B_Almoxarifado, &L_Almoxarifado, "L_Almoxarifado"},
        {"Empresa", &Edit3, "Edit3", &B_Empresa, &L_Empresa, "L_Empresa"},
    };
    int linha = 1;
    for (Codigo& c : codigos) {
        auto* e = new TNumEdit(corpo);
        e->setObjectName(c.nome);
        e->SetDecimals(0);
        e->SetShowSeparator(false);
        e->setText("");
        e->setMaximumWidth(90);
        auto* b = new QToolButton(corpo);
        b->setText("...");
        auto* l = new QLabel(corpo);
        l->setObjectName(c.nomeRotulo);
        l->setMinimumWidth(300);
        *c.edit = e;
        *c.botao = b;
        *c.rotulo = l;
        g->addWidget(new QLabel(QString::fromUtf8(c.titulo), corpo), linha, 0);
        g->addWidget(e, linha, 1);
        g->addWidget(b, linha, 2);
        g->addWidget(l, linha, 3);
        // The edit's pointer is captured by value, because the loop's variables and the table no
        // longer exist when the button is clicked.
        connect(b, &QToolButton::clicked, this, [this, e] { Guarded([this, e] { Pesquisa(e); }); });
        ++linha;
    }
    Client->addWidget(corpo);

    // Creates a box with two radio buttons and hands them back through ra and rb. Qt makes radio
    // buttons exclusive among siblings, so a box of its own for each pair lets the three pairs be
    // chosen independently.
    auto grupo = [&](const char* titulo, const char* a, const char* b, QRadioButton** ra, QRadioButton** rb,
                     bool colunas) {
        auto* box = new QGroupBox(QString::fromUtf8(titulo), this);
        QBoxLayout* l = colunas ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
        *ra = new QRadioButton(QString::fromUtf8(a), box);
        *rb = new QRadioButton(QString::fromUtf8(b), box);
        l->addWidget(*ra);
        l->addWidget(*rb);
        Client->addWidget(box);
        return box;
    };
    RG_Solicitacoes = grupo("Solicitações", "Processo de Compra", "Situação", &RB_ProcessoCompra, &RB_Situacao, false);
    RG_Atendidos = grupo("", "Atendidos", "Não Atendidos", &RB_Atendidos, &RB_NaoAtendidos, true);
    RG_Baixadas = grupo("", "Baixadas", "Não Baixadas", &RB_Baixadas, &RB_NaoBaixadas, true);
    RB_ProcessoCompra->setChecked(true);
    RB_Atendidos->setChecked(true);
    // Matches the starting choice of the purchase process; the toggled handler isn't connected yet
    // and can't do it.
    RG_Baixadas->setEnabled(false);
    Edit6->setEnabled(false);
    B_Grupo->setEnabled(false);
    L_Grupo->setEnabled(false);

    // Connecting one button of the pair is enough: choosing the other one unchecks this one, which
    // also emits toggled.
    connect(RB_ProcessoCompra, &QRadioButton::toggled, this, [this] { EscolheSolicitacoes(); });
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SaiSolicitante(); }); });
    connect(Edit2, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SaiMaterial(); }); });
    connect(Edit5, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SaiFamilia(); }); });
    connect(Edit6, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SaiGrupo(); }); });
    connect(Edit4, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SaiAlmoxarifado(); }); });
    connect(Edit3, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SaiEmpresa(); }); });
    // The group's name depends on the family as well, so a changed family code refreshes it even
    // while the group code stays the same.
    connect(Edit5, &QLineEdit::textChanged, this, [this] { Guarded([this] { AtualizaGrupo(); }); });
    // Runs the exit check of the given edit and does nothing for other widgets. An edit with an
    // exit check needs an entry both here and among the connections above.
    SaidaDe = [this](QWidget* w) {
        if (w == Edit1) SaiSolicitante();
        if (w == Edit2) SaiMaterial();
        if (w == Edit5) SaiFamilia();
        if (w == Edit6) SaiGrupo();
        if (w == Edit4) SaiAlmoxarifado();
        if (w == Edit3) SaiEmpresa();
    };
    SetVisualiza([this] { Imprime(true); });
    SetImprime([this] { Imprime(false); });
    // F3 in a code edit presses its lookup button.
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F3) return;
        for (TNumEdit* e : {Edit1, Edit2, Edit5, Edit6, Edit4, Edit3})
            if (ActiveControl() == e) {
                key = 0;
                Pesquisa(e);
            }
    };
    // Keeps the handler set so far and calls it first, so that the assignment below extends the
    // showing of the form instead of replacing it.
    const auto mostra = OnShow;
    OnShow = [this, mostra] {
        if (mostra) mostra();
        FormActivate();
    };
    resize(620, 460);
}

// The edits are children of the form and still exist at this point; they are deleted later, by the
// base class. The disconnect covers each signal from them to this form, textChanged included.
TF_Rel_Solicitacao_Material_Compra::~TF_Rel_Solicitacao_Material_Compra() {
    // Closing the window takes the focus from the edits; their exit checks
    // must not run on a form that is going.
    for (TNumEdit* e : {Edit1, Edit2, Edit5, Edit6, Edit4, Edit3}) disconnect(e, nullptr, this, nullptr);
}

// Keeps the two lower groups in step with the upper choice. Choosing "Situação" clears both
// buttons of the attended group and checks "Baixadas"; going back clears that pair and checks
// "Atendidos".
void TF_Rel_Solicitacao_Material_Compra::EscolheSolicitacoes() {
    const bool processo = RB_ProcessoCompra->isChecked();
    RG_Atendidos->setEnabled(processo);
    RG_Baixadas->setEnabled(!processo);
    // The disabled group has no item chosen; the enabled one starts at its first.
    for (auto [a, b, ligado] : {std::tuple{RB_Atendidos, RB_NaoAtendidos, processo},
                                std::tuple{RB_Baixadas, RB_NaoBaixadas, !processo}}) {
        // Qt won't uncheck the chosen button of an exclusive group, so exclusiveness is lifted
        // while both buttons are set and restored afterwards.
        for (QRadioButton* r : {a, b}) r->setAutoExclusive(false);
        a->setChecked(ligado);
        b->setChecked(false);
        for (QRadioButton* r : {a, b}) r->setAutoExclusive(true);
    }
}

// Runs at each showing and reloads the group's name when both codes are already filled in.
void TF_Rel_Solicitacao_Material_Compra::FormActivate() {
    if (Valor(Edit5) > 0 && Valor(Edit6) > 0) AtualizaGrupo();
}

// Looks the name up by family and group together, since a group code is matched within its family.
// A pair that isn't found blanks the label.
void TF_Rel_Solicitacao_Material_Compra::AtualizaGrupo() {
    const double grupo = Valor(Edit6);
    // Outside 1 to 99 the label is left as it is; SaiGrupo deals with zero and with codes out of
    // range.
    if (grupo <= 0 || grupo >= 100) return;
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("SELECT NOME FROM TALVO_MAT.GRUPO WHERE CODIGO_FAMILIA = :familia AND CODIGO_GRUPO = :grupo");
    q->ParamByName("familia").SetAsFloat(Valor(Edit5));
    q->ParamByName("grupo").SetAsFloat(grupo);
    q->Open();
    L_Grupo->setText(q->IsEmpty() ? QString() : Q(q->FieldByName("NOME").AsString()));
}

void TF_Rel_Solicitacao_Material_Compra::SaiSolicitante() {
    ConfereCodigo({.edit = Edit1, .nome = L_Solicitante, .codigo = CodigoDe(Edit1), .vazio = "<TODOS>",
                   .busca = NaTabela("TALVO_RH.FUNCIONARIO", "NOME", "CODIGO_FUNCIONARIO"),
                   .naoExiste = "Solicitante Inválido !"});
}

void TF_Rel_Solicitacao_Material_Compra::SaiMaterial() {
    ConfereCodigo({.edit = Edit2, .nome = L_Material, .codigo = CodigoDe(Edit2), .vazio = "<TODOS>",
                   .busca = NaTabela("TALVO_MAT.MATERIAL", "NOME", "CODIGO_MATERIAL"),
                   .naoExiste = "Material Inválido !"});
}

// Decides whether a group can be entered. A family from 1 to 99 enables the group controls and
// moves the focus there; empty or 0 disables them and goes on to the warehouse; anything else,
// such as 100, is refused.
void TF_Rel_Solicitacao_Material_Compra::SaiFamilia() {
    const double familia = Valor(Edit5);
    if (familia > 0 && familia < 100) {
        L_Familia->setText(
            Q(qk::frame::RetornaCampo("TALVO_MAT.FAMILIA", "NOME", "CODIGO_FAMILIA", "", Variant(familia)).AsString()));
        for (QWidget* w : std::initializer_list<QWidget*>{Edit6, B_Grupo, L_Grupo}) w->setEnabled(true);
        Edit6->setFocus();
    } else if (familia == 0) {
        L_Familia->setText("<TODAS>");
        for (QWidget* w : std::initializer_list<QWidget*>{Edit6, B_Grupo, L_Grupo}) w->setEnabled(false);
        Edit4->setFocus();
    } else {
        Erro("Família Inválida !");
        Edit5->setFocus();
        // Abort leaves the method and ends the action, so the message and the return of the focus
        // have to come before it.
        qk::Abort();
    }
}

// Accepts the same range as the family. The name comes from AtualizaGrupo because it needs both
// codes.
void TF_Rel_Solicitacao_Material_Compra::SaiGrupo() {
    const double grupo = Valor(Edit6);
    if (grupo > 0 && grupo < 100) {
        AtualizaGrupo();
    } else if (grupo == 0) {
        L_Grupo->setText("<TODOS>");
    } else {
        Erro("Grupo Inválido !");
        Edit6->setFocus();
        qk::Abort();
    }
}

void TF_Rel_Solicitacao_Material_Compra::SaiAlmoxarifado() {
    ConfereCodigo({.edit = Edit4, .nome = L_Almoxarifado, .codigo = CodigoDe(Edit4), .vazio = "<TODOS>",
                   .busca = NaTabela("TALVO_MAT.ALMOXARIFADO", "NOME", "CODIGO_ALMOXARIFADO"),
                   .naoExiste = "Almoxarifado Inválido !"});
}

// The name column here is RAZAO_SOCIAL, where the other three checks of this kind read NOME.
void TF_Rel_Solicitacao_Material_Compra::SaiEmpresa() {
    ConfereCodigo({.edit = Edit3, .nome = L_Empresa, .codigo = CodigoDe(Edit3), .vazio = "<TODOS>",
                   .busca = NaTabela("TALVO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA"),
                   .naoExiste = "Empresa Inválida !"});
}

// Opens the search dialog that fits the edit and copies the chosen code into it. If the dialog
// object doesn't exist, the edit keeps its value.
void TF_Rel_Solicitacao_Material_Compra::Pesquisa(TNumEdit* edit) {
    edit->setFocus();
    Variant escolhido;
    if (edit == Edit1 || edit == Edit2) {
        auto* p = qk::framework::F_PesquisaGlobal;
        if (!p) return;
        p->Query.Close();
        p->Query.SQL().Clear();
        if (edit == Edit1) {
            p->Query.SQL().Add("Select nome \"Funcionário\", codigo_funcionario \"Código\" From Talvo_RH.Funcionario");
        } else {
            p->Query.SQL().Add("Select nome \"Material\", codigo_material \"Código\" From Talvo_MAT.Material");
        }
        p->Query.SQL().Add("Where nome like :WordSearch");
        // Points at the second column, the code, in both statements above; swapping their columns
        // would return the name instead.
        p->ResultField = 2;
        p->WordSearch = true;
        escolhido = p->Open();
    } else if (edit == Edit4) {
        auto* p = qk::framework::F_PesquisaGlobal5Report;
        if (!p) return;
        p->parametrosPesquisa.Sql =
            "select codigo_almoxarifado \"Código\", nome \"Almoxarifado\" , ativo from TALVO_MAT.ALMOXARIFADO order by nome";
        auto lista = p->Open();
        if (lista && lista->Count() > 0) escolhido = Variant(lista->Strings(0));
    } else {
        auto* p = qk::framework::F_PesquisaGlobal2;
        if (!p) return;
        std::string sql;
        if (edit == Edit5) {
            sql = "select codigo_familia \"Código\", nome \"Nome\" from TALVO_MAT.FAMILIA order by nome";
        } else if (edit == Edit6) {
            // Family 7 adds " where codigo_familia = 7". Without a family the groups of all
            // families are listed, and distinct removes equal pairs of code and name.
            const double familia = Valor(Edit5);
            sql = "select distinct codigo_grupo \"Código\", nome \"Nome\" from TALVO_MAT.Grupo" +
                  std::string(familia != 0 ? " where codigo_familia = " + qk::FloatToStr(familia) : "") +
                  " order by nome";
        } else {
            sql = "select codigo_empresa \"Código Empresa\", razao_social \"Razão Social\" from talvo_fis.empresa  "
                  "where talvo.permissao_empresa(empresa.codigo_empresa) = 1 ";
        }
        escolhido = p->Open(sql, 1, 2, 1, qk::framework::pgWordSearch);
    }
    // A null or empty result means nothing was chosen, and the edit stays untouched.
    if (escolhido.IsNull() || escolhido.AsString().empty()) return;
    // The trip through a number normalizes the text, so "0012" becomes "12".
    edit->setText(Q(qk::FloatToStr(qk::StrToFloat(escolhido.AsString()))));
    // In Qt, setText doesn't emit editingFinished. Emitting it here runs the same exit check as
    // typing the code, which also fills in the name label.
    Q_EMIT edit->editingFinished();
}

// The upper choice decides first; the attended pair matters only for the purchase process. Written
// off or not is no variant of its own but the :BAIXADA parameter of Virtual.
VarianteRelatorio TF_Rel_Solicitacao_Material_Compra::Variante() const {
    if (RB_Situacao->isChecked()) return VarianteRelatorio::Virtual;
    return RB_NaoAtendidos->isChecked() ? VarianteRelatorio::NaoAtendidas : VarianteRelatorio::Atendidas;
}

// Checks the period, then rebuilds, binds and opens the statement. A bad period aborts before the
// query is closed or changed, so an earlier result stays as it was.
void TF_Rel_Solicitacao_Material_Compra::AbreSolicitacoes() {
    qk::TDateTime inicial = 0, final_ = 0;
    const bool okInicial = qk::TryStrToDate(DataInicial->text().toStdString(), inicial);
    const bool okFinal = qk::TryStrToDate(DataFinal->text().toStdString(), final_);
    if (!okInicial || !okFinal) {
        Erro("Data(s) Inválidas !");
        DataInicial->setFocus();
        qk::Abort();
    }
    // Equal dates pass and select a single day.
    if (final_ < inicial) {
        Erro("Data Inicial não pode ser maior que Data Final !");
        DataInicial->setFocus();
        qk::Abort();
    }
    const VarianteRelatorio v = Variante();
    auto& q = *Q_Solicitacao;
    q.Close();
    q.SQL().Clear();
    for (const std::string& l : SqlRelatorioSolicitacoes(v)) q.SQL().Add(l);
    // Requests keep the time they were made at: the last day counts up to its last second.
    q.ParamByName("data_inicial").SetAsDateTime(std::floor(inicial));
    // A TDateTime counts days, so 86399/86400 of a day is 23:59:59. BETWEEN includes both ends, so
    // a request made at midnight of the first day is found too.
    q.ParamByName("data_final").SetAsDateTime(std::floor(final_) + 86399.0 / 86400.0);
    const double familia = Valor(Edit5), grupo = Valor(Edit6);
    // Each branch binds the names that its own statement contains. They are mostly written in
    // lower case here and in upper case there, so this relies on ParamByName ignoring case.
    if (v == VarianteRelatorio::Virtual) {
        q.ParamByName("codigo_funcionario").SetAsFloat(Valor(Edit1));
        q.ParamByName("codigo_material").SetAsFloat(Valor(Edit2));
        q.ParamByName("codigo_empresa").SetAsFloat(Valor(Edit3));
        q.ParamByName("almoxarifado").SetAsFloat(Valor(Edit4));
        q.ParamByName("codigo_familia").SetAsFloat(familia);
        q.ParamByName("codigo_grupo").SetAsFloat(grupo);
        q.ParamByName("baixada").SetAsString(RB_Baixadas->isChecked() ? "S" : "N");
    } else {
        q.ParamByName("funcionario").SetAsFloat(Valor(Edit1));
        q.ParamByName("material").SetAsFloat(Valor(Edit2));
        q.ParamByName("codigo_empresa").SetAsFloat(Valor(Edit3));
        q.ParamByName("almoxarifado").SetAsFloat(Valor(Edit4));
        // A negative code is turned into 0 and so means no filter, for the family as for the
        // group.
        q.ParamByName("codigo_familia").SetAsFloat(familia > 0 ? familia : 0);
        q.ParamByName("codigo_grupo").SetAsFloat(grupo > 0 ? grupo : 0);
    }
    q.Open();
}

// An abort in AbreSolicitacoes ends the action before a report is built. The report is local and
// reads the form's query, which stays open until the next run closes it.
void TF_Rel_Solicitacao_Material_Compra::Imprime(bool visualiza) {
    AbreSolicitacoes();
    TF_Relatorio_Solicitacao_Material_Compra relatorio(*Q_Solicitacao);
    EnviaRelatorio(relatorio, visualiza, this);
}

// Shows the form modally and returns after it has been closed, when the form is deleted as well.
void MostraRelatorioSolicitacoes(qk::ui::TApplication* app, QWidget* parent) {
    auto form = std::make_unique<TF_Rel_Solicitacao_Material_Compra>(app, parent);
    // Declared after the form, so it is destroyed first: DoDestroy still finds a living form, even
    // when DoCreate or ShowModal throws.
    struct Libera {
        TF_Rel_Solicitacao_Material_Compra* f;
        ~Libera() { f->DoDestroy(); }
    } libera{form.get()};
    form->DoCreate();
    form->ShowModal();
}

} // namespace qk::purchase_request
