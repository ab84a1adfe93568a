/*
 * Maintains material families through two forms: a list that owns the query, its update statements
 * and the record rules, and a detail form whose controls edit the list's current row through
 * DS_Familia. The list creates the detail form and frees it. Codes typed or searched in the detail
 * are resolved by the exit handlers, which fill the descriptions and, for line, ICMS group and EFD
 * type, the key that is really stored. Before a post the list checks the required fields and marks
 * a changed name; on commit the detail publishes the family to the webhooks if it was marked.
 */
#include "catalogue/u_familia.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "catalogue/traducoes_detalhe.h"
#include "catalogue/webhooks_api_posts.h"
#include "frame/u_talvo.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace qk::catalogue {

// Set by the constructor of TF_Familia and cleared by whichever destructor runs first. The list
// tests it before use, since its query can work without the detail form.
TF_Familia_Detalhe* F_Familia_Detalhe = nullptr;

// The outer joins keep a family whose warehouse, brand or other reference is empty; plain joins
// would make it vanish from the list. Line, ICMS group and EFD type bring the code the user knows,
// while F.* brings the stored key. ValidarAbrirModoEdicao wraps this text in a subquery, so a
// column added beside F.* needs a name that no other column has: Oracle refuses an ambiguous one
// there.
const char* const kSqlFamilia =
    "SELECT F.*,\n"
    "       A.NOME NOME_ALMOXARIFADO,\n"
    "       I.DESCRICAO DESCRICAO_IDENTIFICACAO,\n"
    "       U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA,\n"
    "       M.DESCRICAO DESCRICAO_MARCA,\n"
    "       L.CODIGO_LINHA,\n"
    "       L.DESCRICAO DESCRICAO_LINHA,\n"
    "       G.CODIGO_GRUPO_ICMS,\n"
    "       G.DESCRICAO DESCRICAO_GRUPO_ICMS,\n"
    "       T.CODIGO_TIPO_EFD,\n"
    "       T.DESCRICAO DESCRICAO_TIPO_ITEM_EFD\n"
    "  FROM TALVO_MAT.FAMILIA F,\n"
    "       TALVO_MAT.ALMOXARIFADO A,\n"
    "       TALVO_MAT.IDENTIFICACAO I,\n"
    "       TALVO_MAT.UNIDADE_MEDIDA U,\n"
    "       TALVO_MAT.MARCA M,\n"
    "       TALVO_VEN.LINHA L,\n"
    "       TALVO_VEN.GRUPO_ICMS G,\n"
    "       TALVO_FIS.TIPO_ITEM_EFD T\n"
    " WHERE F.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO(+)\n"
    "   AND F.CODIGO_IDENTIFICACAO = I.CODIGO_IDENTIFICACAO(+)\n"
    "   AND F.CODIGO_UNIDADE_MEDIDA = U.CODIGO_UNIDADE_MEDIDA(+)\n"
    "   AND F.CODIGO_MARCA = M.CODIGO_MARCA(+)\n"
    "   AND F.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA(+)\n"
    "   AND F.SEQUENCIAL_GRUPO_ICMS = G.SEQUENCIAL_GRUPO_ICMS(+)\n"
    "   AND F.ID_TIPO_ITEM_EFD = T.ID_TIPO_ITEM_EFD(+)\n"
    " ORDER BY L.CODIGO_LINHA";

// MINIMO_PARTICIPANTES is written by both: the new family's default reaches the table.
const char* const kSqlAlteraFamilia =
    "UPDATE TALVO_MAT.FAMILIA SET\n"
    "  NOME = :NOME, CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO, CLASSIFICACAO_XYZ = :CLASSIFICACAO_XYZ,\n"
    "  CODIGO_IDENTIFICACAO = :CODIGO_IDENTIFICACAO, APLICACAO_DIRETA = :APLICACAO_DIRETA, LEAD_TIME = :LEAD_TIME,\n"
    "  CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA, FORMA_COMPRA = :FORMA_COMPRA, CODIGO_MARCA = :CODIGO_MARCA,\n"
    "  TIPO_PRODUTO = :TIPO_PRODUTO, UTILIZA_PRODUTO = :UTILIZA_PRODUTO, SEQUENCIAL_LINHA = :SEQUENCIAL_LINHA,\n"
    "  MARGEM_VENDA = :MARGEM_VENDA, METODO_CONVERSAO_UNIDADE = :METODO_CONVERSAO_UNIDADE,\n"
    "  OBRIGATORIO_CONTROLE_COTA = :OBRIGATORIO_CONTROLE_COTA, IMPRIME_INVENTARIO = :IMPRIME_INVENTARIO,\n"
    "  LOTE_VALIDADE_COMPRA = :LOTE_VALIDADE_COMPRA, SEQUENCIAL_GRUPO_ICMS = :SEQUENCIAL_GRUPO_ICMS,\n"
    "  ESPECIE_VOLUME = :ESPECIE_VOLUME, ID_TIPO_ITEM_EFD = :ID_TIPO_ITEM_EFD,\n"
    "  MINIMO_PARTICIPANTES = :MINIMO_PARTICIPANTES\n"
    "WHERE CODIGO_FAMILIA = :OLD_CODIGO_FAMILIA";

// Writes the same 21 columns as the update, plus the code, which an update never changes. The
// joined descriptions and codes are display only and appear in neither statement. A new column of
// FAMILIA has to be added to the update, to this column list and to VALUES, at the same position
// in the last two.
const char* const kSqlInsereFamilia =
    "INSERT INTO TALVO_MAT.FAMILIA\n"
    "  (CODIGO_FAMILIA, NOME, CODIGO_ALMOXARIFADO, CLASSIFICACAO_XYZ, CODIGO_IDENTIFICACAO, APLICACAO_DIRETA,\n"
    "   LEAD_TIME, CODIGO_UNIDADE_MEDIDA, FORMA_COMPRA, CODIGO_MARCA, TIPO_PRODUTO, UTILIZA_PRODUTO,\n"
    "   SEQUENCIAL_LINHA, MARGEM_VENDA, METODO_CONVERSAO_UNIDADE, OBRIGATORIO_CONTROLE_COTA, IMPRIME_INVENTARIO,\n"
    "   LOTE_VALIDADE_COMPRA, SEQUENCIAL_GRUPO_ICMS, ESPECIE_VOLUME, ID_TIPO_ITEM_EFD, MINIMO_PARTICIPANTES)\n"
    "VALUES\n"
    "  (:CODIGO_FAMILIA, :NOME, :CODIGO_ALMOXARIFADO, :CLASSIFICACAO_XYZ, :CODIGO_IDENTIFICACAO, :APLICACAO_DIRETA,\n"
    "   :LEAD_TIME, :CODIGO_UNIDADE_MEDIDA, :FORMA_COMPRA, :CODIGO_MARCA, :TIPO_PRODUTO, :UTILIZA_PRODUTO,\n"
    "   :SEQUENCIAL_LINHA, :MARGEM_VENDA, :METODO_CONVERSAO_UNIDADE, :OBRIGATORIO_CONTROLE_COTA, :IMPRIME_INVENTARIO,\n"
    "   :LOTE_VALIDADE_COMPRA, :SEQUENCIAL_GRUPO_ICMS, :ESPECIE_VOLUME, :ID_TIPO_ITEM_EFD, :MINIMO_PARTICIPANTES)";

// The OLD_ prefix asks for the value the field had when the row was read, the usual convention of
// an update object, so the row is found by its original key.
const char* const kSqlExcluiFamilia = "DELETE FROM TALVO_MAT.FAMILIA WHERE CODIGO_FAMILIA = :OLD_CODIGO_FAMILIA";

// The order counts: Q_FamiliaBeforePost reports the first empty field it meets and stops. The
// names must be fields of kSqlFamilia, because they are used with FieldByName, and must match the
// DataField of an edit for FocaCampo to find it. Line, ICMS group and EFD type are tested by the
// visible code, not by the stored key. ValidarAbrirModoEdicao uses the same list to decide whether
// a family is incomplete.
const std::vector<CampoObrigatorioFamilia>& CamposObrigatoriosFamilia() {
    static const std::vector<CampoObrigatorioFamilia> campos = {
        {"CODIGO_IDENTIFICACAO", "Atenção! É Obrigatório informar a Identificação. Por favor verifique!"},
        {"CODIGO_MARCA", "Atenção! É Obrigatório informar a Marca. Por favor verifique!"},
        {"CODIGO_UNIDADE_MEDIDA", "Atenção! É Obrigatório informar a Unidade Medida. Por favor verifique!"},
        {"CODIGO_ALMOXARIFADO", "Atenção! É Obrigatório informar o Almoxarifado. Por favor verifique!"},
        {"CODIGO_TIPO_EFD", "Atenção! É Obrigatório informar o Tipo EFD. Por favor verifique!"},
        {"CODIGO_LINHA", "Atenção! É Obrigatório informar a Linha Por favor verifique!"},
        {"CODIGO_GRUPO_ICMS", "Atenção! É Obrigatório informar o Grupo ICMS. Por favor verifique!"},
        {"ESPECIE_VOLUME", "Atenção! É Obrigatório informar a Espécie Volume. Por favor verifique!"},
    };
    return campos;
}

namespace {

bool Vazio(const qk::db::TField& f) { return f.IsNull() || f.AsString().empty(); }

void Informa(const std::string& texto) {
    qk::ui::MessageDlg(texto, qk::ui::TMsgDlgType::mtInformation, qk::ui::mbOK);
}

} // namespace

// ---------------------------------------------------------------- the list (never shown)

TF_Familia::TF_Familia(qk::ui::TApplication* app, QWidget* parent) : TF_EntryGrid2(app, parent) {
    SetName("F_Familia");
    setObjectName("F_Familia");
    SetCaption("Famílias");
    Q_Familia.Name = "Q_Familia";
    Q_Familia.DatabaseName = "Data_Base";
    Q_Familia.SQL().SetText(kSqlFamilia);
    // The query joins eight tables, so the database cannot be left to work out how to update it.
    // Posted rows wait in the cache and are written through the three statements of Upd_Familia.
    Q_Familia.SetCachedUpdates(true);
    Upd_Familia.ModifySQL.SetText(kSqlAlteraFamilia);
    Upd_Familia.InsertSQL.SetText(kSqlInsereFamilia);
    Upd_Familia.DeleteSQL.SetText(kSqlExcluiFamilia);
    Q_Familia.SetUpdateObject(&Upd_Familia);
    DS_Familia.Name = "DS_Familia";
    DS_Familia.SetDataSet(&Q_Familia);
    MainTable = &Q_Familia;
    Q_Familia.AfterInsert = [this](qk::db::TDataSet&) { Q_FamiliaAfterInsert(); };
    Q_Familia.BeforePost = [this](qk::db::TDataSet&) { Q_FamiliaBeforePost(); };
    // Comes after the query and data source are set up, because the detail form binds its controls
    // to DS_Familia in its constructor. Without an application the form is created directly and
    // has no other owner than this list.
    if (app) F_Familia_Detalhe = app->CreateForm<TF_Familia_Detalhe>(app, &DS_Familia);
    else F_Familia_Detalhe = new TF_Familia_Detalhe(nullptr, &DS_Familia);
}

TF_Familia::~TF_Familia() {
    if (TF_Familia_Detalhe* d = F_Familia_Detalhe) {
        // The global is emptied before the form goes, so nothing reached during the destruction
        // can use it. The form itself goes before DS_Familia, to which its controls are bound.
        F_Familia_Detalhe = nullptr;
        if (Application()) Application()->FreeForm(d);
        else delete d;
    }
    // Both handlers capture this list. They are removed before the members are destroyed, so that
    // closing the dataset cannot call back into a half-destroyed form.
    Q_Familia.AfterInsert = nullptr;
    Q_Familia.BeforePost = nullptr;
    DS_Familia.SetDataSet(nullptr);
}

// Opens one family and shows the detail form only if a required field is empty, reduced to
// completing that record. An unknown code or a complete family returns without showing anything,
// with the query left open on the result.
void TF_Familia::ValidarAbrirModoEdicao(double codigoFamilia) {
    Q_Familia.Close();
    const std::string sql = Q_Familia.SQL().Text();
    Q_Familia.SQL().Clear();
    // The base query already has its own WHERE and ORDER BY, so the filter goes around it instead
    // of into it. The wrapped text stays in Q_Familia after the call, which from then on reads the
    // one family given by the parameter.
    Q_Familia.SQL().Add("SELECT * FROM (");
    Q_Familia.SQL().Add(sql);
    Q_Familia.SQL().Add(") WHERE CODIGO_FAMILIA = :CODIGO_FAMILIA");
    Q_Familia.ParamByName("CODIGO_FAMILIA").SetAsFloat(codigoFamilia);
    Q_Familia.Open();
    if (Q_Familia.IsEmpty()) return;
    bool incompleta = false;
    for (const CampoObrigatorioFamilia& c : CamposObrigatoriosFamilia())
        if (Vazio(Q_Familia.FieldByName(c.campo))) incompleta = true;
    if (!incompleta || !F_Familia_Detalhe) return;
    TF_Familia_Detalhe& d = *F_Familia_Detalhe;
    // The user is here to complete this record, so the ways to a new one are closed on the toolbar
    // and in the menu, and code and name become read-only.
    d.B_Novo->setEnabled(false);
    for (QAction* a : d.ToolBar1->actions())
        if (d.ToolBar1->widgetForAction(a) == d.B_Novo) a->setVisible(false);   // a bar hides widgets by their action
    d.Novo1->setEnabled(false);
    for (qk::ui::TDBEdit* e : {d.DBEditCodigo, d.DBEditNome}) {
        e->SetReadOnly(true);
        CorDeEdicao(e, false);
    }
    // FormShow looks at this visibility and then opens on the initial information tab.
    // AlteraRegistro comes last, when the form is already in its reduced state.
    d.PageControl1->setTabVisible(d.PageControl1->indexOf(d.TabGeral), false);
    d.PageControl1->setCurrentWidget(d.TabInformacoesIniciais);
    d.AlteraRegistro(Q_Familia);
}

// The values must be ones the controls know: "PC" and "X" are items of the two radio groups, and 1
// and 0 are the checked and unchecked values of the boxes. A new family thus starts with purchase
// process, class X and the inventory record ticked.
void TF_Familia::Q_FamiliaAfterInsert() {
    qk::db::TDataSet& f = Q_Familia;
    f.FieldByName("codigo_familia").SetAsFloat(qk::frame::ProximoSequencial("talvo_mat.sq_familia"));
    f.FieldByName("classificacao_xyz").SetAsString("X");
    f.FieldByName("aplicacao_direta").SetAsInteger(0);
    f.FieldByName("forma_compra").SetAsString("PC");
    f.FieldByName("minimo_participantes").SetAsInteger(1);
    f.FieldByName("lead_time").SetAsInteger(0);
    f.FieldByName("metodo_conversao_unidade").SetAsString("E");
    f.FieldByName("utiliza_produto").SetAsInteger(0);
    f.FieldByName("obrigatorio_controle_cota").SetAsInteger(0);
    f.FieldByName("imprime_inventario").SetAsInteger(1);
    f.FieldByName("lote_validade_compra").SetAsInteger(0);
    // A new family is to be published even if nothing else sets the flag.
    if (F_Familia_Detalhe) F_Familia_Detalhe->EnviaWebHooks = "S";
}

// Runs before the row is posted, and an abort here keeps the record in editing. The required
// fields are enforced only under the configuration below; the check for a changed name is made in
// either case.
void TF_Familia::Q_FamiliaBeforePost() {
    const Variant ativa = qk::frame::RetornaConfiguracao("ATIVA_CAD_PRODUTO_SUPRIMENTO");
    // A missing or empty setting counts as off, and is ruled out before the conversion to a
    // number.
    if (!ativa.IsNull() && !ativa.AsString().empty() && ativa.AsFloat() == 1) {
        for (const CampoObrigatorioFamilia& c : CamposObrigatoriosFamilia()) {
            if (!Vazio(Q_Familia.FieldByName(c.campo))) continue;
            Informa(c.mensagem);
            // The message names the field and FocaCampo then brings its tab to the front, so the
            // user can fill it at once.
            if (F_Familia_Detalhe) F_Familia_Detalhe->FocaCampo(c.campo);
            qk::Abort();
        }
    }
    qk::db::TField& nome = Q_Familia.FieldByName("NOME");
    // Only a change of name marks an update for publishing; a family saved with just another lead
    // time does not set the flag. The comparison of nulls is needed because a null and an empty
    // text both read as "".
    if (nome.AsString() != nome.OldValue().AsString() || nome.OldValue().IsNull() != nome.IsNull())
        if (F_Familia_Detalhe) F_Familia_Detalhe->EnviaWebHooks = "S";
}

// ---------------------------------------------------------------- the detail form

TF_Familia_Detalhe::TF_Familia_Detalhe(qk::ui::TApplication* app, qk::db::TDataSource* ds, QWidget* parent)
    : TF_DetailGrid2(app, parent), ds_(ds) {
    SetName("F_Familia_Detalhe");
    setObjectName("F_Familia_Detalhe");
    SetCaption("Detalhes Família");

    auto* cabecalho = new QWidget(this);
    auto* gc = new QGridLayout(cabecalho);
    DBEditCodigo = NovoCampo(gc, {0}, "Código", "DBEditCodigo", "CODIGO_FAMILIA", ds);
    DBEditNome = NovoCampo(gc, {1}, "Descrição", "DBEditNome", "NOME", ds);
    DBEditNome->SetCharCase(qk::ui::TEditCharCase::ecUpperCase);
    Client->addWidget(cabecalho);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    TabGeral = new QWidget(PageControl1);
    TabGeral->setObjectName("TabGeral");
    auto* lg = new QVBoxLayout(TabGeral);
    // The values are the texts of the integers 1 and 0 that Q_FamiliaAfterInsert writes, so a new
    // record shows its boxes ticked or clear, not undetermined.
    auto caixa = [ds](QWidget* pai, const char* nome, const char* texto, const char* campo) {
        auto* c = new qk::ui::TDBCheckBox(QString::fromUtf8(texto), pai);
        c->setObjectName(nome);
        c->ValueChecked = "1";
        c->ValueUnchecked = "0";
        c->SetDataSource(ds);
        c->SetDataField(campo);
        return c;
    };
    lg->addWidget(caixa(TabGeral, "cbImprimeInventario", "Imprimir Registro Inventário", "IMPRIME_INVENTARIO"));
    lg->addWidget(caixa(TabGeral, "cbLoteValidadeCompra", "Informa Lote Validade na Compra", "LOTE_VALIDADE_COMPRA"));
    lg->addStretch();
    PageControl1->addTab(TabGeral, "Geral");

    TabInformacoesIniciais = new QWidget(PageControl1);
    TabInformacoesIniciais->setObjectName("TabInformacoesIniciais");
    auto* li = new QVBoxLayout(TabInformacoesIniciais);
    auto* basicos = new QGroupBox("Dados Básicos", TabInformacoesIniciais);
    auto* gb = new QGridLayout(basicos);
    Identificacao = NovoCampoCodigo(gb, {0}, {"Identificação", "DBEditIdentificacao", "CODIGO_IDENTIFICACAO",
                                            "b_identificacao", "DESCRICAO_IDENTIFICACAO"}, ds);
    Almoxarifado = NovoCampoCodigo(gb, {1}, {"Almoxarifado", "DBEditAlmoxarifado", "CODIGO_ALMOXARIFADO",
                                           "b_almoxarifado", "NOME_ALMOXARIFADO"}, ds);
    Unidade = NovoCampoCodigo(gb, {2}, {"Unidade Medida", "DBEditUnidade", "CODIGO_UNIDADE_MEDIDA", "b_unidade",
                                      "DESCRICAO_UNIDADE_MEDIDA"}, ds);
    Unidade.edit->SetCharCase(qk::ui::TEditCharCase::ecUpperCase);
    DBEditLeadTime = NovoCampo(gb, {3}, "Lead Time", "DBEditLeadTime", "LEAD_TIME", ds);
    auto* forma = new qk::ui::TcxDBRadioGroup("Forma Compra", basicos);
    forma->setObjectName("rgFormaCompra");
    forma->AddItem("Processo de Compra", "PC");
    forma->AddItem("Compra Direta", "DI");
    forma->AddItem("Ambos", "A");
    forma->SetColumns(3);
    forma->SetDataSource(ds);
    forma->SetDataField("FORMA_COMPRA");
    gb->addWidget(forma, 4, 0, 1, 4);
    auto* xyz = new qk::ui::TcxDBRadioGroup("Classificação", basicos);
    xyz->setObjectName("rgClassificacao");
    for (const char* v : {"X", "Y", "Z"}) xyz->AddItem(v, v);
    xyz->SetColumns(3);
    xyz->SetDataSource(ds);
    xyz->SetDataField("CLASSIFICACAO_XYZ");
    gb->addWidget(xyz, 5, 0, 1, 4);
    Marca = NovoCampoCodigo(gb, {6}, {"Marca", "DBEditMarca", "CODIGO_MARCA", "b_marca", "DESCRICAO_MARCA"}, ds);
    // Bound to the joined code, which no statement writes. What is saved is ID_TIPO_ITEM_EFD, set
    // by TipoEfdExit; line and ICMS group below work the same way with their own keys. A change
    // that skips the exit handler would show the new code and store the old key.
    TipoEfd = NovoCampoCodigo(gb, {7}, {"Tipo EFD", "DBEditTipoEfd", "CODIGO_TIPO_EFD", "b_tipo_efd",
                                      "DESCRICAO_TIPO_ITEM_EFD"}, ds);
    gb->addWidget(caixa(basicos, "cbAplicacaoDireta", "Aplicação Direta", "APLICACAO_DIRETA"), 8, 0, 1, 2);
    li->addWidget(basicos);
    auto* produto = new QGroupBox("Dados Básicos para Produto", TabInformacoesIniciais);
    auto* gp = new QGridLayout(produto);
    Linha = NovoCampoCodigo(gp, {0}, {"Linha", "DBEditLinha", "CODIGO_LINHA", "b_linha", "DESCRICAO_LINHA"}, ds);
    GrupoIcms = NovoCampoCodigo(gp, {1}, {"Grupo ICMS", "DBEditGrupoIcms", "CODIGO_GRUPO_ICMS", "b_grupo_icms",
                                        "DESCRICAO_GRUPO_ICMS"}, ds);
    DBEditEspecie = NovoCampo(gp, {2}, "Espécie Volume", "DBEditEspecie", "ESPECIE_VOLUME", ds);
    li->addWidget(produto);
    li->addStretch();
    PageControl1->addTab(TabInformacoesIniciais, "Informações Iniciais");
    Client->addWidget(PageControl1, 1);

    // The descriptions beside the codes come from joins made when the query was opened. These
    // handlers look them up again when a code changes.
    Identificacao.edit->OnExit = [this] { IdentificacaoExit(); };
    Almoxarifado.edit->OnExit = [this] { AlmoxarifadoExit(); };
    Unidade.edit->OnExit = [this] { UnidadeExit(); };
    Marca.edit->OnExit = [this] { MarcaExit(); };
    TipoEfd.edit->OnExit = [this] { TipoEfdExit(); };
    GrupoIcms.edit->OnExit = [this] { GrupoIcmsExit(); };
    Linha.edit->OnExit = [this] { LinhaExit(); };
    DBEditEspecie->OnExit = [this] { LinhaExit(); };
    DBEditEspecie->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F3) return;
        key = 0;
        Linha.botao->click();
    };

    // The click happens long after the constructor has returned, so the slot holds its own copies
    // of the controls, the query and the handler. The inner lambda can take references because
    // Guarded receives it within that same click.
    auto liga = [this](const ControlesCampo& c, std::string sql, bool palavra, std::function<void()> saida) {
        connect(c.botao, &QToolButton::clicked, this,
                [this, c, sql, palavra, saida] { Guarded([&] { Pesquisa(c, sql, palavra, saida); }); });
    };
    liga(Identificacao, "select descricao \"Descrição\", codigo_identificacao \"Código\" from talvo_mat.identificacao",
         false, [this] { IdentificacaoExit(); });
    // The only search with palavra true, matching the :wordsearch parameter in its text. It reads
    // the same view as AlmoxarifadoExit, so what can be chosen here is also accepted there.
    liga(Almoxarifado,
         "select Nome \"Nome\", codigo_almoxarifado \"Código\" from talvo_mat.v_almoxarifado where Nome like :wordsearch",
         true, [this] { AlmoxarifadoExit(); });
    liga(Unidade, "select descricao \"Descrição\", codigo_unidade_medida \"Código\" from talvo_mat.unidade_medida",
         false, [this] { UnidadeExit(); });
    liga(Marca, "select descricao \"Descrição\", codigo_marca \"Código\" from talvo_mat.marca", false,
         [this] { MarcaExit(); });
    liga(TipoEfd,
         "select T.DESCRICAO \"Descrição\", T.CODIGO_TIPO_EFD \"Código\" from TALVO_FIS.TIPO_ITEM_EFD T "
         "order by T.DESCRICAO asc",
         false, [this] { TipoEfdExit(); });
    liga(GrupoIcms,
         "select G.DESCRICAO \"Descrição\", G.CODIGO_GRUPO_ICMS \"Código\" from TALVO_VEN.GRUPO_ICMS G "
         "order by DESCRICAO asc",
         false, [this] { GrupoIcmsExit(); });
    liga(Linha, "select descricao \"Descrição\", Codigo_Linha \"Código\" from TALVO_VEN.Linha", false,
         [this] { LinhaExit(); });
    FirstTabField = DBEditNome;
    resize(640, 520);
    // The Portuguese literals above are the first column of that table, so a caption reworded here
    // needs its row changed too.
    siLang_F_DetailGrid2->AddCaptions(TraducaoFamiliaDetalhe());
}

TF_Familia_Detalhe::~TF_Familia_Detalhe() {
    if (F_Familia_Detalhe == this) F_Familia_Detalhe = nullptr;
}

// Needs a data source with a dataset attached. TF_Familia keeps to this by freeing the form before
// it detaches DS_Familia.
qk::db::TDataSet& TF_Familia_Detalhe::Familia() { return *ds_->DataSet(); }

// Finds the first edit bound to the field, ignoring case, and does nothing when there is none.
void TF_Familia_Detalhe::FocaCampo(const std::string& campo) {
    for (qk::ui::TDBEdit* e : findChildren<qk::ui::TDBEdit*>()) {
        if (qk::UpperCase(e->DataField()) != qk::UpperCase(campo)) continue;
        // QTabWidget keeps its pages in an inner stacked widget, so a page is the ancestor whose
        // grandparent is PageControl1. The page has to come forward first: an edit on a hidden tab
        // is not visible and would fail the test below.
        for (QWidget* p = e->parentWidget(); p; p = p->parentWidget())
            if (p->parentWidget() && p->parentWidget()->parentWidget() == PageControl1)
                PageControl1->setCurrentWidget(p);
        if (e->isEnabled() && e->isVisible()) e->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// Shared by the search buttons: puts the chosen code into the record and then runs the field's
// exit handler, as if the user had typed the code and left. A cancelled search changes nothing and
// does not put the record into editing.
void TF_Familia_Detalhe::Pesquisa(const ControlesCampo& c, const std::string& sql, bool palavra,
                                  const std::function<void()>& saida) {
    c.edit->setFocus(Qt::OtherFocusReason);
    const Variant v = EscolheNaPesquisaGlobal(sql, palavra);
    if (v.IsNull()) return;
    qk::db::TDataSet& f = Familia();
    if (!f.Editing()) f.Edit();
    // LinhaExit reads the text of the edit, not the field, so the line code is entered as typed
    // text and then pushed to the field. The other handlers read the field, where setting the
    // value is enough.
    if (c.edit == Linha.edit) {
        c.edit->TypeText(v.AsString());
        c.edit->UpdateRecord();
    } else {
        f.FieldByName(c.edit->DataField()).SetValue(v);
    }
    saida();
}

void TF_Familia_Detalhe::FormShow() {
    FirstTabField = DBEditNome;
    TF_DetailGrid2::FormShow();
    const int geral = PageControl1->indexOf(TabGeral);
    // The general tab may have been hidden by ValidarAbrirModoEdicao; its index still exists, so
    // the visibility has to be asked for.
    PageControl1->setCurrentIndex(PageControl1->isTabVisible(geral) ? geral
                                                                    : PageControl1->indexOf(TabInformacoesIniciais));
    OnCommit = [this](bool exclusao) { CommitFamilia(exclusao); };
}

void TF_Familia_Detalhe::FormClose(qk::ui::TCloseAction& Action) {
    // The question comes first, so a family saved through it is published as any other save.
    TF_DetailGrid2::FormClose(Action);
    // caNone means the form stays open, so the flags must survive for the save still to come. On a
    // real close they are reset, or the next family opened could be published because of this one.
    if (Action == qk::ui::TCloseAction::caNone) return;
    Tipo_Operacao = "N";
    EnviaWebHooks = "N";
}

// Publishes a saved family when four conditions hold: it is not a deletion, the integration is
// enabled for families, the operation is an insert or an update, and the record was marked with
// "S". For example, a renamed family arrives with "U" and "S", is posted, and on the answer "OK"
// the flag returns to "N", so a second commit without another change of name sends nothing.
void TF_Familia_Detalhe::CommitFamilia(bool exclusao) {
    if (exclusao) return;
    if (!qk::frame::RecursoIntegracaoHabilitado(kApiWebhooks, "Familia")) return;
    if (Tipo_Operacao != "I" && Tipo_Operacao != "U") return;
    if (EnviaWebHooks != "S") return;
    std::string falha;
    try {
        TFamilia familia;
        const std::string r =
            familia.Post_Familia(Familia().FieldByName("CODIGO_FAMILIA").AsString(), Tipo_Operacao, "N");
        if (r == "OK") EnviaWebHooks = "N";
        else falha = r;
    } catch (const qk::EAbort&) {
        // An abort is passed on as it is and does not become a communication error.
        throw;
    } catch (const std::exception& e) {
        falha = e.what();
    }
    // Raised outside the try block, so the handler above does not catch it and wrap the text a
    // second time. A refusal by the service and an exception during the call end in the same
    // message.
    if (!falha.empty()) throw qk::Exception("Erro ao comunicar com o WebHooks \r" + falha);
}

// ---------------------------------------------------------------- exits

void TF_Familia_Detalhe::IdentificacaoExit() {
    // An unknown code is not refused here: the lookup gives null, the description goes blank and
    // the code stays. Unit and brand behave alike.
    Familia().FieldByName("DESCRICAO_IDENTIFICACAO")
        .SetValue(qk::frame::RetornaCampo("TALVO_MAT.IDENTIFICACAO", "descricao", "codigo_identificacao", "",
                                          Familia().FieldByName("CODIGO_IDENTIFICACAO").Value()));
}

void TF_Familia_Detalhe::AlmoxarifadoExit() {
    qk::db::TDataSet& f = Familia();
    qk::db::TField& codigo = f.FieldByName("CODIGO_ALMOXARIFADO");
    // An empty or zero code is not looked up, so leaving the field blank brings no message.
    if (codigo.IsNull() || codigo.AsFloat() == 0) return;
    const Variant nome =
        qk::frame::RetornaCampo("TALVO_MAT.V_ALMOXARIFADO", "nome", "codigo_almoxarifado", "", codigo.Value());
    // The lookup uses the view V_ALMOXARIFADO, while kSqlFamilia joins the table itself. A family
    // may therefore show the name of a warehouse that would be refused if typed again.
    if (nome.IsNull()) {
        Informa("Almoxarifado não cadastrado ou inativo no Sistema!");
        // Name and code are both cleared before the abort, so the refused code cannot remain in
        // the record and be saved.
        f.FieldByName("NOME_ALMOXARIFADO").Clear();
        codigo.Clear();
        qk::Abort();
    }
    f.FieldByName("NOME_ALMOXARIFADO").SetValue(nome);
}

void TF_Familia_Detalhe::UnidadeExit() {
    Familia().FieldByName("DESCRICAO_UNIDADE_MEDIDA")
        .SetValue(qk::frame::RetornaCampo("TALVO_MAT.UNIDADE_MEDIDA", "descricao", "codigo_unidade_medida", "",
                                          Variant(Familia().FieldByName("CODIGO_UNIDADE_MEDIDA").AsString())));
}

void TF_Familia_Detalhe::MarcaExit() {
    Familia().FieldByName("DESCRICAO_MARCA")
        .SetValue(qk::frame::RetornaCampo("TALVO_MAT.MARCA", "descricao", "codigo_marca", "",
                                          Familia().FieldByName("CODIGO_MARCA").Value()));
}

void TF_Familia_Detalhe::TipoEfdExit() {
    qk::db::TDataSet& f = Familia();
    if (Vazio(f.FieldByName("CODIGO_TIPO_EFD"))) {
        f.FieldByName("DESCRICAO_TIPO_ITEM_EFD").Clear();
        return;
    }
    auto r = qk::frame::RetornaRegistro("TALVO_FIS.TIPO_ITEM_EFD", "ID_TIPO_ITEM_EFD, DESCRICAO", "CODIGO_TIPO_EFD", "",
                                        Variant(f.FieldByName("CODIGO_TIPO_EFD").AsString()));
    // The typed code stays for the user to correct, but the stored key and the description are
    // cleared; otherwise the record would keep the key of the previous type under a different
    // code. The focus returns to the edit and the abort ends the action.
    if (!r) {
        Informa("Tipo EFD não localizado!");
        f.FieldByName("ID_TIPO_ITEM_EFD").Clear();
        f.FieldByName("DESCRICAO_TIPO_ITEM_EFD").Clear();
        TipoEfd.edit->setFocus(Qt::OtherFocusReason);
        qk::Abort();
    }
    f.FieldByName("ID_TIPO_ITEM_EFD").SetAsString(r->ParamByName("ID_TIPO_ITEM_EFD").AsString());
    f.FieldByName("DESCRICAO_TIPO_ITEM_EFD").SetAsString(r->ParamByName("DESCRICAO").AsString());
}

// Works as TipoEfdExit does: the code typed is exchanged for SEQUENCIAL_GRUPO_ICMS, the key that
// is saved, and an unknown code clears that key, returns the focus and aborts.
void TF_Familia_Detalhe::GrupoIcmsExit() {
    qk::db::TDataSet& f = Familia();
    if (Vazio(f.FieldByName("CODIGO_GRUPO_ICMS"))) {
        f.FieldByName("DESCRICAO_GRUPO_ICMS").Clear();
        return;
    }
    auto r = qk::frame::RetornaRegistro("TALVO_VEN.GRUPO_ICMS", "SEQUENCIAL_GRUPO_ICMS, DESCRICAO", "CODIGO_GRUPO_ICMS",
                                        "", f.FieldByName("CODIGO_GRUPO_ICMS").Value());
    if (!r) {
        Informa("Grupo ICMS não localizado!");
        f.FieldByName("SEQUENCIAL_GRUPO_ICMS").Clear();
        f.FieldByName("DESCRICAO_GRUPO_ICMS").Clear();
        GrupoIcms.edit->setFocus(Qt::OtherFocusReason);
        qk::Abort();
    }
    f.FieldByName("SEQUENCIAL_GRUPO_ICMS").SetAsString(r->ParamByName("SEQUENCIAL_GRUPO_ICMS").AsString());
    f.FieldByName("DESCRICAO_GRUPO_ICMS").SetAsString(r->ParamByName("DESCRICAO").AsString());
}

void TF_Familia_Detalhe::LinhaExit() {
    qk::db::TDataSet& f = Familia();
    // Taken from the edit, not from the field. This is why Pesquisa types the chosen line into the
    // edit before calling this handler.
    const std::string texto = Linha.edit->Text();
    if (texto.empty()) {
        f.FieldByName("CODIGO_LINHA").Clear();
        f.FieldByName("DESCRICAO_LINHA").Clear();
        return;
    }
    // Two lookups by the same code: the first fills the description shown, the second the key that
    // the family stores.
    const Variant descricao = qk::frame::RetornaCampo("TALVO_VEN.LINHA", "Descricao", "CODIGO_LINHA", "", Variant(texto));
    f.FieldByName("DESCRICAO_LINHA").SetAsString(descricao.IsNull() ? std::string() : descricao.AsString());
    const Variant seq =
        qk::frame::RetornaCampo("TALVO_VEN.LINHA", "SEQUENCIAL_LINHA", "CODIGO_LINHA", "", Variant(texto));
    f.FieldByName("SEQUENCIAL_LINHA").SetAsFloat(seq.IsNull() ? 0 : seq.AsFloat());
}

} // namespace qk::catalogue
