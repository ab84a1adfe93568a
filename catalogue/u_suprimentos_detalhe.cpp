#include "catalogue/u_suprimentos_detalhe.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <cmath>

#include "catalogue/traducoes_detalhe.h"
#include "catalogue/gravacao_material.h"
#include "catalogue/u_familia.h"
#include "frame/u_talvo.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/ui/application.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/translation.h"

namespace qk::catalogue {

TF_SuprimentosDetalhe* F_SuprimentosDetalhe = nullptr;

DialogosDetalheMaterial& DialogosDetalhe() {
    static DialogosDetalheMaterial d;
    return d;
}

using qk::db::TDataSet;
using qk::db::TDataSetState;
using qk::db::TField;

namespace {

bool Vazio(const TField& f) { return f.IsNull() || f.AsString().empty(); }

bool EmEdicao(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// Writes a value only when it differs, so that showing the form does not
// make an untouched record look changed.
void Escreve(TField& f, const Variant& v) {
    if (f.IsNull() && v.IsNull()) return;
    if (!f.IsNull() && !v.IsNull() && f.AsString() == v.AsString()) return;
    f.SetValue(v);
}

void Informa(const std::string& texto) { qk::ui::MessageDlg(texto, qk::ui::TMsgDlgType::mtInformation, qk::ui::mbOK); }
void Erro(const std::string& texto) { qk::ui::MessageDlg(texto, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK); }

qk::ui::TDBCheckBox* NovaCaixa(QWidget* pai, const char* nome, const char* texto, const char* campo,
                           qk::db::TDataSource* ds, const char* sim = "1", const char* nao = "0") {
    auto* c = new qk::ui::TDBCheckBox(QString::fromUtf8(texto), pai);
    c->setObjectName(nome);
    c->ValueChecked = sim;
    c->ValueUnchecked = nao;
    c->SetDataSource(ds);
    c->SetDataField(campo);
    return c;
}

qk::ui::TcxDBRadioGroup* Radio(QWidget* pai, const char* nome, const char* titulo, const char* campo,
                               qk::db::TDataSource* ds, std::initializer_list<std::pair<const char*, const char*>> itens,
                               int colunas) {
    auto* r = new qk::ui::TcxDBRadioGroup(QString::fromUtf8(titulo), pai);
    r->setObjectName(nome);
    for (const auto& [texto, valor] : itens) r->AddItem(texto, valor);
    r->SetColumns(colunas);
    r->SetDataSource(ds);
    r->SetDataField(campo);
    return r;
}

qk::ui::TDBGrid* Grade(QWidget* pai, const char* nome, qk::db::TDataSource* ds,
                       std::initializer_list<std::pair<const char*, const char*>> colunas) {
    auto* g = new qk::ui::TDBGrid(pai);
    g->setObjectName(nome);
    g->SetDataSource(ds);
    for (const auto& [titulo, campo] : colunas) g->AddColumn(campo, titulo);
    g->SetReadOnly(true);
    return g;
}

QToolButton* Botao(QWidget* pai, const char* nome, const char* texto) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(QString::fromUtf8(texto));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// A grid's context menu and its keys run the grid's buttons, and only while
// the button is enabled: the buttons carry the user's rights and the form's
// read-only state, so a key cannot do what the button may not. The grid takes
// its keys before the window's shortcuts, so Insert in a grid adds a row
// instead of running the form's own "Novo".
class MenuGrade : public QObject {
public:
    MenuGrade(qk::ui::TDBGrid* grade, QToolButton* const botoes[3], bool modificaComAlt) : QObject(grade) {
        menu_ = new QMenu(grade);
        menu_->setObjectName(grade->objectName() + "_Menu");
        const Qt::KeyboardModifiers alt = modificaComAlt ? Qt::AltModifier : Qt::NoModifier;
        const QList<QKeySequence> teclas[3] = {
            {QKeySequence(Qt::Key_Insert)},
            {QKeySequence(alt | Qt::Key_Return), QKeySequence(alt | Qt::Key_Enter)},
            {QKeySequence(Qt::CTRL | Qt::Key_Delete)}};
        const char* textos[3] = {"Adiciona", "Modifica", "Exclui"};
        for (int i = 0; i < 3; ++i) {
            QAction* a = menu_->addAction(QString::fromUtf8(textos[i]));
            a->setObjectName(textos[i]);
            a->setShortcuts(teclas[i]);
            QToolButton* botao = botoes[i];
            connect(a, &QAction::triggered, this, [botao] {
                if (botao->isEnabled()) botao->click();
            });
        }
        grade->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grade, &QWidget::customContextMenuRequested, menu_,
                [this, grade](const QPoint& p) { menu_->popup(grade->viewport()->mapToGlobal(p)); });
        grade->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        const QKeySequence tecla(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key())));
        for (QAction* a : menu_->actions()) {
            if (!a->shortcuts().contains(tecla)) continue;
            e->accept();
            if (e->type() == QEvent::KeyPress) a->trigger();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QMenu* menu_;
};

// A grid with its add, modify and delete buttons below it, and its context menu.
QWidget* GradeComBotoes(QWidget* pai, qk::ui::TDBGrid* grade, QToolButton* botoes[3], const char* nomes[3],
                        bool modificaComAlt = false) {
    auto* w = new QWidget(pai);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    grade->setParent(w);
    l->addWidget(grade, 1);
    auto* linha = new QHBoxLayout;
    const char* textos[3] = {"Adiciona", "Modifica", "Exclui"};
    for (int i = 0; i < 3; ++i) {
        botoes[i] = Botao(w, nomes[i], textos[i]);
        linha->addWidget(botoes[i]);
    }
    linha->addStretch();
    l->addLayout(linha);
    new MenuGrade(grade, botoes, modificaComAlt);
    return w;
}

constexpr const char* kSqlConversao =
    "SELECT /*PRG# 1733*/ V.*, DECODE(UNIDADE_DEFAULT,0,'Não','Sim') DESCRICAO_DEFAULT\n"
    "  FROM TALVO_MAT.V_CONVERSAO_UNIDADE V\n"
    " WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL";
constexpr const char* kSqlUnidadeEquivalente =
    "SELECT /*PRG# 1733*/ UE.*, U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA\n"
    "  FROM TALVO_MAT.UNIDADE_EQUIVALENTE UE, TALVO_MAT.UNIDADE_MEDIDA U\n"
    " WHERE U.CODIGO_UNIDADE_MEDIDA(+) = UE.CODIGO_UNIDADE_MEDIDA\n"
    "   AND UE.CODIGO_MATERIAL = :CODIGO_MATERIAL";
constexpr const char* kSqlFornecimento =
    "SELECT /*PRG# 1733*/ * FROM TALVO_MAT.V_MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL = :codigo_material";
constexpr const char* kSqlEnderecamento =
    "SELECT /*PRG# 1733*/ E.*, DECODE(E.ATIVO,1,'Sim','Não') ATIVADO, A.NOME, A.CODIGO_EMPRESA,\n"
    "       EA.DESCRICAO ENDERECAMENTO, U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA, I.DESCRICAO DESCRICAO_IDENTIFICACAO,\n"
    "       (TALVO.permissao_empresa(A.CODIGO_EMPRESA)) Permissao\n"
    "  FROM TALVO_MAT.ESTOQUE E, TALVO_MAT.ALMOXARIFADO A, TALVO_MAT.ENDERECO_ALMOXARIFADO EA,\n"
    "       TALVO_MAT.UNIDADE_MEDIDA U, TALVO_MAT.IDENTIFICACAO I\n"
    " WHERE A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"
    "   AND EA.ID_ENDERECO_ALMOXARIFADO(+) = E.ID_ENDERECO_ALMOXARIFADO\n"
    "   AND U.CODIGO_UNIDADE_MEDIDA(+) = E.CODIGO_UNIDADE_MEDIDA\n"
    "   AND I.CODIGO_IDENTIFICACAO(+) = E.CODIGO_IDENTIFICACAO\n"
    "   AND E.CODIGO_MATERIAL = :MATERIAL";
constexpr const char* kSqlEstoque =
    "SELECT /*PRG# 1733*/ T.*, SUM(T.QUANTIDADE_ATUAL) OVER () ESTOQUE_TOTAL\n"
    "  FROM (SELECT S.CODIGO_MATERIAL, S.CODIGO_ALMOXARIFADO, A.NOME NOME_ALMOXARIFADO, A.CODIGO_EMPRESA,\n"
    "               talvo_mat.custo_medio(s.codigo_material, sysdate, a.codigo_empresa) custo_medio,\n"
    "               talvo_mat.estoque_atual_almoxarifado(s.codigo_material,a.codigo_almoxarifado, sysdate) quantidade_atual\n"
    "          FROM TALVO_MAT.SALDO_ESTOQUE S, TALVO_MAT.ALMOXARIFADO A\n"
    "         WHERE A.CODIGO_ALMOXARIFADO = S.CODIGO_ALMOXARIFADO\n"
    "           AND S.CODIGO_MATERIAL = :CODIGO_MATERIAL) T\n"
    " ORDER BY T.CODIGO_ALMOXARIFADO";
constexpr const char* kSqlInformativo =
    "SELECT /*PRG# 1733*/ talvo_mat.data_ultima_entrada(:CODIGO_MATERIAL, sysdate) ultima_entrada,\n"
    "       talvo_mat.data_ultima_saida(:CODIGO_MATERIAL) ultima_saida\n"
    "  FROM DUAL";
constexpr const char* kSqlObservacao =
    "SELECT /*PRG# 1733*/ ID_OBSERVACAO_MATERIAL, CODIGO_MATERIAL, TRUNC(DATA) DATA, USUARIO, OBSERVACAO\n"
    "  FROM TALVO_MAT.OBSERVACAO_MATERIAL\n"
    " WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
    " ORDER BY DATA DESC, ID_OBSERVACAO_MATERIAL DESC";
constexpr const char* kSqlProduto =
    "SELECT /*PRG# 1733*/ P.*, INS.DESCRICAO DESCRICAO_INSPECAO_FEDERAL, LE.DESCRICAO DESCRICAO_LAYOUT_ETQ_INTERNA,\n"
    "       C.DESCRICAO DESCRICAO_CAMARA, EA.DESCRICAO DESCRICAO_ENDERECO\n"
    "  FROM TALVO_VEN.V_PRODUTO P, TALVO_PEC.INSPECAO_FEDERAL INS, TALVO_VEN.LAYOUT_EXP LE,\n"
    "       TALVO_MAT.CAMARA C, TALVO_MAT.ENDERECO_ALMOXARIFADO EA\n"
    " WHERE INS.ID_INSPECAO_FEDERAL(+) = P.ID_INSPECAO_FEDERAL\n"
    "   AND LE.ID_LAYOUT_EXP(+) = P.ID_LAYOUT_ETQ_INTERNA\n"
    "   AND C.ID_CAMARA(+) = P.ID_CAMARA\n"
    "   AND EA.ID_ENDERECO_ALMOXARIFADO(+) = P.ID_ENDERECO_ALMOXARIFADO\n"
    "   AND P.CODIGO_MATERIAL = :CODIGO_MATERIAL";
constexpr const char* kSqlBloqueio =
    "SELECT /*PRG# 1733*/ ID_HISTORICO_BLOQUEIO_MATERIAL, DATA, MOTIVO,\n"
    "       DECODE(TIPO, 'B', 'Bloqueado', 'Desbloqueado') TIPO, USUARIO\n"
    "  FROM TALVO_mat.HISTORICO_BLOQUEIO_MATERIAL\n"
    " WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
    " ORDER BY DATA";
constexpr const char* kSqlHistorico =
    "SELECT LOG.CHAVE_TABELA CODIGO_MATERIAL, LOG.DATA_ALTERACAO, LOG.USUARIO, 'MATERIAL' NOME_TABELA,\n"
    "       TO_CLOB('Campo: ' || LOG.NOME_CAMPO || ' Valor Anterior: ' || TO_CHAR(LOG.VALOR_ANTERIOR) ||\n"
    "               ' Valor Atual: ' || TO_CHAR(LOG.VALOR_ATUAL)) VALORES,\n"
    "       '' OPERACAO, LOG.CHAVE_TABELA, LOG.NOME_CAMPO, LOG.VALOR_ANTERIOR, LOG.VALOR_ATUAL\n"
    "  FROM TALVO.PARAMETRO_LOG LOG\n"
    " WHERE LOG.NOME_TABELA = 'TALVO_MAT.MATERIAL'\n"
    "   AND LOG.DATA_ALTERACAO BETWEEN :DATA_ALTERACAO_INICIAL AND :DATA_ALTERACAO_FINAL + 0.99999\n"
    "   AND LOG.CHAVE_TABELA = :CODIGO_MATERIAL\n"
    "   AND LOG.NOME_CAMPO NOT IN ('USUARIO_ALTERACAO', 'DATA_ALTERACAO')\n"
    " ORDER BY LOG.DATA_ALTERACAO DESC";

} // namespace

// ---------------------------------------------------------------- construction

TF_SuprimentosDetalhe::TF_SuprimentosDetalhe(qk::ui::TApplication* app, QWidget* parent)
    : qk::framework::TF_DetailGrid2(app, parent) {
    SetName("F_SuprimentosDetalhe");
    setObjectName("F_SuprimentosDetalhe");
    SetCaption("Detalhes Suprimento");
    DS_Material.Name = "DS_Material";

    struct Filha {
        qk::db::TQuery* q;
        qk::db::TDataSource* ds;
        const char* nome;
        const char* sql;
        bool cache;
    };
    const Filha filhas[] = {
        {&Q_Conversao_Unidade, &DS_Conversao_Unidade, "Q_Conversao_Unidade", kSqlConversao, true},
        {&Q_Unidade_Equivalente, &DS_Unidade_Equivalente, "Q_Unidade_Equivalente", kSqlUnidadeEquivalente, true},
        {&Q_Fornecimento, &DS_Fornecimento, "Q_Fornecimento", kSqlFornecimento, true},
        {&Q_Enderecamento, &DS_Enderecamento, "Q_Enderecamento", kSqlEnderecamento, true},
        {&Q_Estoque, &DS_Estoque, "Q_Estoque", kSqlEstoque, false},
        {&Q_Informativo, &DS_Informativo, "Q_Informativo", kSqlInformativo, false},
        {&Q_Observacao_Material, &DS_Observacao_Material, "Q_Observacao_Material", kSqlObservacao, true},
        {&Q_Produto, &DS_Produto, "Q_Produto", kSqlProduto, true},
        {&Q_Bloqueio, &DS_Bloqueio, "Q_Bloqueio", kSqlBloqueio, false},
        {&Q_Historico, &DS_Historico, "Q_Historico", kSqlHistorico, false},
    };
    for (const Filha& f : filhas) {
        f.q->Name = f.nome;
        f.q->DatabaseName = "Data_Base";
        f.q->SQL().SetText(f.sql);
        f.q->SetCachedUpdates(f.cache);
        f.ds->SetDataSet(f.q);
    }
    Q_Conversao_Unidade.AfterOpen = [](TDataSet& q) {
        if (TField* f = q.FindField("fator_conversao")) f->DisplayFormat = "##,##0.0000";
    };
    Q_Unidade_Equivalente.AfterOpen = [](TDataSet& q) {
        if (TField* f = q.FindField("fator_conversao")) f->DisplayFormat = ",0.000000";
    };
    Q_Enderecamento.AfterOpen = [](TDataSet& q) {
        for (const char* c : {"estoque_minimo", "estoque_maximo"})
            if (TField* f = q.FindField(c)) f->DisplayFormat = "##,###,##0.00";
    };
    Q_Estoque.AfterOpen = [](TDataSet& q) {
        if (TField* f = q.FindField("custo_medio")) f->DisplayFormat = "#,0.000000";
        for (const char* c : {"quantidade_atual", "estoque_total"})
            if (TField* f = q.FindField(c)) f->DisplayFormat = "##,###,##0.000";
    };

    MontaCabecalho();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    MontaGeral();
    MontaEstoque();
    MontaCompra();
    MontaOutras();
    Client->addWidget(PageControl1, 1);
    LigaPesquisas();
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (isVisible()) Guarded([this] { PageControl1Change(); });
    });

    siLang_F_DetailGrid2->AddCaptions(TraducaoSuprimentosDetalhe());
    resize(980, 680);
}

TF_SuprimentosDetalhe::~TF_SuprimentosDetalhe() {
    DS_Material.SetDataSet(nullptr);
    if (F_SuprimentosDetalhe == this) F_SuprimentosDetalhe = nullptr;
}

TDataSet& TF_SuprimentosDetalhe::Material() const {
    if (!MainTable) throw qk::Exception("Nenhum material em edição.");
    return *MainTable;
}

bool TF_SuprimentosDetalhe::Inserindo() const { return MainTable && MainTable->State() == TDataSetState::dsInsert; }

void TF_SuprimentosDetalhe::MontaCabecalho() {
    auto* cab = new QWidget(this);
    cab->setObjectName("PanelCabecalho");
    auto* g = new QGridLayout(cab);
    DBEdit1 = NovoCampo(g, 0, "Código", "DBEdit1", "CODIGO_MATERIAL", &DS_Material);
    DBEditDesc = NovoCampo(g, 1, "Descrição", "DBEditDesc", "NOME", &DS_Material);
    DBEditDesc->SetCharCase(qk::ui::TEditCharCase::ecUpperCase);
    g->addWidget(DBEditDesc, 1, 1, 1, 3);
    Familia = NovoCampoCodigo(g, 2, {"Família", "DBEdit4", "CODIGO_FAMILIA", "b_familia", "FAMILIA"}, &DS_Material);
    Grupo = NovoCampoCodigo(g, 3, {"Grupo", "DBEdit5", "CODIGO_GRUPO", "b_grupo", "GRUPO"}, &DS_Material);
    rgTipoMaterial = Radio(cab, "rgTipoMaterial", "Tipo", "TIPO_MATERIAL", &DS_Material,
                           {{"Material", "M"}, {"Serviço", "S"}}, 1);
    g->addWidget(rgTipoMaterial, 0, 4, 4, 1);
    g->setColumnStretch(3, 1);
    Client->addWidget(cab);
}

void TF_SuprimentosDetalhe::MontaGeral() {
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName("TabSheet1");
    auto* l = new QHBoxLayout(TabSheet1);
    auto* esquerda = new QVBoxLayout;
    auto* equivalentes = new QGroupBox("Un&idades Equivalentes", TabSheet1);
    equivalentes->setObjectName("GroupBoxUnidadesEquivalentes");
    auto* le = new QVBoxLayout(equivalentes);
    grdUnidadeEquivalente = Grade(equivalentes, "grdUnidadeEquivalente", &DS_Unidade_Equivalente,
                                  {{"Unidade Medida", "DESCRICAO_UNIDADE_MEDIDA"}, {"Fator Conversão", "FATOR_CONVERSAO"}});
    // Both columns within the group's width (the description's own width would push the factor out of sight).
    grdUnidadeEquivalente->Columns(0).Width = 150;
    grdUnidadeEquivalente->ColumnsChanged();
    QToolButton* b[3];
    const char* nomes[3] = {"b_add_equivalente", "b_upd_equivalente", "b_del_equivalente"};
    le->addWidget(GradeComBotoes(equivalentes, grdUnidadeEquivalente, b, nomes));
    esquerda->addWidget(equivalentes, 1);
    auto* obs = new QGroupBox("&Observações", TabSheet1);
    auto* lo = new QVBoxLayout(obs);
    auto* memo = new qk::ui::TDBMemo(obs);
    memo->setObjectName("DBMemoObservacao");
    memo->SetDataSource(&DS_Material);
    memo->SetDataField("OBSERVACAO");
    lo->addWidget(memo);
    esquerda->addWidget(obs, 1);
    l->addLayout(esquerda, 2);

    auto* direita = new QVBoxLayout;
    rgXYZ = Radio(TabSheet1, "rgXYZ", "Classificação", "XYZ", &DS_Material, {{"X", "X"}, {"Y", "Y"}, {"Z", "Z"}}, 3);
    direita->addWidget(rgXYZ);
    Panel12 = new QWidget(TabSheet1);
    Panel12->setObjectName("Panel12");
    auto* g = new QGridLayout(Panel12);
    g->setContentsMargins(0, 0, 0, 0);
    Identificacao = NovoCampoCodigo(g, 1, {"Identificação", "DBEdit3", "CODIGO_IDENTIFICACAO", "b_identificacao",
                                           "DESCRICAO_IDENTIFICACAO"}, &DS_Material);
    Marca = NovoCampoCodigo(g, 2, {"Marca", "DBEdit15", "CODIGO_MARCA", "b_marca", "DESCRICAO_MARCA"}, &DS_Material);
    Unidade = NovoCampoCodigo(g, 3, {"Unidade Principal", "DBEdit11", "CODIGO_UNIDADE_MEDIDA", "b_unidade",
                                     "UNIDADE_MEDIDA"}, &DS_Material);
    Unidade.edit->SetCharCase(qk::ui::TEditCharCase::ecUpperCase);
    DBEdit19 = NovoCampo(g, 4, "Peso Bruto", "DBEdit19", "PESO_BRUTO", &DS_Material, &lblPesoBruto);
    DBEdit20 = NovoCampo(g, 5, "Peso Líquido", "DBEdit20", "PESO_LIQUIDO", &DS_Material, &lblPesoLiquido);
    cbAplicacaoDireta = NovaCaixa(Panel12, "cbAplicacaoDireta", "Aplicação Direta", "APLICACAO_DIRETA", &DS_Material);
    g->addWidget(cbAplicacaoDireta, 4, 2, 1, 2);
    g->setColumnStretch(3, 1);
    direita->addWidget(Panel12);

    pnlClassificacaoFiscal = new QWidget(TabSheet1);
    pnlClassificacaoFiscal->setObjectName("pnlClassificacaoFiscal");
    auto* gf = new QGridLayout(pnlClassificacaoFiscal);
    gf->setContentsMargins(0, 0, 0, 0);
    ClassificacaoFiscal = NovoCampoCodigo(gf, 0, {"Classificação Fiscal", "DBEdit10", "CODIGO_CLASSIFICACAO_FISCAL",
                                                  "b_classificacao_fiscal", "DESCRICAO_CLASSIFICACAO_FISCAL"},
                                          &DS_Material);
    auto* lncm = new QLabel("Código NCM", pnlClassificacaoFiscal);
    DBTextNcm = new qk::ui::TDBText(pnlClassificacaoFiscal);
    DBTextNcm->setObjectName("DBText_CODIGO_NCM");
    DBTextNcm->SetDataSource(&DS_Material);
    DBTextNcm->SetDataField("CODIGO_NCM");
    DBTextNcm->setFrameShape(QFrame::StyledPanel);
    gf->addWidget(lncm, 1, 0);
    gf->addWidget(DBTextNcm, 1, 1);
    gf->setColumnStretch(3, 1);
    direita->addWidget(pnlClassificacaoFiscal);

    Panel20 = new QWidget(TabSheet1);
    Panel20->setObjectName("Panel20");
    auto* g20 = new QGridLayout(Panel20);
    g20->setContentsMargins(0, 0, 0, 0);
    LayoutExp = NovoCampoCodigo(g20, 0, {"Tipo Etiqueta", "DBEdit18", "ID_LAYOUT_EXP", "b_layout_exp",
                                         "DESCRICAO_LAYOUT_EXP"}, &DS_Material);
    cbUtilizaLoteValidade = NovaCaixa(Panel20, "cbUtilizaLoteValidade", "Utiliza Controle de Lote de Validade",
                                  "UTILIZA_LOTE_VALIDADE", &DS_Material, "S", "N");
    g20->addWidget(cbUtilizaLoteValidade, 1, 0, 1, 4);
    direita->addWidget(Panel20);

    Pnl_DestacaIpiBaseImposto = new QWidget(TabSheet1);
    Pnl_DestacaIpiBaseImposto->setObjectName("Pnl_DestacaIpiBaseImposto");
    auto* lipi = new QVBoxLayout(Pnl_DestacaIpiBaseImposto);
    lipi->setContentsMargins(0, 0, 0, 0);
    cbDestacaIpi = NovaCaixa(Pnl_DestacaIpiBaseImposto, "cbDestacaIpi", "Destaca IPI Base de Cálculo Imposto",
                         "DESTACA_IPI_BASE_CALCULO_ICMS", &DS_Material);
    lipi->addWidget(cbDestacaIpi);
    direita->addWidget(Pnl_DestacaIpiBaseImposto);

    panel18 = new QWidget(TabSheet1);
    panel18->setObjectName("panel18");
    auto* g18 = new QGridLayout(panel18);
    g18->setContentsMargins(0, 0, 0, 0);
    DBEdit14 = NovoCampo(g18, 0, "Código Barra", "DBEdit14", "CODIGO_BARRA", &DS_Material);
    DBEdit14->setMaximumWidth(180);
    cxRgTipoCodigoBarra = Radio(panel18, "cxRgTipoCodigoBarra", "", "PADRAO_CODIGO_BARRA", &DS_Material,
                                {{"Uso Interno", "UI"}, {"GTIN-8", "8"}, {"GTIN-12", "12"}, {"GTIN-13", "13"},
                                 {"GTIN-14", "14"}},
                                5);
    g18->addWidget(cxRgTipoCodigoBarra, 1, 0, 1, 4);
    direita->addWidget(panel18);
    direita->addStretch();
    l->addLayout(direita, 3);
    PageControl1->addTab(TabSheet1, "Geral");

    connect(b[0], &QToolButton::clicked, this, [this] {
        Guarded([this] { ExecutaComando(&DialogosDetalheMaterial::unidadeEquivalente, ComandoGrade::Adiciona, 0, true,
                                      &Q_Unidade_Equivalente, "CODIGO_MATERIAL"); });
    });
    connect(b[1], &QToolButton::clicked, this, [this] {
        Guarded([this] { ExecutaComando(&DialogosDetalheMaterial::unidadeEquivalente, ComandoGrade::Modifica, 0, false,
                                      nullptr, nullptr); });
    });
    connect(b[2], &QToolButton::clicked, this, [this] {
        Guarded([this] { ExecutaComando(&DialogosDetalheMaterial::unidadeEquivalente, ComandoGrade::Exclui, 0, false,
                                      nullptr, nullptr); });
    });
    for (QToolButton* x : b) x->setProperty("qk_dialogo", "unidadeEquivalente");
}

void TF_SuprimentosDetalhe::MontaEstoque() {
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName("TabSheet3");
    auto* l = new QVBoxLayout(TabSheet3);
    auto* topo = new QHBoxLayout;
    Panel10 = new QWidget(TabSheet3);
    Panel10->setObjectName("Panel10");
    auto* g10 = new QGridLayout(Panel10);
    g10->setContentsMargins(0, 0, 0, 0);
    DBEditDurabilidade = NovoCampo(g10, 0, "Durabilidade EPI", "DBEditDurabilidade", "DURABILIDADE_EPI", &DS_Material);
    rgValidacaoDurabilidade = Radio(Panel10, "rgValidacaoDurabilidade", "Validação Durabilidade",
                                    "TIPO_VALIDACAO_DURABILIDADE", &DS_Material, {{"Material", "M"}, {"Grupo", "G"}}, 2);
    g10->addWidget(rgValidacaoDurabilidade, 1, 0, 1, 4);
    TipoDevolucao = NovoCampoCodigo(g10, 2, {"Tipo de Devolução", "DBEdit37", "CODIGO_TIPO_DEVOLUCAO", "b_Devolucao",
                                             "DESCRICAO_TIPO_DEVOLUCAO"}, &DS_Material);
    topo->addWidget(Panel10, 1);
    auto* direita = new QWidget(TabSheet3);
    auto* gd = new QGridLayout(direita);
    gd->setContentsMargins(0, 0, 0, 0);
    Almoxarifado = NovoCampoCodigo(gd, 0, {"Almoxarifado Padrão", "DBEdit13", "CODIGO_ALMOXARIFADO", "b_almoxarifado",
                                           "NOME_ALMOXARIFADO"}, &DS_Material);
    auto* transf = new QGroupBox("Transferência", direita);
    transf->setObjectName("GroupBox12");
    GroupBox12 = transf;
    auto* gt = new QGridLayout(transf);
    GrupoIcms = NovoCampoCodigo(gt, 0, {"Grupo ICMS", "DBEdit24", "CODIGO_GRUPO_ICMS", "B_ICMS", "DESCRICAO"},
                                &DS_Material);
    gd->addWidget(transf, 1, 0, 1, 4);
    topo->addWidget(direita, 1);
    l->addLayout(topo);

    auto* almox = new QGroupBox("Almoxarifados", TabSheet3);
    auto* la = new QVBoxLayout(almox);
    grdEnderecamento = Grade(almox, "grdEnderecamento", &DS_Enderecamento,
                             {{"Almoxarifado", "CODIGO_ALMOXARIFADO"}, {"Descrição", "NOME"}, {"Ativo", "ATIVADO"},
                              {"Empresa", "CODIGO_EMPRESA"}, {"Endereçamento", "ENDERECAMENTO"},
                              {"Und", "CODIGO_UNIDADE_MEDIDA"}, {"Estoque Mínimo", "ESTOQUE_MINIMO"},
                              {"Estoque Máximo", "ESTOQUE_MAXIMO"}});
    // Every column within the tab's width.
    grdEnderecamento->Columns(1).Width = 200;
    grdEnderecamento->Columns(4).Width = 180;
    grdEnderecamento->ColumnsChanged();
    QToolButton* b[3];
    const char* nomes[3] = {"b_Adiciona1", "b_Modifica1", "b_Exclui1"};
    la->addWidget(GradeComBotoes(almox, grdEnderecamento, b, nomes));
    l->addWidget(almox, 1);
    auto* est = new QGroupBox("Estoque por Almoxarifado", TabSheet3);
    auto* ls = new QVBoxLayout(est);
    grdEstoque = Grade(est, "grdEstoque", &DS_Estoque,
                       {{"Almoxarifado", "CODIGO_ALMOXARIFADO"}, {"Descrição", "NOME_ALMOXARIFADO"},
                        {"Empresa", "CODIGO_EMPRESA"}, {"Custo Médio", "CUSTO_MEDIO"}, {"Saldo", "QUANTIDADE_ATUAL"}});
    ls->addWidget(grdEstoque);
    l->addWidget(est, 1);
    auto* rodape = new QWidget(TabSheet3);
    auto* gr = new QGridLayout(rodape);
    gr->setContentsMargins(0, 0, 0, 0);
    auto texto = [rodape](qk::db::TDataSource* ds, const char* campo) {
        auto* t = new qk::ui::TDBText(rodape);
        t->setObjectName(QString("DBText_") + campo);
        t->SetDataSource(ds);
        t->SetDataField(campo);
        t->setFrameShape(QFrame::StyledPanel);
        t->setMinimumWidth(110);
        return t;
    };
    gr->addWidget(new QLabel("Última Entrada", rodape), 0, 0);
    gr->addWidget(texto(&DS_Informativo, "ULTIMA_ENTRADA"), 0, 1);
    gr->addWidget(new QLabel("Ultima Saída", rodape), 0, 2);
    gr->addWidget(texto(&DS_Informativo, "ULTIMA_SAIDA"), 0, 3);
    gr->addWidget(new QLabel("Estoque Atual ", rodape), 0, 4);
    gr->addWidget(texto(&DS_Estoque, "ESTOQUE_TOTAL"), 0, 5);
    auto* custo = NovoCampo(gr, 1, "Valor Última Compra", "DBEdit16", "CUSTO_MERCADO", &DS_Material);
    custo->setMaximumWidth(140);
    auto* explica = new QLabel(
        "Valor inicial a ser considerado quando ainda não se tem movimentação de compra registrada no sistema", rodape);
    explica->setWordWrap(true);
    gr->addWidget(explica, 1, 2, 1, 4);
    l->addWidget(rodape);
    PageControl1->addTab(TabSheet3, "Estoque");

    auto liga = [this](QToolButton* x, ComandoGrade c, bool adiciona) {
        connect(x, &QToolButton::clicked, this, [this, c, adiciona] {
            Guarded([&] { ExecutaComando(&DialogosDetalheMaterial::enderecamento, c, 0, adiciona,
                                       adiciona ? &Q_Enderecamento : nullptr, "MATERIAL"); });
        });
        x->setProperty("qk_dialogo", "enderecamento");
    };
    liga(b[0], ComandoGrade::Adiciona, true);
    liga(b[1], ComandoGrade::Modifica, false);
    liga(b[2], ComandoGrade::Exclui, false);
    // The stock of a warehouse without a storage row is where a user looks for it.
    QToolButton* adiciona = b[0];
    grdEstoque->OnDblClick = [adiciona] {
        if (adiciona->isEnabled()) adiciona->click();
    };
}

void TF_SuprimentosDetalhe::MontaCompra() {
    TabSheet5 = new QWidget(PageControl1);
    TabSheet5->setObjectName("TabSheet5");
    auto* l = new QVBoxLayout(TabSheet5);
    auto* topo = new QWidget(TabSheet5);
    auto* g = new QGridLayout(topo);
    g->setContentsMargins(0, 0, 0, 0);
    auto* lead = NovoCampo(g, 0, "Lead Time", "DBEditLeadTime", "LEAD_TIME", &DS_Material);
    lead->setMaximumWidth(80);
    auto* lote = NovoCampo(g, 1, "Lote Econômico", "DBEditLoteEconomico", "LOTE_ECONOMICO", &DS_Material);
    lote->setMaximumWidth(120);
    rgFormaCompra = Radio(topo, "rgFormaCompra", "Forma Compra ", "FORMA_COMPRA", &DS_Material,
                          {{"Processo de Compra", "PC"}, {"Compra Direta", "DI"}, {"Ambos", "AM"}}, 3);
    g->addWidget(rgFormaCompra, 0, 2, 2, 1);
    g->setColumnStretch(3, 1);
    l->addWidget(topo);

    auto* conv = new QGroupBox("Conversão de Unidades", TabSheet5);
    auto* lc = new QVBoxLayout(conv);
    grdConversao = Grade(conv, "grdConversao", &DS_Conversao_Unidade,
                         {{"Unidade Compra", "UNIDADE_MEDIDA"}, {"Fator Conversão", "FATOR_CONVERSAO"},
                          {"Padrão", "DESCRICAO_DEFAULT"}});
    QToolButton* bc[3];
    const char* nc[3] = {"b_adiciona", "b_modifica", "b_exclui"};
    lc->addWidget(GradeComBotoes(conv, grdConversao, bc, nc, true));
    l->addWidget(conv, 1);
    auto* forn = new QGroupBox("Fornecedores", TabSheet5);
    auto* lf = new QVBoxLayout(forn);
    grdFornecedores = Grade(forn, "grdFornecedores", &DS_Fornecimento,
                            {{"Fornecedor", "CODIGO_FORNECEDOR"}, {"Razão Social", "RAZAO_SOCIAL_FORNECEDOR"},
                             {"Cod. Fabricante", "CODIGO_MATERIAL_FORNECEDOR"},
                             {"Descrição Material Fornecedor", "DESCRICAO"}, {"Und", "CODIGO_UNIDADE_MEDIDA"}});
    QToolButton* bf[3];
    const char* nf[3] = {"btnAddMaterialFornecedor", "btnAlterarMaterialFornecedor", "btnExcluirMaterialFornecedor"};
    lf->addWidget(GradeComBotoes(forn, grdFornecedores, bf, nf));
    l->addWidget(forn, 1);
    PageControl1->addTab(TabSheet5, "Compra");

    const ComandoGrade cmds[3] = {ComandoGrade::Adiciona, ComandoGrade::Modifica, ComandoGrade::Exclui};
    for (int i = 0; i < 3; ++i) {
        const ComandoGrade c = cmds[i];
        connect(bc[i], &QToolButton::clicked, this, [this, c] {
            Guarded([&] { ExecutaComando(&DialogosDetalheMaterial::conversaoUnidade, c, 1, c == ComandoGrade::Adiciona,
                                       &Q_Conversao_Unidade, "CODIGO_MATERIAL"); });
        });
        bc[i]->setProperty("qk_dialogo", "conversaoUnidade");
        connect(bf[i], &QToolButton::clicked, this, [this, c] {
            Guarded([&] { ExecutaComando(&DialogosDetalheMaterial::fornecedor, c, 0, c == ComandoGrade::Adiciona,
                                       &Q_Fornecimento, "codigo_material"); });
        });
        bf[i]->setProperty("qk_dialogo", "fornecedor");
    }
}

void TF_SuprimentosDetalhe::MontaOutras() {
    // Etiqueta: kept for the stored row, never reached.
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName("TabSheet2");
    auto* ge = new QGridLayout(TabSheet2);
    int linha = 0;
    for (const auto& [rotulo, campo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Razão Social Fabricante", "RAZAO_SOCIAL_FABRICANTE"}, {"CNPJ Fabricante", "CGC_FABRICANTE"},
             {"País Origem", "PAIS_ORIGEM"}, {"Largura", "LARGURA"}, {"Composição 1", "COMPOSICAO1"},
             {"Composição 2", "COMPOSICAO2"}, {"Composição 3", "COMPOSICAO3"}})
        NovoCampo(ge, linha++, rotulo, (std::string("DBEdit_") + campo).c_str(), campo, &DS_Material);
    ge->setRowStretch(linha, 1);
    PageControl1->addTab(TabSheet2, "Etiqueta");

    TabSheet8 = new QWidget(PageControl1);
    TabSheet8->setObjectName("TabSheet8");
    auto* lo = new QVBoxLayout(TabSheet8);
    grdObservacao = Grade(TabSheet8, "grdObservacao", &DS_Observacao_Material,
                          {{"Código", "ID_OBSERVACAO_MATERIAL"}, {"Data", "DATA"}, {"Usuário", "USUARIO"},
                           {"Observação", "OBSERVACAO"}});
    QToolButton* bo[3];
    const char* no[3] = {"b_AdicionaObservacao", "b_ModificaObservacao", "b_ExcluiObservacao"};
    lo->addWidget(GradeComBotoes(TabSheet8, grdObservacao, bo, no));
    PageControl1->addTab(TabSheet8, "Observação");
    const ComandoGrade cmds[3] = {ComandoGrade::Adiciona, ComandoGrade::Modifica, ComandoGrade::Exclui};
    for (int i = 0; i < 3; ++i) {
        const ComandoGrade c = cmds[i];
        connect(bo[i], &QToolButton::clicked, this, [this, c] {
            Guarded([&] { ExecutaComando(&DialogosDetalheMaterial::observacao, c, 0, false,
                                       c == ComandoGrade::Adiciona ? &Q_Observacao_Material : nullptr,
                                       "CODIGO_MATERIAL"); });
        });
        bo[i]->setProperty("qk_dialogo", "observacao");
    }

    TabSheet7 = new QWidget(PageControl1);
    TabSheet7->setObjectName("TabSheet7");
    auto* gfat = new QGridLayout(TabSheet7);
    cbHabilitaFaturamento =
        NovaCaixa(TabSheet7, "cbHabilitaFaturamento", "Habilita para o Faturamento", "HABILITA_FATURAMENTO", &DS_Material);
    gfat->addWidget(cbHabilitaFaturamento, 0, 0, 1, 4);
    NovoCampoCodigo(gfat, 1, {"Linha", "DBEdit35", "CODIGO_LINHA", "b_linha", "DESCRICAO_LINHA"}, &DS_Produto);
    NovoCampoCodigo(gfat, 2, {"Grupo ICMS", "DBEdit39", "CODIGO_GRUPO_ICMS", "SpeedButton8", "DESCRICAO_GRUPO_ICMS"},
                    &DS_Produto);
    b_gerar_produto = Botao(TabSheet7, "b_gerar_produto", "Gerar Produto");
    b_gerar_produto->setProperty("qk_dialogo", "produtoFaturamento");
    gfat->addWidget(b_gerar_produto, 3, 1);
    gfat->setRowStretch(4, 1);
    gfat->setColumnStretch(3, 1);
    PageControl1->addTab(TabSheet7, "Faturamento");
    connect(b_gerar_produto, &QToolButton::clicked, this, [this] {
        // The command checks the line and group before it saves the material.
        Guarded([this] { ExecutaComando(&DialogosDetalheMaterial::produtoFaturamento, ComandoGrade::Adiciona, 0, false,
                                      &Q_Produto, "CODIGO_MATERIAL"); });
    });

    TabSheet9 = new QWidget(PageControl1);
    TabSheet9->setObjectName("TabSheet9");
    auto* lfis = new QVBoxLayout(TabSheet9);
    auto* comb = new QGroupBox("Combustível", TabSheet9);
    auto* gc = new QGridLayout(comb);
    DBEditANP = NovoCampo(gc, 0, "Código ANP", "DBEditANP", "CODIGO_PRODUTO_ANP", &DS_Material);
    edtDescricaoProdutoANP =
        NovoCampo(gc, 1, "Descrição ANP", "edtDescricaoProdutoANP", "DESCRICAO_PRODUTO_ANP", &DS_Material);
    gc->addWidget(edtDescricaoProdutoANP, 1, 1, 1, 3);
    edtPercGasNatural = NovoCampo(gc, 2, "Percentual de Gás Natural p/ GLP", "edtPercGasNatural",
                                  "ANP_PERCENTUAL_MIXGN", &DS_Material);
    gc->setColumnStretch(3, 1);
    lfis->addWidget(comb);
    auto* efd = new QGroupBox("EFD", TabSheet9);
    auto* gefd = new QGridLayout(efd);
    TipoEfd = NovoCampoCodigo(gefd, 0, {"Tipo", "DBEdit25", "CODIGO_TIPO_EFD", "SpeedButton10", "DESC_TIPO_EFD"},
                              &DS_Material);
    Genero = NovoCampoCodigo(gefd, 1, {"Gênero", "DBEdit40", "CODIGO_GENERO", "SpeedButton11", "DESC_GENERO"},
                             &DS_Material);
    ClassificacaoItem = NovoCampoCodigo(
        gefd, 2, {"Classificação", "DBEdit41", "CODIGO_CLASSIFICACAO", "SpeedButton12", "DESC_CLASSIFICACAO"},
        &DS_Material);
    NovoCampo(gefd, 3, "Código EX", "DBEditCodigoEx", "CODIGO_EX_IPI", &DS_Material);
    NovoCampo(gefd, 4, "Código do Serviço", "DBEditCodigoLst", "CODIGO_LST", &DS_Material);
    NovoCampo(gefd, 5, "Alíquota ICMS", "DBEditAliquotaIcms", "ALIQUOTA_ICMS_INTERNO", &DS_Material);
    gefd->addWidget(new QLabel("%", efd), 5, 2);
    gefd->setColumnStretch(3, 1);
    lfis->addWidget(efd);
    auto* papel = new QWidget(TabSheet9);
    auto* gp = new QGridLayout(papel);
    gp->setContentsMargins(0, 0, 0, 0);
    edtNumeroRecopi = NovoCampo(gp, 0, "Número RECOPI", "edtNumeroRecopi", "NUMERO_RECOPI", &DS_Material);
    cbkPapelImune = NovaCaixa(papel, "cbkPapelImune", "Papel Imune", "PAPEL_IMUNE", &DS_Material);
    gp->addWidget(cbkPapelImune, 0, 2);
    gp->setColumnStretch(3, 1);
    lfis->addWidget(papel);
    lfis->addStretch();
    PageControl1->addTab(TabSheet9, "Fiscal");

    tabHistorico = new QWidget(PageControl1);
    tabHistorico->setObjectName("tabHistorico");
    auto* lh = new QVBoxLayout(tabHistorico);
    auto* filtro = new QHBoxLayout;
    dedtDataInicial = new qk::ui::TcxDBDateEdit(tabHistorico);
    dedtDataInicial->setObjectName("dedtDataInicial");
    dedtDataFinal = new qk::ui::TcxDBDateEdit(tabHistorico);
    dedtDataFinal->setObjectName("dedtDataFinal");
    b_executa = Botao(tabHistorico, "b_executa", "Pesquisar");
    filtro->addWidget(new QLabel("Data Inicial", tabHistorico));
    filtro->addWidget(dedtDataInicial);
    filtro->addWidget(new QLabel("Data Final", tabHistorico));
    filtro->addWidget(dedtDataFinal);
    filtro->addWidget(b_executa);
    filtro->addStretch();
    lh->addLayout(filtro);
    grdHistorico = Grade(tabHistorico, "grdHistorico", &DS_Historico,
                         {{"Data", "DATA_ALTERACAO"}, {"Usuário", "USUARIO"}, {"Tabela", "NOME_TABELA"},
                          {"Valores", "VALORES"}});
    grdHistorico->setColumnWidth(3, 520);
    lh->addWidget(grdHistorico, 1);
    PageControl1->addTab(tabHistorico, "Histórico Alteração");
    connect(b_executa, &QToolButton::clicked, this, [this] { Guarded([this] { b_executaClick(); }); });

    TS_Bloqueio = new QWidget(PageControl1);
    TS_Bloqueio->setObjectName("TS_Bloqueio");
    auto* lb = new QVBoxLayout(TS_Bloqueio);
    grdBloqueio = Grade(TS_Bloqueio, "grdBloqueio", &DS_Bloqueio,
                        {{"Data", "DATA"}, {"Motivo", "MOTIVO"}, {"Ação", "TIPO"}, {"Usuário", "USUARIO"}});
    lb->addWidget(grdBloqueio);
    PageControl1->addTab(TS_Bloqueio, "Histórico de Bloqueio ");

    rgTipoMaterial->OnClick = [this] { TipoMaterialLayout(); };
    DBEditANP->OnExit = [this] { RegraAnp(true); };
    cbkPapelImune->OnChange = [this] {
        if (isVisible()) RegraPapelImune();
    };
    DBEdit14->OnExit = [this] { CodigoBarraExit(); };
    cbHabilitaFaturamento->OnChange = [this] {
        const bool sim = cbHabilitaFaturamento->isChecked();
        b_gerar_produto->setEnabled(sim && bool(DialogosDetalhe().produtoFaturamento));
    };
}

// ---------------------------------------------------------------- show and close

void TF_SuprimentosDetalhe::FormCreate() { TF_DetailGrid2::FormCreate(); }

void TF_SuprimentosDetalhe::FormShow() {
    DS_Material.SetDataSet(MainTable);
    TDataSet& m = Material();
    // 1.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), false);
    TabSheet2->setEnabled(false);
    CodigoInicial = m.FieldByName("CODIGO_MATERIAL").AsFloat();
    // 2.
    const bool novo = Inserindo();
    rgTipoMaterial->SetReadOnly(!novo);
    rgTipoMaterial->setEnabled(novo);
    DBEdit1->setEnabled(novo);
    CorDeEdicao(DBEdit1, novo);
    FirstTabField = novo ? static_cast<QWidget*>(DBEdit1) : static_cast<QWidget*>(DBEditDesc);
    // 3.
    TF_DetailGrid2::FormShow();
    OnCommit = [this](bool exclusao) { CommitMaterial(exclusao); };
    Tag = 0;
    // 4.
    AbreFilha(Q_Conversao_Unidade, "CODIGO_MATERIAL");
    AbreFilha(Q_Fornecimento, "codigo_material");
    AbreFilha(Q_Informativo, "CODIGO_MATERIAL");
    AbreFilha(Q_Bloqueio, "CODIGO_MATERIAL");
    AbreFilha(Q_Unidade_Equivalente, "CODIGO_MATERIAL");
    AbreFilha(Q_Observacao_Material, "CODIGO_MATERIAL");
    AbreFilha(Q_Produto, "CODIGO_MATERIAL");
    Q_Estoque.Close();
    Q_Enderecamento.Close();
    // 5.
    cbAplicacaoDireta->setEnabled(true);
    {
        const QSignalBlocker semTroca(PageControl1);
        PageControl1->setCurrentWidget(TabSheet1);
    }
    TipoMaterialLayout();
    GroupBox12->setVisible(true);
    // 6.
    cbHabilitaFaturamento->OnChange();
    // The grid commands whose dialogs nobody provides stay disabled.
    for (QToolButton* b : findChildren<QToolButton*>()) {
        const QVariant d = b->property("qk_dialogo");
        if (!d.isValid()) continue;
        const DialogosDetalheMaterial& r = DialogosDetalhe();
        const std::string n = d.toString().toStdString();
        const bool tem = n == "unidadeEquivalente" ? bool(r.unidadeEquivalente)
                         : n == "conversaoUnidade" ? bool(r.conversaoUnidade)
                         : n == "fornecedor"       ? bool(r.fornecedor)
                         : n == "enderecamento"    ? bool(r.enderecamento)
                         : n == "observacao"       ? bool(r.observacao)
                                                   : bool(r.produtoFaturamento);
        if (b == b_gerar_produto) b->setEnabled(tem && cbHabilitaFaturamento->isChecked());
        else b->setEnabled(tem && !NO_Update);
    }
    // 7.
    if (DBEditDesc->isEnabled() && DBEditDesc->isVisible()) DBEditDesc->setFocus(Qt::OtherFocusReason);
    // 8.
    const TDateTime agora = qk::frame::DataHoraServidor();
    dedtDataInicial->SetDate(std::floor(agora - 30));
    dedtDataFinal->SetDate(std::floor(agora));
    // 9.
    RegraAnp(false);
    RegraPapelImune();
    if (DialogosDetalhe().aoMostrar) DialogosDetalhe().aoMostrar(*this);
}

void TF_SuprimentosDetalhe::FormClose(qk::ui::TCloseAction& Action) {
    // Unsaved changes are asked about as on every detail form; only a form
    // that really closes forgets its webhook flags.
    TF_DetailGrid2::FormClose(Action);
    if (Action == qk::ui::TCloseAction::caNone) return;
    Tipo_Operacao = "N";
    EnviaWebHooks = "N";
    Q_Historico.Close();
}

void TF_SuprimentosDetalhe::AbreFilha(qk::db::TQuery& q, const char* parametro) {
    q.Close();
    q.ParamByName(parametro).SetAsFloat(MainTable ? Material().FieldByName("CODIGO_MATERIAL").AsFloat() : 0);
    q.Open();
}

// ---------------------------------------------------------------- save

void TF_SuprimentosDetalhe::Grava() {
    try {
        TF_DetailGrid2::Grava();
    } catch (...) {
        // The supplier rows of a rolled-back save are gone again.
        try {
            if (MainTable) AbreFilha(Q_Fornecimento, "codigo_material");
            if (DialogosDetalhe().aposGravacao) DialogosDetalhe().aposGravacao(*this, false);
        } catch (...) {
        }
        throw;
    }
    TravaCodigoETipo();
    if (DialogosDetalhe().aposGravacao) DialogosDetalhe().aposGravacao(*this, true);
}

void TF_SuprimentosDetalhe::TravaCodigoETipo() {
    rgTipoMaterial->SetReadOnly(true);
    rgTipoMaterial->setEnabled(false);
    DBEdit1->setEnabled(false);
    CorDeEdicao(DBEdit1, false);
}

void TF_SuprimentosDetalhe::CommitMaterial(bool exclusao) {
    if (exclusao) return;
    TDataSet& m = Material();
    const double codigo = m.FieldByName("CODIGO_MATERIAL").AsFloat();
    AbreFilha(Q_Fornecimento, "codigo_material");
    if (Q_Fornecimento.IsEmpty()) {
        AdicionaFornecedoresFamiliaGrupo(m);
        AbreFilha(Q_Fornecimento, "codigo_material");
    }
    if (Tag == 0 && !TemConversaoDefault(codigo)) {
        Erro(kMsgSemConversaoDefault);
        qk::Abort();
    }
    if (DialogosDetalhe().naGravacao) DialogosDetalhe().naGravacao(*this);
    SinaisWebHooks s{Tipo_Operacao, EnviaWebHooks};
    PublicaMaterial(codigo, s);
    EnviaWebHooks = s.enviaWebHooks;
}

void TF_SuprimentosDetalhe::GravaImplicita(int tag) {
    TDataSet& m = Material();
    if (!EmEdicao(m)) m.Edit();
    Tag = tag;
    struct Volta {
        int& tag;
        ~Volta() { tag = 0; }
    } volta{Tag};
    Grava();
    if (!EmEdicao(m)) m.Edit();
}

void TF_SuprimentosDetalhe::ExecutaComando(DialogoDetalhe DialogosDetalheMaterial::*dialogo, qk::catalogue::ComandoGrade c,
                                         int tagGravacao, bool gravaAntes, qk::db::TQuery* q, const char* parametro) {
    const DialogoDetalhe& d = DialogosDetalhe().*dialogo;
    if (!d) return;
    if (gravaAntes) GravaImplicita(tagGravacao);
    if (q && parametro) q->ParamByName(parametro).SetAsFloat(Material().FieldByName("CODIGO_MATERIAL").AsFloat());
    d(*this, c);
}

// ---------------------------------------------------------------- layout rules

void TF_SuprimentosDetalhe::TipoMaterialLayout() {
    const bool material = rgTipoMaterial->ItemIndex() == 0;
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3), true);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet7), true);
    ClassificacaoFiscal.SetVisible(true);
    DBTextNcm->setVisible(true);
    panel18->setVisible(true);
    DBEdit14->setVisible(true);
    for (QWidget* w : {static_cast<QWidget*>(DBEdit19), static_cast<QWidget*>(DBEdit20),
                       static_cast<QWidget*>(lblPesoBruto), static_cast<QWidget*>(lblPesoLiquido),
                       static_cast<QWidget*>(Panel10), static_cast<QWidget*>(Pnl_DestacaIpiBaseImposto)})
        w->setVisible(material);
    TipoDevolucao.SetVisible(material);
    DBEditDurabilidade->setVisible(material);
    rgValidacaoDurabilidade->setVisible(material);
    if (material) cbAplicacaoDireta->setEnabled(true);
    Panel12->setFixedHeight(material ? 178 : 128);
    cbUtilizaLoteValidade->setVisible(false);
    LayoutExp.SetVisible(false);
    Panel20->setVisible(false);
    pnlClassificacaoFiscal->setVisible(true);
}

void TF_SuprimentosDetalhe::PageControl1Change() {
    QWidget* aba = PageControl1->currentWidget();
    if (aba == TabSheet3) {
        AbreFilha(Q_Estoque, "CODIGO_MATERIAL");
        AbreFilha(Q_Enderecamento, "MATERIAL");
    } else if (aba == TabSheet5) {
        GravaImplicita(1);
        AbreFilha(Q_Conversao_Unidade, "CODIGO_MATERIAL");
    } else if (aba == tabHistorico) {
        b_executa->click();
    }
}

void TF_SuprimentosDetalhe::RegraAnp(bool foco) {
    TDataSet& m = Material();
    const bool vazio = Vazio(m.FieldByName("CODIGO_PRODUTO_ANP"));
    if (vazio && EmEdicao(m)) {
        Escreve(m.FieldByName("ANP_PERCENTUAL_MIXGN"), Variant());
        Escreve(m.FieldByName("DESCRICAO_PRODUTO_ANP"), Variant());
    }
    for (QWidget* e : {static_cast<QWidget*>(edtPercGasNatural), static_cast<QWidget*>(edtDescricaoProdutoANP)}) {
        e->setEnabled(!vazio);
        CorDeEdicao(e, !vazio);
    }
    if (!vazio && foco && edtDescricaoProdutoANP->isVisible()) edtDescricaoProdutoANP->setFocus(Qt::OtherFocusReason);
}

void TF_SuprimentosDetalhe::RegraPapelImune() {
    if (!MainTable) return;
    TDataSet& m = Material();
    const bool imune = cbkPapelImune->isChecked();
    if (imune) {
        edtNumeroRecopi->setEnabled(true);
        CorDeEdicao(edtNumeroRecopi, true);
        if (EmEdicao(m))
            for (const char* c : {"CODIGO_PRODUTO_ANP", "ANP_PERCENTUAL_MIXGN", "DESCRICAO_PRODUTO_ANP"})
                Escreve(m.FieldByName(c), Variant());
        for (QWidget* e : {static_cast<QWidget*>(DBEditANP), static_cast<QWidget*>(edtPercGasNatural),
                           static_cast<QWidget*>(edtDescricaoProdutoANP)}) {
            e->setEnabled(false);
            CorDeEdicao(e, false);
        }
    } else {
        if (EmEdicao(m)) Escreve(m.FieldByName("NUMERO_RECOPI"), Variant());
        edtNumeroRecopi->setEnabled(false);
        CorDeEdicao(edtNumeroRecopi, false);
        for (QWidget* e : {static_cast<QWidget*>(DBEditANP), static_cast<QWidget*>(edtPercGasNatural),
                           static_cast<QWidget*>(edtDescricaoProdutoANP)}) {
            e->setEnabled(true);
            CorDeEdicao(e, true);
        }
    }
}

void TF_SuprimentosDetalhe::CodigoBarraExit() {
    if (!DBEdit14->Text().empty() && cxRgTipoCodigoBarra->ItemIndex() < 0) cxRgTipoCodigoBarra->ClickItem(0);
}

void TF_SuprimentosDetalhe::b_executaClick() {
    if (dedtDataInicial->EditValue().IsNull() || dedtDataFinal->EditValue().IsNull()) {
        Informa("Informe uma data inicial e final.");
        qk::Abort();
    }
    if (dedtDataFinal->Date() < dedtDataInicial->Date()) {
        Informa("A data inicial não pode ser maior que a data final.");
        qk::Abort();
    }
    Q_Historico.Close();
    Q_Historico.ParamByName("CODIGO_MATERIAL").SetAsString(
        qk::FormatFloat("0", Material().FieldByName("CODIGO_MATERIAL").AsFloat()));
    Q_Historico.ParamByName("DATA_ALTERACAO_INICIAL").SetAsDateTime(dedtDataInicial->Date());
    Q_Historico.ParamByName("DATA_ALTERACAO_FINAL").SetAsDateTime(dedtDataFinal->Date());
    Q_Historico.Open();
}

void TF_SuprimentosDetalhe::MostraAbaCampo(Aba aba, const std::string& campo) {
    if (!isVisible()) return;
    QWidget* alvo = aba == Aba::Geral ? TabSheet1 : aba == Aba::Estoque ? TabSheet3 : aba == Aba::Fiscal ? TabSheet9
                                                                                                      : nullptr;
    if (alvo) {
        const QSignalBlocker semTroca(PageControl1);
        PageControl1->setCurrentWidget(alvo);
    }
    if (campo.empty()) return;
    for (qk::ui::TDBEdit* e : findChildren<qk::ui::TDBEdit*>())
        if (qk::UpperCase(e->DataField()) == qk::UpperCase(campo) && e->DataSource() == &DS_Material) {
            if (e->isEnabled() && e->isVisible()) e->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// ---------------------------------------------------------------- searches

void TF_SuprimentosDetalhe::LigaPesquisas() {
    struct Global {
        CampoCodigo* campo;
        std::function<std::string(TF_SuprimentosDetalhe&)> sql;
        bool palavra;
        void (TF_SuprimentosDetalhe::*saida)();
        bool numero;   // a chosen value is written as a number
    };
    const std::vector<Global> globais = {
        {&Familia, [](auto&) { return std::string("select /*PRG# 1733*/ nome \"Nome\", codigo_familia \"Código\" from talvo_mat.familia "); },
         false, &TF_SuprimentosDetalhe::FamiliaExit, false},
        {&Grupo, [](auto&) {
             return std::string("select /*PRG# 1733*/ nome \"Nome\", codigo_grupo \"Código\" from talvo_mat.grupo \n"
                                " where codigo_familia = :familia \n"
                                "   and ativo          = 1 ");
         },
         false, &TF_SuprimentosDetalhe::GrupoExit, false},
        {&Identificacao, [](auto&) {
             return std::string("select /*PRG# 1733*/ descricao \"Descrição\", codigo_identificacao \"Código\" from talvo_mat.identificacao ");
         },
         false, &TF_SuprimentosDetalhe::IdentificacaoExit, false},
        {&Marca, [](auto&) {
             return std::string("select /*PRG# 1733*/ descricao \"Nome\", codigo_marca \"Código\" from talvo_mat.marca \n"
                                " WHERE Descricao like :wordsearch ");
         },
         true, &TF_SuprimentosDetalhe::MarcaExit, false},
        {&Unidade, [](auto&) {
             return std::string("select /*PRG# 1733*/ descricao \"Descrição\", codigo_unidade_medida \"Código\" from talvo_mat.unidade_medida ");
         },
         false, &TF_SuprimentosDetalhe::UnidadeExit, false},
        {&Almoxarifado, [](auto&) {
             return std::string("select /*PRG# 1733*/ Nome \"Nome\", codigo_almoxarifado \"Código\" from talvo_mat.v_almoxarifado \n"
                                " WHERE Nome like :wordsearch  AND CODIGO_EMPRESA=") +
                    qk::FormatFloat("0", qk::frame::RetornaEmpresa().AsFloat());
         },
         true, &TF_SuprimentosDetalhe::AlmoxarifadoExit, false},
        {&GrupoIcms, [](auto&) {
             return std::string("SELECT /*PRG# 1733*/ descricao \"Descrição\", Codigo_Grupo_Icms \"Código\" \n"
                                "FROM TALVO_VEN.Grupo_Icms");
         },
         false, &TF_SuprimentosDetalhe::GrupoIcmsExit, true},
    };
    for (const Global& g : globais) {
        CampoCodigo* c = g.campo;
        auto sql = g.sql;
        const bool palavra = g.palavra, numero = g.numero;
        auto saida = g.saida;
        connect(c->botao, &QToolButton::clicked, this, [=, this] {
            Guarded([&] {
                c->edit->setFocus(Qt::OtherFocusReason);
                auto* p = qk::framework::F_PesquisaGlobal;
                if (!p) return;
                p->Query.Close();
                p->Query.SQL().Clear();
                p->Query.SQL().SetText(sql(*this));
                p->ResultField = 2;
                p->WordSearch = palavra;
                if (c == &Grupo)
                    p->Query.ParamByName("familia").SetAsFloat(Material().FieldByName("CODIGO_FAMILIA").AsFloat());
                const Variant v = p->Open();
                if (v.IsNull()) return;
                TDataSet& m = Material();
                if (!EmEdicao(m)) m.Edit();
                if (numero) m.FieldByName(c->edit->DataField()).SetAsFloat(v.AsFloat());
                else m.FieldByName(c->edit->DataField()).SetValue(v);
                (this->*saida)();
            });
        });
        c->edit->OnExit = [this, saida] { (this->*saida)(); };
    }

    struct Global2 {
        CampoCodigo* campo;
        std::function<std::string()> sql;
        int colunaPadrao;
        void (TF_SuprimentosDetalhe::*saida)();
    };
    const std::vector<Global2> globais2 = {
        {&TipoDevolucao, [] {
             return std::string("Select /*PRG# 1733*/ codigo_tipo_devolucao \"Código\", DESCRICAO \"Descrição\", "
                                "CODIGO_EMPRESA \"Empresa\" From Talvo_mat.tipo_devolucao Where CODIGO_EMPRESA= ") +
                    qk::FormatFloat("0", qk::frame::RetornaEmpresa().AsFloat());
         },
         2, &TF_SuprimentosDetalhe::TipoDevolucaoExit},
        {&ClassificacaoFiscal, [] {
             return std::string("Select /*PRG# 1733*/ CODIGO_CLASSIFICACAO \"Código\", codigo_ncm \"Código NCM\", "
                                "substr(DESCRICAO,1,255) \"Descrição\" From Talvo_Fis.CLASSIFICACAO_FISCAL");
         },
         3, &TF_SuprimentosDetalhe::ClassificacaoFiscalExit},
        {&TipoEfd, [] {
             return std::string("Select /*PRG# 1733*/ codigo_tipo_efd \"Código\", descricao \"Descrição\" From talvo_fis.tipo_item_efd");
         },
         2, &TF_SuprimentosDetalhe::TipoEfdExit},
        {&Genero, [] {
             return std::string("Select /*PRG# 1733*/ codigo \"Código\", substr(descricao,1,150) \"Descrição\" From talvo_fis.Genero_Item");
         },
         2, &TF_SuprimentosDetalhe::GeneroExit},
        {&ClassificacaoItem, [] {
             return std::string("Select /*PRG# 1733*/ codigo \"Código\", substr(descricao,1,150) \"Descrição\" From talvo_fis.Classificacao_Item_Nfe");
         },
         2, &TF_SuprimentosDetalhe::ClassificacaoItemExit},
    };
    for (const Global2& g : globais2) {
        CampoCodigo* c = g.campo;
        auto sql = g.sql;
        const int coluna = g.colunaPadrao;
        auto saida = g.saida;
        connect(c->botao, &QToolButton::clicked, this, [=, this] {
            Guarded([&] {
                c->edit->setFocus(Qt::OtherFocusReason);
                auto* p = qk::framework::F_PesquisaGlobal2;
                if (!p) return;
                const Variant v = p->Open(sql(), 1, coluna, 1, qk::framework::pgWordSearch);
                if (v.IsNull()) return;
                TDataSet& m = Material();
                if (!EmEdicao(m)) m.Edit();
                m.FieldByName(c->edit->DataField()).SetValue(v);
                (this->*saida)();
            });
        });
        c->edit->OnExit = [this, saida] { (this->*saida)(); };
    }
    DBEdit1->OnExit = [this] { CodigoMaterialExit(); };
    LayoutExp.botao->setEnabled(false);
}

// ---------------------------------------------------------------- exits

namespace {

Variant Campo(const char* tabela, const char* coluna, const char* chave, const Variant& valor,
              const std::string& condicao = {}) {
    return qk::frame::RetornaCampo(tabela, coluna, chave, condicao, valor);
}

Variant ComoTexto(const TField& f) { return f.IsNull() ? Variant() : Variant(f.AsString()); }

} // namespace

void TF_SuprimentosDetalhe::CodigoMaterialExit() {
    if (!DBEdit1->isEnabled() || !DBEdit1->isVisible()) return;
    TDataSet& m = Material();
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("select /*PRG# 1731*/ 1 from talvo_mat.material  ");
    q->SQL().Add(" where codigo_material = :codigo_material ");
    q->ParamByName("codigo_material").SetAsFloat(m.FieldByName("CODIGO_MATERIAL").AsFloat());
    q->Open();
    if (q->IsEmpty()) return;
    Erro("ATENÇÃO: Já existe um material cadastrado com este código!");
    m.FieldByName("CODIGO_MATERIAL").SetAsFloat(CodigoInicial);
    DBEdit1->setFocus(Qt::OtherFocusReason);
    qk::Abort();
}

void TF_SuprimentosDetalhe::FamiliaExit() {
    TDataSet& m = Material();
    {
        // The family is completed first when it lacks required data.
        TF_Familia familia(Application(), this);
        familia.ValidarAbrirModoEdicao(m.FieldByName("CODIGO_FAMILIA").AsFloat());
    }
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("SELECT F.* ");
    q->SQL().Add("      ,L.CODIGO_LINHA ");
    q->SQL().Add("      ,G.CODIGO_GRUPO_ICMS ");
    q->SQL().Add("      ,T.CODIGO_TIPO_EFD ");
    q->SQL().Add("  FROM TALVO_MAT.FAMILIA       F ");
    q->SQL().Add("      ,TALVO_VEN.LINHA         L ");
    q->SQL().Add("      ,TALVO_VEN.GRUPO_ICMS    G ");
    q->SQL().Add("      ,TALVO_FIS.TIPO_ITEM_EFD T ");
    q->SQL().Add(" WHERE T.ID_TIPO_ITEM_EFD(+) = F.ID_TIPO_ITEM_EFD ");
    q->SQL().Add("   AND G.SEQUENCIAL_GRUPO_ICMS(+) = F.SEQUENCIAL_GRUPO_ICMS ");
    q->SQL().Add("   AND L.SEQUENCIAL_LINHA(+) = F.SEQUENCIAL_LINHA ");
    q->SQL().Add("   AND F.CODIGO_FAMILIA = :CODIGO_FAMILIA");
    q->ParamByName("CODIGO_FAMILIA").SetAsFloat(m.FieldByName("CODIGO_FAMILIA").AsFloat());
    q->Open();
    if (q->IsEmpty()) return;
    m.FieldByName("FAMILIA").SetValue(q->FieldByName("NOME").Value());
    if (!Inserindo()) return;
    const TField& unidade = q->FieldByName("CODIGO_UNIDADE_MEDIDA");
    if (!Vazio(unidade)) {
        m.FieldByName("CODIGO_UNIDADE_MEDIDA").SetValue(unidade.Value());
        UnidadeExit();
    }
    const TField& almox = q->FieldByName("CODIGO_ALMOXARIFADO");
    if (!almox.IsNull() && almox.AsFloat() != 0) {
        m.FieldByName("CODIGO_ALMOXARIFADO").SetValue(almox.Value());
        AlmoxarifadoExit();
    }
    if (!Vazio(q->FieldByName("CLASSIFICACAO_XYZ"))) m.FieldByName("XYZ").SetValue(q->FieldByName("CLASSIFICACAO_XYZ").Value());
    const TField& ident = q->FieldByName("CODIGO_IDENTIFICACAO");
    if (!ident.IsNull() && ident.AsFloat() != 0) {
        m.FieldByName("CODIGO_IDENTIFICACAO").SetValue(ident.Value());
        IdentificacaoExit();
    }
    const TField& marca = q->FieldByName("CODIGO_MARCA");
    if (!marca.IsNull() && marca.AsFloat() != 0) {
        m.FieldByName("CODIGO_MARCA").SetValue(marca.Value());
        MarcaExit();
    }
    if (!Vazio(q->FieldByName("CODIGO_TIPO_EFD"))) {
        m.FieldByName("CODIGO_TIPO_EFD").SetValue(q->FieldByName("CODIGO_TIPO_EFD").Value());
        TipoEfdExit();
    }
    m.FieldByName("APLICACAO_DIRETA").SetValue(q->FieldByName("APLICACAO_DIRETA").Value());
    // A family buys "Ambos" as "A"; a material keeps it as "AM", the code its radio group shows.
    const TField& forma = q->FieldByName("FORMA_COMPRA");
    m.FieldByName("FORMA_COMPRA").SetValue(forma.AsString() == "A" ? Variant(std::string("AM")) : forma.Value());
    m.FieldByName("LEAD_TIME").SetValue(q->FieldByName("LEAD_TIME").Value());
}

void TF_SuprimentosDetalhe::GrupoExit() {
    TDataSet& m = Material();
    if (Vazio(m.FieldByName("CODIGO_FAMILIA"))) {
        m.FieldByName("GRUPO").Clear();
        return;
    }
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("select /*PRG# 1733*/ nome, ativo from talvo_mat.grupo g  ");
    q->SQL().Add(" where codigo_familia = :familia ");
    q->SQL().Add("   and codigo_grupo   = :grupo ");
    q->ParamByName("familia").SetAsFloat(m.FieldByName("CODIGO_FAMILIA").AsFloat());
    q->ParamByName("grupo").SetAsFloat(m.FieldByName("CODIGO_GRUPO").AsFloat());
    q->Open();
    const bool achou = !q->IsEmpty();
    m.FieldByName("GRUPO").SetAsString(achou ? q->FieldByName("nome").AsString() : std::string());
    const bool ativo = achou && q->FieldByName("ativo").AsInteger() != 0;
    if (!ativo && m.FieldByName("CODIGO_GRUPO").AsFloat() != 0) Erro("ATENÇÃO: O grupo informado não está ativo !");
}

void TF_SuprimentosDetalhe::IdentificacaoExit() {
    TDataSet& m = Material();
    m.FieldByName("Descricao_Identificacao")
        .SetValue(Campo("Talvo_Mat.Identificacao", "descricao", "codigo_identificacao",
                        m.FieldByName("CODIGO_IDENTIFICACAO").Value()));
}

void TF_SuprimentosDetalhe::MarcaExit() {
    TDataSet& m = Material();
    m.FieldByName("descricao_marca")
        .SetValue(Campo("Talvo_Mat.Marca", "descricao", "codigo_marca", m.FieldByName("CODIGO_MARCA").Value()));
}

void TF_SuprimentosDetalhe::UnidadeExit() {
    TDataSet& m = Material();
    m.FieldByName("unidade_medida")
        .SetValue(Campo("Talvo_Mat.Unidade_Medida", "descricao", "codigo_unidade_medida",
                        ComoTexto(m.FieldByName("CODIGO_UNIDADE_MEDIDA"))));
}

void TF_SuprimentosDetalhe::AlmoxarifadoExit() {
    TDataSet& m = Material();
    m.FieldByName("nome_almoxarifado")
        .SetValue(Campo("Talvo_Mat.v_Almoxarifado", "nome", "codigo_almoxarifado",
                        m.FieldByName("CODIGO_ALMOXARIFADO").Value(),
                        "CODIGO_EMPRESA=" + qk::FormatFloat("0", qk::frame::RetornaEmpresa().AsFloat())));
}

void TF_SuprimentosDetalhe::GrupoIcmsExit() {
    TDataSet& m = Material();
    m.FieldByName("descricao")
        .SetValue(Campo("TALVO_VEN.Grupo_Icms", "Descricao", "Codigo_Grupo_Icms",
                        ComoTexto(m.FieldByName("CODIGO_GRUPO_ICMS"))));
}

void TF_SuprimentosDetalhe::TipoDevolucaoExit() {
    TDataSet& m = Material();
    if (Vazio(m.FieldByName("CODIGO_TIPO_DEVOLUCAO"))) {
        m.FieldByName("DESCRICAO_TIPO_DEVOLUCAO").Clear();
        return;
    }
    m.FieldByName("DESCRICAO_TIPO_DEVOLUCAO")
        .SetValue(Campo("TALVO_MAT.TIPO_DEVOLUCAO", "DESCRICAO", "CODIGO_TIPO_DEVOLUCAO",
                        m.FieldByName("CODIGO_TIPO_DEVOLUCAO").Value()));
}

void TF_SuprimentosDetalhe::ClassificacaoFiscalExit() {
    TDataSet& m = Material();
    const TField& codigo = m.FieldByName("CODIGO_CLASSIFICACAO_FISCAL");
    if (Vazio(codigo)) {
        m.FieldByName("DESCRICAO_CLASSIFICACAO_FISCAL").Clear();
        m.FieldByName("CODIGO_NCM").Clear();
        return;
    }
    const Variant descricao = Campo("TALVO_FIS.CLASSIFICACAO_FISCAL", "DESCRICAO", "CODIGO_CLASSIFICACAO", codigo.Value());
    m.FieldByName("DESCRICAO_CLASSIFICACAO_FISCAL")
        .SetValue(descricao.IsNull() ? descricao
                                     : Variant(QString::fromStdString(descricao.AsString()).left(255).toStdString()));
    m.FieldByName("id_classificacao_fiscal")
        .SetValue(Campo("TALVO_FIS.CLASSIFICACAO_FISCAL", "id_classificacao_fiscal", "CODIGO_CLASSIFICACAO",
                        codigo.Value()));
    m.FieldByName("CODIGO_NCM")
        .SetValue(Campo("TALVO_FIS.Classificacao_Fiscal", "CODIGO_NCM", "Codigo_Classificacao", ComoTexto(codigo)));
}

void TF_SuprimentosDetalhe::TipoEfdExit() {
    TDataSet& m = Material();
    const Variant codigo = ComoTexto(m.FieldByName("CODIGO_TIPO_EFD"));
    m.FieldByName("DESC_TIPO_EFD").SetValue(Campo("talvo_fis.tipo_item_efd", "descricao", "codigo_tipo_efd", codigo));
    m.FieldByName("Id_Tipo_Item_Efd")
        .SetValue(Campo("talvo_fis.tipo_item_efd", "Id_Tipo_Item_Efd", "codigo_tipo_efd", codigo));
}

void TF_SuprimentosDetalhe::GeneroExit() {
    TDataSet& m = Material();
    const Variant codigo = ComoTexto(m.FieldByName("CODIGO_GENERO"));
    m.FieldByName("DESC_GENERO").SetValue(Campo("talvo_fis.Genero_Item", "descricao", "codigo", codigo));
    m.FieldByName("id_genero_item").SetValue(Campo("talvo_fis.Genero_Item", "id_genero_item", "codigo", codigo));
}

void TF_SuprimentosDetalhe::ClassificacaoItemExit() {
    TDataSet& m = Material();
    const Variant codigo = ComoTexto(m.FieldByName("CODIGO_CLASSIFICACAO"));
    m.FieldByName("DESC_CLASSIFICACAO")
        .SetValue(Campo("talvo_fis.Classificacao_Item_Nfe", "descricao", "codigo", codigo));
    m.FieldByName("id_classificacao_item_nfe")
        .SetValue(Campo("talvo_fis.Classificacao_Item_Nfe", "id_classificacao_item_nfe", "codigo", codigo));
}

} // namespace qk::catalogue
