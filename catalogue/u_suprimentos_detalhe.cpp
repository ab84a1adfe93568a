/*
 * Edits one material or service through MainTable, the dataset shared with the list, and shows its
 * child rows from queries keyed by the material code. FormShow binds the dataset, sets what may be
 * edited and opens the light queries, while the stock and history queries wait for their tabs. The
 * exit methods turn a typed code into its description and related ids. Grava runs the base save,
 * whose OnCommit hook is CommitMaterial, and then locks the code and type. Tag is the state shared
 * between saves: nonzero only while GravaImplicita saves, it relaxes the conversion check.
 */
#include "catalogue/u_suprimentos_detalhe.h"

#include <cmath>

#include "catalogue/traducoes_detalhe.h"
#include "catalogue/gravacao_material.h"
#include "catalogue/u_familia.h"
#include "frame/u_talvo.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/ui/application.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/translation.h"

namespace qk::catalogue {

// Not owned through this pointer: the destructor resets it, and only when it still points to the
// form being destroyed.
TF_SuprimentosDetalhe* F_SuprimentosDetalhe = nullptr;

using qk::db::TDataSet;
using qk::db::TDataSetState;
using qk::db::TField;

namespace {

// A null and an empty text both count as empty, but a numeric 0 does not, so callers that treat
// code 0 as "none" test for it separately.
bool Vazio(const TField& f) { return f.IsNull() || f.AsString().empty(); }

// Writes a value only when it differs, so that showing the form does not
// make an untouched record look changed.
void Escreve(TField& f, const Variant& v) {
    // Two nulls are equal, so clearing a field that is already null leaves the record untouched.
    if (f.IsNull() && v.IsNull()) return;
    // Values are compared as text. A null against an empty text is not caught here and is written.
    if (!f.IsNull() && !v.IsNull() && f.AsString() == v.AsString()) return;
    f.SetValue(v);
}

void Informa(const std::string& texto) { qk::ui::MessageDlg(texto, qk::ui::TMsgDlgType::mtInformation, qk::ui::mbOK); }
void Erro(const std::string& texto) { qk::ui::MessageDlg(texto, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK); }

// DECODE turns 0 into "Não" and everything else into "Sim", a null included.
constexpr const char* kSqlConversao =
    "SELECT /*PRG# 1733*/ V.*, DECODE(UNIDADE_DEFAULT,0,'Não','Sim') DESCRICAO_DEFAULT\n"
    "  FROM TALVO_MAT.V_CONVERSAO_UNIDADE V\n"
    " WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL";
// The outer join keeps an equivalent unit in the list even when its code has no row in
// UNIDADE_MEDIDA; its description is then null.
constexpr const char* kSqlUnidadeEquivalente =
    "SELECT /*PRG# 1733*/ UE.*, U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA\n"
    "  FROM TALVO_MAT.UNIDADE_EQUIVALENTE UE, TALVO_MAT.UNIDADE_MEDIDA U\n"
    " WHERE U.CODIGO_UNIDADE_MEDIDA(+) = UE.CODIGO_UNIDADE_MEDIDA\n"
    "   AND UE.CODIGO_MATERIAL = :CODIGO_MATERIAL";
constexpr const char* kSqlFornecimento =
    "SELECT /*PRG# 1733*/ * FROM TALVO_MAT.V_MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL = :codigo_material";
// The parameter here is :MATERIAL, not :CODIGO_MATERIAL as in the other queries, and the caller of
// AbreFilha must pass that name. The warehouse is an inner join, so a stock row without one is
// dropped, while address, unit and identification may be missing.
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
// SUM OVER () repeats the grand total on each row without grouping them: warehouses holding 10 and
// 5 both show ESTOQUE_TOTAL 15. The average cost is worked out for the company that owns the
// warehouse, so it can differ between rows of the same material.
constexpr const char* kSqlEstoque =
    "SELECT /*PRG# 1733*/ T.*, SUM(T.QUANTIDADE_ATUAL) OVER () ESTOQUE_TOTAL\n"
    "  FROM (SELECT S.CODIGO_MATERIAL, S.CODIGO_ALMOXARIFADO, A.NOME NOME_ALMOXARIFADO, A.CODIGO_EMPRESA,\n"
    "               talvo_mat.custo_medio(s.codigo_material, sysdate, a.codigo_empresa) custo_medio,\n"
    "               talvo_mat.estoque_atual_almoxarifado(s.codigo_material,a.codigo_almoxarifado, sysdate) quantidade_atual\n"
    "          FROM TALVO_MAT.SALDO_ESTOQUE S, TALVO_MAT.ALMOXARIFADO A\n"
    "         WHERE A.CODIGO_ALMOXARIFADO = S.CODIGO_ALMOXARIFADO\n"
    "           AND S.CODIGO_MATERIAL = :CODIGO_MATERIAL) T\n"
    " ORDER BY T.CODIGO_ALMOXARIFADO";
// Selecting from DUAL gives exactly one row, so the panel has a row to show even for a material
// that never moved.
constexpr const char* kSqlInformativo =
    "SELECT /*PRG# 1733*/ talvo_mat.data_ultima_entrada(:CODIGO_MATERIAL, sysdate) ultima_entrada,\n"
    "       talvo_mat.data_ultima_saida(:CODIGO_MATERIAL) ultima_saida\n"
    "  FROM DUAL";
// DATA is cut to the day, so notes of one day tie on it; the descending id then puts the latest of
// them first.
constexpr const char* kSqlObservacao =
    "SELECT /*PRG# 1733*/ ID_OBSERVACAO_MATERIAL, CODIGO_MATERIAL, TRUNC(DATA) DATA, USUARIO, OBSERVACAO\n"
    "  FROM TALVO_MAT.OBSERVACAO_MATERIAL\n"
    " WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
    " ORDER BY DATA DESC, ID_OBSERVACAO_MATERIAL DESC";
// Only type 'B' reads as blocked; any other value, null included, reads as "Desbloqueado".
constexpr const char* kSqlBloqueio =
    "SELECT /*PRG# 1733*/ ID_HISTORICO_BLOQUEIO_MATERIAL, DATA, MOTIVO,\n"
    "       DECODE(TIPO, 'B', 'Bloqueado', 'Desbloqueado') TIPO, USUARIO\n"
    "  FROM TALVO_mat.HISTORICO_BLOQUEIO_MATERIAL\n"
    " WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
    " ORDER BY DATA";
// The final date arrives as midnight, so 0.99999 of a day (about 86,399 seconds) is added to reach
// 23:59:59 of that day. Without it, changes made during the last day would be left out. The two
// audit columns are excluded because they would add noise to each change.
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

    // One row per child query: the query, its data source, its name, its statement and whether it
    // holds its edits as cached updates. The read-only lists (stock, dates, blocks, history) have
    // the last one false.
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
        {&Q_Bloqueio, &DS_Bloqueio, "Q_Bloqueio", kSqlBloqueio, false},
        {&Q_Historico, &DS_Historico, "Q_Historico", kSqlHistorico, false},
    };
    // Each query is fully set up before its data source is attached. None is opened here, as the
    // material code is known only when the form is shown.
    for (const Filha& f : filhas) {
        f.q->Name = f.nome;
        f.q->DatabaseName = "Data_Base";
        f.q->SQL().SetText(f.sql);
        f.q->SetCachedUpdates(f.cache);
        f.ds->SetDataSet(f.q);
    }
    // Display formats are applied on each open. FindField gives null for an absent column, which
    // is then skipped instead of raising an error.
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

    DS_Produto.Name = "DS_Produto";
    DS_Informativo.Name = "DS_Informativo";
    DS_Estoque.Name = "DS_Estoque";
    // The billing tab edits the form's billing product.
    DS_Produto.SetDataSet(&Faturamento.Q_Produto);

    // DS_Material has no dataset yet; FormShow attaches it. The screen must be built before the
    // lines below, which look up its grid and tabs and connect to them.
    tela_ = MontaTela(Client, ItensTela(), &DS_Material);
    // The values start wide; the grid fits them to the rows once it reads them.
    Grade("grdHistorico")->setColumnWidth(3, 520);
    LigaComandos();
    // The visibility test keeps tab changes made while the form is hidden from running queries, or
    // the implicit save of the purchase tab.
    connect(Abas(), &QTabWidget::currentChanged, this, [this] {
        if (isVisible()) Guarded([this] { TrocaDeAba(); });
    });

    siLang_F_DetailGrid2->AddCaptions(TraducaoSuprimentosDetalhe());
    resize(980, 680);
}

TF_SuprimentosDetalhe::~TF_SuprimentosDetalhe() {
    // The dataset belongs to the list and can outlive this form, so the link is cut before the
    // form's controls go.
    DS_Material.SetDataSet(nullptr);
    if (F_SuprimentosDetalhe == this) F_SuprimentosDetalhe = nullptr;
}

// Gives the dataset being edited, or throws when the form was opened without one, so callers need
// no null check of their own.
TDataSet& TF_SuprimentosDetalhe::Material() const {
    if (!MainTable) throw qk::Exception("Nenhum material em edição.");
    return *MainTable;
}

// Without a dataset the answer is false rather than the exception Material() would throw.
bool TF_SuprimentosDetalhe::Inserindo() const { return MainTable && MainTable->State() == TDataSetState::dsInsert; }

// ---------------------------------------------------------------- show and close

void TF_SuprimentosDetalhe::FormCreate() { TF_DetailGrid2::FormCreate(); }

// Prepares the form for the current row. The order matters: the dataset is attached first because
// the steps after it read the code and the state from it, and the layout rules come after the base
// class has shown the form.
void TF_SuprimentosDetalhe::FormShow() {
    DS_Material.SetDataSet(MainTable);
    TDataSet& m = Material();
    QTabWidget* abas = Abas();
    // 1.
    abas->setTabVisible(abas->indexOf(Secao("abaEtiqueta")), false);
    Secao("abaEtiqueta")->setEnabled(false);
    // Kept so that CodigoMaterialExit can put it back when the user types a code already in use.
    CodigoInicial = m.FieldByName("CODIGO_MATERIAL").AsFloat();
    // 2.
    const bool novo = Inserindo();
    auto* tipo = Controle<qk::ui::TcxDBRadioGroup>("TIPO_MATERIAL");
    // Type and code can be chosen only while inserting. An existing record keeps both, since its
    // child rows are found by that code.
    tipo->SetReadOnly(!novo);
    tipo->setEnabled(novo);
    QWidget* codigo = Campo("CODIGO_MATERIAL").controle;
    codigo->setEnabled(novo);
    CorDeEdicao(codigo, novo);
    FirstTabField = novo ? codigo : Campo("NOME").controle;
    // 3.
    TF_DetailGrid2::FormShow();
    // Runs as part of the base class's save, so an exception in CommitMaterial makes the save
    // fail.
    OnCommit = [this](bool exclusao) { CommitMaterial(exclusao); };
    // 0 is an ordinary save, which requires a default unit conversion.
    Tag = 0;
    // 4.
    AbreFilha(Q_Conversao_Unidade, "CODIGO_MATERIAL");
    AbreFilha(Q_Fornecimento, "codigo_material");
    AbreFilha(Q_Informativo, "CODIGO_MATERIAL");
    AbreFilha(Q_Bloqueio, "CODIGO_MATERIAL");
    AbreFilha(Q_Unidade_Equivalente, "CODIGO_MATERIAL");
    AbreFilha(Q_Observacao_Material, "CODIGO_MATERIAL");
    // Stock is costly to total and is read by TrocaDeAba when its tab is chosen. Closing both
    // queries here keeps the previous material's rows from staying on screen.
    Q_Estoque.Close();
    Q_Enderecamento.Close();
    // 5.
    Campo("APLICACAO_DIRETA").controle->setEnabled(true);
    {
        // Going back to the first tab is not a user's choice, so the change signal is held back
        // and TrocaDeAba does not run.
        const QSignalBlocker semTroca(abas);
        abas->setCurrentWidget(Secao("abaGeral"));
    }
    TipoMaterialLayout();
    Secao("gbTransferencia")->setVisible(true);
    // 6.
    Controle<qk::ui::TDBCheckBox>("HABILITA_FATURAMENTO")->OnChange();
    // 7.
    QWidget* nome = Campo("NOME").controle;
    // Focus is given only to a control that can take it.
    if (nome->isEnabled() && nome->isVisible()) nome->setFocus(Qt::OtherFocusReason);
    // 8.
    const TDateTime agora = qk::frame::DataHoraServidor();
    // The history period starts as the last 30 days. Floor drops the time: with 45000.6 as now,
    // the dates become 44970 and 45000.
    Controle<qk::ui::TcxDBDateEdit>("dedtDataInicial")->SetDate(std::floor(agora - 30));
    Controle<qk::ui::TcxDBDateEdit>("dedtDataFinal")->SetDate(std::floor(agora));
    // 9.
    RegraAnp(false);
    RegraPapelImune();
    MostraComandos();
}

void TF_SuprimentosDetalhe::FormClose(qk::ui::TCloseAction& Action) {
    // Unsaved changes are asked about as on every detail form; only a form
    // that really closes forgets its webhook flags.
    TF_DetailGrid2::FormClose(Action);
    // The base class may turn the action into caNone, in which case the form stays open and must
    // keep its flags and history.
    if (Action == qk::ui::TCloseAction::caNone) return;
    Tipo_Operacao = "N";
    EnviaWebHooks = "N";
    Q_Historico.Close();
}

// Reopens a child query for the current material. It is closed first so that the new parameter
// takes effect, and the name is passed in because the statements do not all use the same one. With
// no dataset it binds code 0.
void TF_SuprimentosDetalhe::AbreFilha(qk::db::TQuery& q, const char* parametro) {
    q.Close();
    q.ParamByName(parametro).SetAsFloat(MainTable ? Material().FieldByName("CODIGO_MATERIAL").AsFloat() : 0);
    q.Open();
}

// ---------------------------------------------------------------- save

void TF_SuprimentosDetalhe::Grava() {
    // Wraps the base save so that the child data and the billing product learn how it ended. The
    // original error still reaches the caller.
    try {
        TF_DetailGrid2::Grava();
    } catch (...) {
        // The supplier rows of a rolled-back save are gone again; the
        // product's delete stays pending for the next save.
        try {
            // A failure while tidying up is swallowed by the inner catch, so that it does not hide
            // the error that stopped the save.
            if (MainTable) AbreFilha(Q_Fornecimento, "codigo_material");
            Faturamento.GravacaoTerminada(false);
        } catch (...) {
        }
        // The inner handler has finished by now, so this rethrows the save's own exception.
        throw;
    }
    // A record just inserted now exists in the database, so it gets the same locks FormShow gives
    // an existing one.
    TravaCodigoETipo();
    Faturamento.GravacaoTerminada(true);
}

// Makes type and code read-only without reopening the form; it mirrors what FormShow does when the
// record is not new.
void TF_SuprimentosDetalhe::TravaCodigoETipo() {
    auto* tipo = Controle<qk::ui::TcxDBRadioGroup>("TIPO_MATERIAL");
    tipo->SetReadOnly(true);
    tipo->setEnabled(false);
    QWidget* codigo = Campo("CODIGO_MATERIAL").controle;
    codigo->setEnabled(false);
    CorDeEdicao(codigo, false);
}

// The part of a save that goes beyond the material's row: suppliers, the conversion check, billing
// and the webhook notice, in that order. The check comes before billing and the notice, so a
// refused material reaches neither.
void TF_SuprimentosDetalhe::CommitMaterial(bool exclusao) {
    // A delete has no suppliers to fill in, no conversion to check and nothing to publish from
    // here.
    if (exclusao) return;
    TDataSet& m = Material();
    const double codigo = m.FieldByName("CODIGO_MATERIAL").AsFloat();
    AbreFilha(Q_Fornecimento, "codigo_material");
    // Suppliers of the family and group are added only when the material has none, so a list the
    // user has built is not added to. The query is then reopened to show the new rows.
    if (Q_Fornecimento.IsEmpty()) {
        AdicionaFornecedoresFamiliaGrupo(m);
        AbreFilha(Q_Fornecimento, "codigo_material");
    }
    // Tag is 1 when the save was started by opening the purchase tab. Conversions are shown there,
    // so requiring one at that moment would keep the user from ever reaching the place to enter
    // it.
    if (Tag == 0 && !TemConversaoDefault(codigo)) {
        Erro(kMsgSemConversaoDefault);
        qk::Abort();
    }
    Faturamento.AplicaNaGravacao();
    // PublicaMaterial works on this pair and may change the send flag, so that flag is copied
    // back; Tipo_Operacao is left as it was.
    SinaisWebHooks s{Tipo_Operacao, EnviaWebHooks};
    PublicaMaterial(codigo, s);
    EnviaWebHooks = s.enviaWebHooks;
}

// Saves without the user asking, with Tag set to the given value, and leaves the record in edit
// state so that typing can go on.
void TF_SuprimentosDetalhe::GravaImplicita(int tag) {
    TDataSet& m = Material();
    if (!m.Editing()) m.Edit();
    Tag = tag;
    // Puts Tag back to 0 on leaving the method, also when Grava throws. Otherwise the next
    // ordinary save would skip the conversion check.
    struct Volta {
        int& tag;
        ~Volta() { tag = 0; }
    } volta{Tag};
    Grava();
    if (!m.Editing()) m.Edit();
}

// ---------------------------------------------------------------- layout rules

void TF_SuprimentosDetalhe::TipoMaterialLayout() {
    // Index 0 is a material; any other, including -1 for no choice, is laid out as a service. Some
    // sections are shown or hidden for both types, and weight, durability and return type only for
    // materials.
    const bool material = Controle<qk::ui::TcxDBRadioGroup>("TIPO_MATERIAL")->ItemIndex() == 0;
    QTabWidget* abas = Abas();
    abas->setTabVisible(abas->indexOf(Secao("abaEstoque")), true);
    abas->setTabVisible(abas->indexOf(Secao("abaFaturamento")), true);
    Campo("CODIGO_CLASSIFICACAO_FISCAL").SetVisible(true);
    Campo("CODIGO_NCM").controle->setVisible(true);
    Secao("pnlCodigoBarra")->setVisible(true);
    Campo("CODIGO_BARRA").controle->setVisible(true);
    for (const char* c : {"PESO_BRUTO", "PESO_LIQUIDO"}) {
        Campo(c).controle->setVisible(material);
        Campo(c).rotulo->setVisible(material);
    }
    for (const char* s : {"pnlDurabilidade", "Pnl_DestacaIpiBaseImposto"}) Secao(s)->setVisible(material);
    Campo("CODIGO_TIPO_DEVOLUCAO").SetVisible(material);
    Campo("DURABILIDADE_EPI").controle->setVisible(material);
    Campo("TIPO_VALIDACAO_DURABILIDADE").controle->setVisible(material);
    if (material) Campo("APLICACAO_DIRETA").controle->setEnabled(true);
    // The panel loses 50 pixels for a service, whose weight and durability rows are hidden.
    Secao("pnlIdentificacao")->setFixedHeight(material ? 178 : 128);
    Campo("UTILIZA_LOTE_VALIDADE").controle->setVisible(false);
    Campo("ID_LAYOUT_EXP").SetVisible(false);
    Secao("pnlEtiqueta")->setVisible(false);
    Secao("pnlClassificacaoFiscal")->setVisible(true);
}

void TF_SuprimentosDetalhe::TrocaDeAba() {
    // Loads a tab's data when the user opens it, so the figures are read afresh on each visit.
    // Tabs not named here need nothing.
    QWidget* aba = Abas()->currentWidget();
    if (aba == Secao("abaEstoque")) {
        AbreFilha(Q_Estoque, "CODIGO_MATERIAL");
        AbreFilha(Q_Enderecamento, "MATERIAL");
    } else if (aba == Secao("abaCompra")) {
        // A new material must be in the database before conversions can be attached to its code,
        // so it is saved first. If the save fails, the exception skips the query below.
        GravaImplicita(1);
        AbreFilha(Q_Conversao_Unidade, "CODIGO_MATERIAL");
    } else if (aba == Secao("abaHistorico")) {
        // Goes through the button, so the history is searched the same way as when the user clicks
        // it.
        Botao("b_executa")->click();
    }
}

// Ties the mix percentage and the description to the ANP code: without a code both are emptied and
// disabled, with one they are enabled. With foco true and a code present, the cursor moves on to
// the description.
void TF_SuprimentosDetalhe::RegraAnp(bool foco) {
    TDataSet& m = Material();
    const bool vazio = Vazio(m.FieldByName("CODIGO_PRODUTO_ANP"));
    // Values are cleared only in edit or insert state; merely viewing a record changes the
    // controls alone.
    if (vazio && m.Editing()) {
        Escreve(m.FieldByName("ANP_PERCENTUAL_MIXGN"), Variant());
        Escreve(m.FieldByName("DESCRICAO_PRODUTO_ANP"), Variant());
    }
    for (const char* c : {"ANP_PERCENTUAL_MIXGN", "DESCRICAO_PRODUTO_ANP"}) {
        QWidget* e = Campo(c).controle;
        e->setEnabled(!vazio);
        CorDeEdicao(e, !vazio);
    }
    QWidget* descricao = Campo("DESCRICAO_PRODUTO_ANP").controle;
    if (!vazio && foco && descricao->isVisible()) descricao->setFocus(Qt::OtherFocusReason);
}

void TF_SuprimentosDetalhe::RegraPapelImune() {
    // A call made before a dataset is attached simply does nothing, where Material() would throw.
    if (!MainTable) return;
    TDataSet& m = Material();
    // The check box is read rather than the field, so the rule follows what is on screen at that
    // moment.
    const bool imune = Controle<qk::ui::TDBCheckBox>("PAPEL_IMUNE")->isChecked();
    auto habilita = [this](std::initializer_list<const char*> campos, bool sim) {
        for (const char* c : campos) {
            QWidget* e = Campo(c).controle;
            e->setEnabled(sim);
            CorDeEdicao(e, sim);
        }
    };
    // Immune paper has a RECOPI number and no fuel data, and the other way round.
    if (imune) {
        habilita({"NUMERO_RECOPI"}, true);
        // Ticking the box empties the three ANP fields in the record as well as disabling them, so
        // no fuel data is saved for immune paper. The other branch does the same with the RECOPI
        // number.
        if (m.Editing())
            for (const char* c : {"CODIGO_PRODUTO_ANP", "ANP_PERCENTUAL_MIXGN", "DESCRICAO_PRODUTO_ANP"})
                Escreve(m.FieldByName(c), Variant());
        habilita({"CODIGO_PRODUTO_ANP", "ANP_PERCENTUAL_MIXGN", "DESCRICAO_PRODUTO_ANP"}, false);
    } else {
        if (m.Editing()) Escreve(m.FieldByName("NUMERO_RECOPI"), Variant());
        habilita({"NUMERO_RECOPI"}, false);
        habilita({"CODIGO_PRODUTO_ANP", "ANP_PERCENTUAL_MIXGN", "DESCRICAO_PRODUTO_ANP"}, true);
    }
}

void TF_SuprimentosDetalhe::CodigoBarraExit() {
    auto* padrao = Controle<qk::ui::TcxDBRadioGroup>("PADRAO_CODIGO_BARRA");
    // A bar code needs a standard: when one was typed and no option is marked (index below 0), the
    // first option is clicked. A standard already chosen stays.
    if (!Campo("CODIGO_BARRA").edit->Text().empty() && padrao->ItemIndex() < 0) padrao->ClickItem(0);
}

void TF_SuprimentosDetalhe::b_executaClick() {
    auto* inicial = Controle<qk::ui::TcxDBDateEdit>("dedtDataInicial");
    auto* final = Controle<qk::ui::TcxDBDateEdit>("dedtDataFinal");
    // Both dates are needed, as the statement compares with a range.
    if (inicial->EditValue().IsNull() || final->EditValue().IsNull()) {
        Informa("Informe uma data inicial e final.");
        qk::Abort();
    }
    // Equal dates are accepted and cover that single day, because the statement stretches the
    // final date to its end.
    if (final->Date() < inicial->Date()) {
        Informa("A data inicial não pode ser maior que a data final.");
        qk::Abort();
    }
    Q_Historico.Close();
    // The log stores its key for many tables, so the code is sent as text with no decimals: 1234.0
    // becomes "1234".
    Q_Historico.ParamByName("CODIGO_MATERIAL").SetAsString(
        qk::FormatFloat("0", Material().FieldByName("CODIGO_MATERIAL").AsFloat()));
    Q_Historico.ParamByName("DATA_ALTERACAO_INICIAL").SetAsDateTime(inicial->Date());
    Q_Historico.ParamByName("DATA_ALTERACAO_FINAL").SetAsDateTime(final->Date());
    Q_Historico.Open();
}

void TF_SuprimentosDetalhe::MostraAbaCampo(Aba aba, const std::string& campo) {
    // A form that is not on screen has no tab to turn to and no control to focus.
    if (!isVisible()) return;
    // Any other value of Aba gives null, and the current tab stays while the field can still be
    // focused.
    const char* alvo = aba == Aba::Geral     ? "abaGeral"
                       : aba == Aba::Estoque ? "abaEstoque"
                       : aba == Aba::Fiscal  ? "abaFiscal"
                                             : nullptr;
    if (alvo) {
        // With the signal blocked, bringing a field into view starts no query and no implicit
        // save.
        const QSignalBlocker semTroca(Abas());
        Abas()->setCurrentWidget(Secao(alvo));
    }
    if (campo.empty()) return;
    // The material's edit of the field (the controls are named after the material's fields in upper case).
    const ControlesCampo* c = tela_.AchaCampo(qk::UpperCase(campo));
    // The field may have no control, or one without an edit, and a disabled or hidden edit cannot
    // take the focus; in those cases only the tab changes.
    if (c && c->edit && c->edit->isEnabled() && c->edit->isVisible()) c->edit->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- exits

namespace {

// Looks up one column of the row whose key has the given value. The optional extra condition comes
// last here but goes before the value in RetornaCampo.
Variant Retorna(const char* tabela, const char* coluna, const char* chave, const Variant& valor,
              const std::string& condicao = {}) {
    return qk::frame::RetornaCampo(tabela, coluna, chave, condicao, valor);
}

// Passes a code on as text for tables looked up by a text key. A null stays null instead of
// becoming an empty text.
Variant ComoTexto(const TField& f) { return f.IsNull() ? Variant() : Variant(f.AsString()); }

} // namespace

// Refuses a code that is already taken as soon as the user leaves the field, rather than at the
// save.
void TF_SuprimentosDetalhe::CodigoMaterialExit() {
    QWidget* edit = Campo("CODIGO_MATERIAL").controle;
    // The code is enabled only while inserting. Without this test an existing material would find
    // its own row and be reported as a duplicate.
    if (!edit->isEnabled() || !edit->isVisible()) return;
    TDataSet& m = Material();
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("select /*PRG# 1731*/ 1 from talvo_mat.material  ");
    q->SQL().Add(" where codigo_material = :codigo_material ");
    q->ParamByName("codigo_material").SetAsFloat(m.FieldByName("CODIGO_MATERIAL").AsFloat());
    q->Open();
    if (q->IsEmpty()) return;
    Erro("ATENÇÃO: Já existe um material cadastrado com este código!");
    // The suggested code is restored before the focus returns: if the form opened with 501 and the
    // user typed an existing 120, the field shows 501 again.
    m.FieldByName("CODIGO_MATERIAL").SetAsFloat(CodigoInicial);
    edit->setFocus(Qt::OtherFocusReason);
    qk::Abort();
}

void TF_SuprimentosDetalhe::FamiliaExit() {
    TDataSet& m = Material();
    {
        // The family is completed first when it lacks required data.
        TF_Familia familia(Application(), this);
        // The family form lives only in this inner block and is gone before the query below, which
        // therefore reads the family as the user left it.
        familia.ValidarAbrirModoEdicao(m.FieldByName("CODIGO_FAMILIA").AsFloat());
    }
    // One query brings the family and the codes behind its ids. The outer joins let a family
    // without a line, ICMS group or EFD type still be found.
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
    // A family's defaults are proposed only for a new material. Changing the family of an existing
    // one updates the family name and leaves the user's other data alone.
    if (!Inserindo()) return;
    const TField& unidade = q->FieldByName("CODIGO_UNIDADE_MEDIDA");
    // Setting a field from code does not fire the exit of its control, so the matching exit method
    // is called to fill in the description. The blocks below follow the same pattern.
    if (!Vazio(unidade)) {
        m.FieldByName("CODIGO_UNIDADE_MEDIDA").SetValue(unidade.Value());
        UnidadeExit();
    }
    const TField& almox = q->FieldByName("CODIGO_ALMOXARIFADO");
    // In numeric codes, 0 means no default just as null does, so the material's own value is kept.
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
    // This field, the purchase form and the lead time are copied without a test, so an empty value
    // in the family empties them in the material too.
    m.FieldByName("APLICACAO_DIRETA").SetValue(q->FieldByName("APLICACAO_DIRETA").Value());
    // A family buys "Ambos" as "A"; a material keeps it as "AM", the code its radio group shows.
    const TField& forma = q->FieldByName("FORMA_COMPRA");
    m.FieldByName("FORMA_COMPRA").SetValue(forma.AsString() == "A" ? Variant(std::string("AM")) : forma.Value());
    m.FieldByName("LEAD_TIME").SetValue(q->FieldByName("LEAD_TIME").Value());
}

void TF_SuprimentosDetalhe::GrupoExit() {
    TDataSet& m = Material();
    // Group numbers belong to a family, so without one there is nothing to look up and the old
    // name is cleared.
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
    // A group that was not found also counts as inactive. Group 7 missing from family 3 leaves the
    // name empty and shows the message, while group 0 stays silent. It only warns: the code
    // remains in the field.
    const bool ativo = achou && q->FieldByName("ativo").AsInteger() != 0;
    if (!ativo && m.FieldByName("CODIGO_GRUPO").AsFloat() != 0) Erro("ATENÇÃO: O grupo informado não está ativo !");
}

void TF_SuprimentosDetalhe::IdentificacaoExit() {
    TDataSet& m = Material();
    m.FieldByName("Descricao_Identificacao")
        .SetValue(Retorna("Talvo_Mat.Identificacao", "descricao", "codigo_identificacao",
                        m.FieldByName("CODIGO_IDENTIFICACAO").Value()));
}

void TF_SuprimentosDetalhe::MarcaExit() {
    TDataSet& m = Material();
    m.FieldByName("descricao_marca")
        .SetValue(Retorna("Talvo_Mat.Marca", "descricao", "codigo_marca", m.FieldByName("CODIGO_MARCA").Value()));
}

// The unit's key is a text, so the code goes through ComoTexto.
void TF_SuprimentosDetalhe::UnidadeExit() {
    TDataSet& m = Material();
    m.FieldByName("unidade_medida")
        .SetValue(Retorna("Talvo_Mat.Unidade_Medida", "descricao", "codigo_unidade_medida",
                        ComoTexto(m.FieldByName("CODIGO_UNIDADE_MEDIDA"))));
}

// The search is limited to the current company, with a condition such as "CODIGO_EMPRESA=3"; the
// "0" format keeps decimals out of the SQL text.
void TF_SuprimentosDetalhe::AlmoxarifadoExit() {
    TDataSet& m = Material();
    m.FieldByName("nome_almoxarifado")
        .SetValue(Retorna("Talvo_Mat.v_Almoxarifado", "nome", "codigo_almoxarifado",
                        m.FieldByName("CODIGO_ALMOXARIFADO").Value(),
                        "CODIGO_EMPRESA=" + qk::FormatFloat("0", qk::frame::RetornaEmpresa().AsFloat())));
}

void TF_SuprimentosDetalhe::GrupoIcmsExit() {
    TDataSet& m = Material();
    // In the material's dataset, the plain name "descricao" holds the description of the ICMS
    // group.
    m.FieldByName("descricao")
        .SetValue(Retorna("TALVO_VEN.Grupo_Icms", "Descricao", "Codigo_Grupo_Icms",
                        ComoTexto(m.FieldByName("CODIGO_GRUPO_ICMS"))));
}

void TF_SuprimentosDetalhe::TipoDevolucaoExit() {
    TDataSet& m = Material();
    // An empty code clears the description without a trip to the database.
    if (Vazio(m.FieldByName("CODIGO_TIPO_DEVOLUCAO"))) {
        m.FieldByName("DESCRICAO_TIPO_DEVOLUCAO").Clear();
        return;
    }
    m.FieldByName("DESCRICAO_TIPO_DEVOLUCAO")
        .SetValue(Retorna("TALVO_MAT.TIPO_DEVOLUCAO", "DESCRICAO", "CODIGO_TIPO_DEVOLUCAO",
                        m.FieldByName("CODIGO_TIPO_DEVOLUCAO").Value()));
}

// Fills in what follows from the classification code: its description, its id and its NCM, each by
// its own look-up.
void TF_SuprimentosDetalhe::ClassificacaoFiscalExit() {
    TDataSet& m = Material();
    const TField& codigo = m.FieldByName("CODIGO_CLASSIFICACAO_FISCAL");
    if (Vazio(codigo)) {
        m.FieldByName("DESCRICAO_CLASSIFICACAO_FISCAL").Clear();
        m.FieldByName("CODIGO_NCM").Clear();
        return;
    }
    const Variant descricao = Retorna("TALVO_FIS.CLASSIFICACAO_FISCAL", "DESCRICAO", "CODIGO_CLASSIFICACAO", codigo.Value());
    // The description is cut to 255 characters, counted on the QString so that an accented letter
    // is not split in the middle of its UTF-8 bytes. A null is passed on as null.
    m.FieldByName("DESCRICAO_CLASSIFICACAO_FISCAL")
        .SetValue(descricao.IsNull() ? descricao
                                     : Variant(QString::fromStdString(descricao.AsString()).left(255).toStdString()));
    m.FieldByName("id_classificacao_fiscal")
        .SetValue(Retorna("TALVO_FIS.CLASSIFICACAO_FISCAL", "id_classificacao_fiscal", "CODIGO_CLASSIFICACAO",
                        codigo.Value()));
    m.FieldByName("CODIGO_NCM")
        .SetValue(Retorna("TALVO_FIS.Classificacao_Fiscal", "CODIGO_NCM", "Codigo_Classificacao", ComoTexto(codigo)));
}

// The user types the EFD code, while tables such as FAMILIA refer to the type by id. Both the
// description and the id are taken from the same code, so they change together.
void TF_SuprimentosDetalhe::TipoEfdExit() {
    TDataSet& m = Material();
    const Variant codigo = ComoTexto(m.FieldByName("CODIGO_TIPO_EFD"));
    m.FieldByName("DESC_TIPO_EFD").SetValue(Retorna("talvo_fis.tipo_item_efd", "descricao", "codigo_tipo_efd", codigo));
    m.FieldByName("Id_Tipo_Item_Efd")
        .SetValue(Retorna("talvo_fis.tipo_item_efd", "Id_Tipo_Item_Efd", "codigo_tipo_efd", codigo));
}

void TF_SuprimentosDetalhe::GeneroExit() {
    TDataSet& m = Material();
    // One converted code serves both look-ups, which keeps the description shown and the id in the
    // record in step.
    const Variant codigo = ComoTexto(m.FieldByName("CODIGO_GENERO"));
    m.FieldByName("DESC_GENERO").SetValue(Retorna("talvo_fis.Genero_Item", "descricao", "codigo", codigo));
    m.FieldByName("id_genero_item").SetValue(Retorna("talvo_fis.Genero_Item", "id_genero_item", "codigo", codigo));
}

void TF_SuprimentosDetalhe::ClassificacaoItemExit() {
    TDataSet& m = Material();
    // Same scheme as GeneroExit, on the table of NF-e item classifications.
    const Variant codigo = ComoTexto(m.FieldByName("CODIGO_CLASSIFICACAO"));
    m.FieldByName("DESC_CLASSIFICACAO")
        .SetValue(Retorna("talvo_fis.Classificacao_Item_Nfe", "descricao", "codigo", codigo));
    m.FieldByName("id_classificacao_item_nfe")
        .SetValue(Retorna("talvo_fis.Classificacao_Item_Nfe", "id_classificacao_item_nfe", "codigo", codigo));
}

} // namespace qk::catalogue
