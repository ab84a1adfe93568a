/*
 * Loads the warehouse storage rows of one material into a cached query and edits a single row of
 * it in a dialog. Abre must run first: it keeps the material's values, which later prefill an
 * inserted row, and reads the rows. The dialog's controls are bound to that same query; on leaving
 * a code field, its handler looks the code up and fills the descriptive columns. The post checks
 * warehouse and address once more, and after a save the rows are read again. The dialog only
 * refers to the data object, which has to outlive it.
 */
#include "catalogue/u_suprimentos_detalhe_enderecamento.h"

#include <QGridLayout>
#include <QLabel>

#include "catalogue/traducoes_detalhe.h"
#include "catalogue/controles_dialogo.h"
#include "catalogue/u_suprimentos_detalhe_unidades.h"
#include "frame/u_talvo.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogs.h"

namespace qk::catalogue {

namespace {

std::string Texto(const qk::db::TField& f) { return f.IsNull() ? std::string() : f.AsString(); }

// A Null result clears the field, so a lookup that yields nothing also blanks the description left
// by the previous code.
void GravaCampo(qk::db::TField& f, const Variant& v) {
    if (v.IsNull()) f.Clear();
    else f.SetValue(v);
}

// The result of an address lookup. `ativo` starts true so that only an address really found can
// count as inactive, and `id` stays Null while `achado` is false.
struct Endereco {
    bool achado = false;
    bool ativo = true;
    Variant id;
};
// Matches the description together with the warehouse, because the same description may exist in
// another warehouse. The text is compared as passed, without trimming. A Null warehouse equals
// nothing in SQL, so the address then counts as not found.
Endereco ProcuraEndereco(const std::string& endereco, const Variant& almoxarifado) {
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("select /*PRG# 1733*/ Descricao \"Descrição\", id_endereco_almoxarifado \"Código\", nvl(ativo,1)Status from talvo_mat.endereco_almoxarifado");
    q->SQL().Add(" where descricao = :enderecamento");
    q->SQL().Add("   and codigo_almoxarifado   = :codigo ");
    q->ParamByName("enderecamento").SetAsString(endereco);
    q->ParamByName("codigo").SetValue(almoxarifado);
    q->Open();
    Endereco e;
    if (q->IsEmpty()) return e;
    e.achado = true;
    // The columns are read by position (0 description, 1 id, 2 status), so the select list must
    // keep its order. Through the nvl an address with a Null status arrives as 1 and counts as
    // active; only a stored 0 makes it inactive.
    e.ativo = q->Fields(2).AsFloat() != 0;
    e.id = q->Fields(1).Value();
    return e;
}

} // namespace

// Shared by the address field's exit and the check before the post, so both show the same text.
std::string MsgEnderecoInativo(const std::string& endereco) {
    return "ATENÇÃO: Endereçamento " + endereco + ", não está ativo no Sistema. Por favor verifique!";
}

TEnderecamentos::TEnderecamentos() {
    Q_Enderecamento.Name = "Q_Enderecamento";
    Q_Enderecamento.DatabaseName = "Data_Base";
    // The name, address, unit and identification texts come from joined tables for display; only
    // the ESTOQUE columns are written back. PERMISSAO is computed by the database for each row
    // from the warehouse's company, and PodeAlterar reads it.
    Q_Enderecamento.SQL().Add("SELECT /*PRG# 1733*/ E.CODIGO_ALMOXARIFADO, A.NOME, A.CODIGO_EMPRESA, EA.DESCRICAO ENDERECAMENTO,");
    Q_Enderecamento.SQL().Add("       E.ID_ENDERECO_ALMOXARIFADO, E.CODIGO_UNIDADE_MEDIDA, U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA,");
    Q_Enderecamento.SQL().Add("       E.ESTOQUE_MINIMO, E.ESTOQUE_MAXIMO, E.ATIVO, DECODE(E.ATIVO, 1, 'Sim', 'Não') ATIVADO,");
    Q_Enderecamento.SQL().Add("       E.CODIGO_IDENTIFICACAO, I.DESCRICAO DESCRICAO_IDENTIFICACAO, E.XYZ, E.CODIGO_MATERIAL,");
    Q_Enderecamento.SQL().Add("       TALVO.PERMISSAO_EMPRESA(A.CODIGO_EMPRESA) PERMISSAO");
    Q_Enderecamento.SQL().Add("  FROM TALVO_MAT.ESTOQUE E, TALVO_MAT.ALMOXARIFADO A, TALVO_MAT.ENDERECO_ALMOXARIFADO EA,");
    Q_Enderecamento.SQL().Add("       TALVO_MAT.UNIDADE_MEDIDA U, TALVO_MAT.IDENTIFICACAO I");
    // The outer joins keep a storage row in the list when its address, unit or identification is
    // Null or has no match; an inner join would hide it.
    Q_Enderecamento.SQL().Add(" WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO(+)");
    Q_Enderecamento.SQL().Add("   AND E.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO(+)");
    Q_Enderecamento.SQL().Add("   AND E.CODIGO_UNIDADE_MEDIDA = U.CODIGO_UNIDADE_MEDIDA(+)");
    Q_Enderecamento.SQL().Add("   AND E.CODIGO_IDENTIFICACAO = I.CODIGO_IDENTIFICACAO(+)");
    Q_Enderecamento.SQL().Add("   AND E.CODIGO_MATERIAL = :CODIGO_MATERIAL");
    Q_Enderecamento.SQL().Add(" ORDER BY E.CODIGO_ALMOXARIFADO");
    // A select over several tables needs its own insert, update and delete statements, which the
    // update object below supplies for the cached rows.
    Q_Enderecamento.SetCachedUpdates(true);
    // The order here has to match the values list of the insert below, since SQL pairs the two by
    // position.
    const char* colunas = "CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ID_ENDERECO_ALMOXARIFADO, ATIVO, CODIGO_UNIDADE_MEDIDA, "
                          "ESTOQUE_MINIMO, ESTOQUE_MAXIMO, CODIGO_IDENTIFICACAO, XYZ";
    Upd_Enderecamento.InsertSQL.Add(std::string("insert /*PRG# 1733*/ into TALVO_MAT.ESTOQUE (") + colunas + ")");
    Upd_Enderecamento.InsertSQL.Add("values (:CODIGO_ALMOXARIFADO, :CODIGO_MATERIAL, :ID_ENDERECO_ALMOXARIFADO, :ATIVO,");
    Upd_Enderecamento.InsertSQL.Add("  :CODIGO_UNIDADE_MEDIDA, :ESTOQUE_MINIMO, :ESTOQUE_MAXIMO, :CODIGO_IDENTIFICACAO, :XYZ)");
    Upd_Enderecamento.ModifySQL.Add("update /*PRG# 1733*/ TALVO_MAT.ESTOQUE");
    Upd_Enderecamento.ModifySQL.Add("   set CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO, CODIGO_MATERIAL = :CODIGO_MATERIAL,");
    Upd_Enderecamento.ModifySQL.Add("       ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO, ATIVO = :ATIVO,");
    Upd_Enderecamento.ModifySQL.Add("       CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA, ESTOQUE_MINIMO = :ESTOQUE_MINIMO,");
    Upd_Enderecamento.ModifySQL.Add("       ESTOQUE_MAXIMO = :ESTOQUE_MAXIMO, CODIGO_IDENTIFICACAO = :CODIGO_IDENTIFICACAO, XYZ = :XYZ");
    // Warehouse and material together identify the row. The OLD_ parameters carry the values from
    // before the edit, so the statement still finds the stored row when a key column was changed.
    Upd_Enderecamento.ModifySQL.Add(" where CODIGO_ALMOXARIFADO = :OLD_CODIGO_ALMOXARIFADO");
    Upd_Enderecamento.ModifySQL.Add("   and CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL");
    Upd_Enderecamento.DeleteSQL.Add("delete /*PRG# 1733*/ from TALVO_MAT.ESTOQUE");
    Upd_Enderecamento.DeleteSQL.Add(" where CODIGO_ALMOXARIFADO = :OLD_CODIGO_ALMOXARIFADO");
    Upd_Enderecamento.DeleteSQL.Add("   and CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL");
    Q_Enderecamento.SetUpdateObject(&Upd_Enderecamento);
    DS_Enderecamento.SetDataSet(&Q_Enderecamento);

    // Prefills a new row from what Abre kept: the material, zero stock limits and an active
    // status. Without the material code the insert would not belong to the material being shown.
    Q_Enderecamento.AfterInsert = [this](qk::db::TDataSet& ds) {
        ds.FieldByName("codigo_material").SetAsFloat(codigoMaterial);
        ds.FieldByName("estoque_minimo").SetAsFloat(0);
        ds.FieldByName("estoque_maximo").SetAsFloat(0);
        ds.FieldByName("ativo").SetAsInteger(1);
        // An identification of 0 means none and an empty text means no value, so these columns
        // stay Null instead of storing 0 or a blank.
        if (codigoIdentificacao != 0) ds.FieldByName("CODIGO_IDENTIFICACAO").SetAsFloat(codigoIdentificacao);
        if (!xyz.empty()) ds.FieldByName("XYZ").SetAsString(xyz);
        // A display column, filled by hand because the join supplies it only when the query is
        // read again.
        if (!descricaoIdentificacao.empty()) ds.FieldByName("DESCRICAO_IDENTIFICACAO").SetAsString(descricaoIdentificacao);
    };
}

// Detached first, so the data source no longer points at the query while the members are being
// destroyed.
TEnderecamentos::~TEnderecamentos() { DS_Enderecamento.SetDataSet(nullptr); }

// The four values are kept before the query opens because AfterInsert uses them for later rows.
// The query is closed and reopened so that the new material parameter takes effect.
void TEnderecamentos::Abre(double codigo, double identificacao, const std::string& classificacao,
                           const std::string& descricao) {
    codigoMaterial = codigo;
    codigoIdentificacao = identificacao;
    xyz = classificacao;
    descricaoIdentificacao = descricao;
    Q_Enderecamento.Close();
    Q_Enderecamento.ParamByName("CODIGO_MATERIAL").SetAsFloat(codigo);
    Q_Enderecamento.Open();
}

// Judges the current row, so the caller must have positioned the query. Anything but a PERMISSAO
// of exactly 1 refuses: a closed or empty query, a missing column or a Null.
bool TEnderecamentos::PodeAlterar() {
    if (!Q_Enderecamento.Active() || Q_Enderecamento.IsEmpty()) return false;
    const qk::db::TField* p = Q_Enderecamento.FindField("PERMISSAO");
    return p && !p->IsNull() && p->AsFloat() == 1;
}

// Refuses the delete, with a message, once the material has any entry in conta_corrente_estoque
// for this warehouse. Otherwise the dialog's own delete operation runs, and the result tells
// whether a row really went.
bool TEnderecamentos::ExcluiEnderecamento(qk::framework::TF_DetailGrid2& dialogo) {
    if (!Q_Enderecamento.Active() || Q_Enderecamento.IsEmpty()) return false;
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("select /*PRG# 1733*/ * from Talvo_mat.conta_corrente_estoque");
    q->SQL().Add("where codigo_material = :material and codigo_almoxarifado = :almoxarifado");
    q->ParamByName("material").SetAsFloat(codigoMaterial);
    q->ParamByName("almoxarifado").SetAsFloat(Q_Enderecamento.FieldByName("CODIGO_ALMOXARIFADO").AsFloat());
    q->Open();
    if (!q->IsEmpty()) {
        qk::ui::MessageDlg(kMsgItemMovimentado, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        return false;
    }
    // The row count shows the outcome: with 3 rows before, 2 afterwards means deleted and returns
    // true, while 3 means the row stayed and returns false.
    const int antes = Q_Enderecamento.RecordCount();
    dialogo.ExcluiRegistro(Q_Enderecamento);
    return Q_Enderecamento.RecordCount() < antes;
}

// Builds the controls on the shared data source, wires the searches and exit handlers, and hooks
// the query's BeforePost. The hook lives on `dados`, not on the dialog, so the destructor has to
// take it off again.
TF_SuprimentosDetalheEnderecamento::TF_SuprimentosDetalheEnderecamento(qk::ui::TApplication* app,
                                                                       TEnderecamentos& dados, QWidget* parent)
    : TF_DetailGrid2(app, parent), dados_(dados) {
    SetName("F_SuprimentosDetalheEnderecamento");
    setObjectName("F_SuprimentosDetalheEnderecamento");
    SetCaption("Detalhes Endereçamento");
    qk::db::TDataSource* fonte = &dados_.DS_Enderecamento;
    DBEdit1 = Edit(this, "DBEdit1", fonte, "CODIGO_ALMOXARIFADO");
    b_almoxarifado = BotaoPesquisa(this, "b_almoxarifado");
    DBText1 = Rotulo(this, "DBText1", fonte, "NOME");
    DBEdit2 = Edit(this, "DBEdit2", fonte, "ENDERECAMENTO");
    b_enderecamento = BotaoPesquisa(this, "b_enderecamento");
    DBEdit11 = Edit(this, "DBEdit11", fonte, "CODIGO_UNIDADE_MEDIDA");
    DBEdit11->SetCharCase(qk::ui::TEditCharCase::ecUpperCase);
    b_unidade = BotaoPesquisa(this, "b_unidade");
    DBText2 = Rotulo(this, "DBText2", fonte, "DESCRICAO_UNIDADE_MEDIDA");
    DBEdit4 = Edit(this, "DBEdit4", fonte, "ESTOQUE_MINIMO");
    DBEdit5 = Edit(this, "DBEdit5", fonte, "ESTOQUE_MAXIMO");
    DBCheckBox1 = new qk::ui::TDBCheckBox("Ativo", this);
    DBCheckBox1->setObjectName("DBCheckBox1");
    // The checked and unchecked texts correspond to the 1 and 0 of ATIVO, which the query displays
    // as Sim and Não.
    DBCheckBox1->ValueChecked = "1";
    DBCheckBox1->ValueUnchecked = "0";
    DBCheckBox1->SetDataSource(fonte);
    DBCheckBox1->SetDataField("ATIVO");
    DBEdit3 = Edit(this, "DBEdit3", fonte, "CODIGO_IDENTIFICACAO");
    b_identificacao = BotaoPesquisa(this, "b_identificacao");
    DBText3 = Rotulo(this, "DBText3", fonte, "DESCRICAO_IDENTIFICACAO");
    RadioGroupXYZ = new qk::ui::TcxDBRadioGroup("Classificação", this);
    RadioGroupXYZ->setObjectName("RadioGroupXYZ");
    for (const char* c : {"X", "Y", "Z"}) RadioGroupXYZ->AddItem(c, c);
    RadioGroupXYZ->SetColumns(3);
    RadioGroupXYZ->SetDataSource(fonte);
    RadioGroupXYZ->SetDataField("XYZ");

    auto* g = new QGridLayout();
    int l = 0;
    // Lays out one row: label in column 0, edit in 1, button in 2, description in 3. Without a
    // description the edit spans columns 1 to 3, as for the minimum stock, so a button passed
    // without a text would land on top of the edit.
    auto linha = [&](const char* rotulo, QWidget* edit, QWidget* botao, QWidget* texto) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), this), l, 0);
        g->addWidget(edit, l, 1, 1, texto ? 1 : 3);
        if (botao) g->addWidget(botao, l, 2);
        if (texto) g->addWidget(texto, l, 3);
        ++l;
    };
    linha("Almoxarifado", DBEdit1, b_almoxarifado, DBText1);
    // Placed by hand because the address has a button but no description: its edit spans columns 1
    // to 3 and the button moves out to column 4.
    g->addWidget(new QLabel("Endereçamento", this), l, 0);
    g->addWidget(DBEdit2, l, 1, 1, 3);
    g->addWidget(b_enderecamento, l++, 4);
    linha("Unidade Medida", DBEdit11, b_unidade, DBText2);
    linha("Estoque Mínimo", DBEdit4, nullptr, nullptr);
    linha("Estoque Máximo", DBEdit5, nullptr, nullptr);
    linha("Identificação", DBEdit3, b_identificacao, DBText3);
    g->addWidget(DBCheckBox1, l++, 1);
    g->addWidget(RadioGroupXYZ, l++, 0, 1, 4);
    g->setColumnStretch(3, 1);
    Client->addLayout(g);
    Client->addStretch();
    resize(580, 330);

    // Joins an edit to its search button and its exit handler. The member pointers are captured by
    // value because the connections outlive this constructor's locals.
    auto liga = [this](qk::ui::TDBEdit* edit, QToolButton* botao, void (TF_SuprimentosDetalheEnderecamento::*busca)(),
                       void (TF_SuprimentosDetalheEnderecamento::*saida)()) {
        connect(botao, &QToolButton::clicked, this, [this, busca] { Guarded([this, busca] { (this->*busca)(); }); });
        // The control guards its exit handler; Grava calls it directly, so an abort there stops the save.
        edit->OnExit = [this, saida] { (this->*saida)(); };
        // F3 acts as the search button, but only while that is enabled, so a warehouse locked by
        // FormShow cannot be changed by keyboard either. Setting the key to 0 marks it as used.
        edit->OnKeyDown = [botao](int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_F3 && botao->isEnabled()) {
                key = 0;
                botao->click();
            }
        };
    };
    liga(DBEdit1, b_almoxarifado, &TF_SuprimentosDetalheEnderecamento::b_almoxarifadoClick,
         &TF_SuprimentosDetalheEnderecamento::DBEdit1Exit);
    liga(DBEdit2, b_enderecamento, &TF_SuprimentosDetalheEnderecamento::b_enderecamentoClick,
         &TF_SuprimentosDetalheEnderecamento::DBEdit2Exit);
    liga(DBEdit11, b_unidade, &TF_SuprimentosDetalheEnderecamento::b_unidadeClick,
         &TF_SuprimentosDetalheEnderecamento::DBEdit11Exit);
    liga(DBEdit3, b_identificacao, &TF_SuprimentosDetalheEnderecamento::b_identificacaoClick,
         &TF_SuprimentosDetalheEnderecamento::DBEdit3Exit);

    // Repeats the checks at the post because the warehouse may change after the address was
    // accepted. Take an address chosen in warehouse 1 before the code is changed to 2: it is
    // looked up again in 2, and if it does not exist there the old id is cleared instead of being
    // stored with the wrong warehouse.
    dados_.Q_Enderecamento.BeforePost = [this](qk::db::TDataSet& ds) {
        const Variant almox = ds.FieldByName("CODIGO_ALMOXARIFADO").Value();
        auto q = qk::frame::NovaQuery();
        q->SQL().Add("select /*PRG# 1733*/ Nome \"Nome\", codigo_almoxarifado \"Código\"  from talvo_mat.v_almoxarifado  ");
        q->SQL().Add(" WHERE talvo.permissao_empresa(codigo_empresa) = 1 ");
        q->SQL().Add("   and codigo_almoxarifado   = :codigo ");
        q->ParamByName("codigo").SetValue(almox);
        q->Open();
        // No row means that the code is unknown, is Null, or belongs to a company the user may not
        // work for; the one message covers these cases. The abort then keeps the row from being
        // posted.
        if (q->IsEmpty()) {
            qk::ui::MessageDlg(kMsgAlmoxarifadoSemPermissao, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
            DBEdit1->setFocus();
            qk::Abort();
        }
        const std::string texto = DBEdit2->Text();
        const Endereco e = ProcuraEndereco(texto, almox);
        if (e.achado && !e.ativo) {
            qk::ui::MessageDlg(MsgEnderecoInativo(texto), qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
            DBEdit2->setFocus();
            qk::Abort();
        }
        // The id always comes from this lookup, replacing whatever the exit handler stored
        // earlier.
        GravaCampo(ds.FieldByName("id_endereco_almoxarifado"), e.achado ? e.id : Variant());
    };
    siLang_F_DetailGrid2->AddCaptions(TraducaoEnderecamento());
}

// The handler captures this dialog while the query lives on in the data object; left in place, the
// next post would call into a freed dialog.
TF_SuprimentosDetalheEnderecamento::~TF_SuprimentosDetalheEnderecamento() {
    dados_.Q_Enderecamento.BeforePost = nullptr;
}

void TF_SuprimentosDetalheEnderecamento::FormShow() {
    // The warehouse of an existing storage row cannot change.
    const bool insercao = dados_.Q_Enderecamento.State() == qk::db::TDataSetState::dsInsert;
    DBEdit1->setEnabled(insercao);
    b_almoxarifado->setEnabled(insercao);
    // A disabled edit cannot take the focus, so a modification starts at the address. This is set
    // before the base's FormShow runs.
    FirstTabField = insercao ? static_cast<QWidget*>(DBEdit1) : static_cast<QWidget*>(DBEdit2);
    TF_DetailGrid2::FormShow();
}

// Once the base has saved, the rows are read again so that the joined and computed columns come
// from the database.
void TF_SuprimentosDetalheEnderecamento::B_GravaClick() {
    TF_DetailGrid2::B_GravaClick();
    // Taken before the reopen, which loses the position. With row 3 of 5 current, the cursor
    // returns to 3; row 1 needs no move, and a number beyond the new count is ignored.
    const int linha = dados_.Q_Enderecamento.RecNo();
    // Passes the object's own kept values back, so the defaults for the next inserted row stay the
    // same.
    dados_.Abre(dados_.codigoMaterial, dados_.codigoIdentificacao, dados_.xyz, dados_.descricaoIdentificacao);
    if (linha > 1 && linha <= dados_.Q_Enderecamento.RecordCount()) dados_.Q_Enderecamento.SetRecNo(linha);
}

// Fills the name and company that belong to the warehouse code. It runs when the field is left and
// also directly after a search.
void TF_SuprimentosDetalheEnderecamento::DBEdit1Exit() {
    if (!dados_.Q_Enderecamento.Editing()) return;   // the dialog closing after its save
    // Typed text must reach the field before the lookup reads it. After a search the field has
    // already been set.
    if (DBEdit1->Modified()) DBEdit1->UpdateRecord();
    qk::db::TDataSet& q = dados_.Q_Enderecamento;
    const Variant codigo = q.FieldByName("CODIGO_ALMOXARIFADO").Value();
    // Only the name lookup carries the permission condition; the company is looked up without it.
    // The refusal of a warehouse itself comes from BeforePost.
    GravaCampo(q.FieldByName("nome"), qk::frame::RetornaCampo("Talvo_Mat.v_Almoxarifado", "nome", "codigo_almoxarifado",
                                                         "talvo.permissao_empresa(codigo_empresa) = 1", codigo));
    GravaCampo(q.FieldByName("codigo_empresa"),
          qk::frame::RetornaCampo("Talvo_Mat.v_Almoxarifado", "codigo_empresa", "codigo_almoxarifado", "", codigo));
}

// Turns the typed description into the address id. An inactive address gets a message and an abort
// with the focus put back, a known one stores its id, and an unknown one gets a message and is
// wiped.
void TF_SuprimentosDetalheEnderecamento::DBEdit2Exit() {
    if (!dados_.Q_Enderecamento.Editing()) return;   // the dialog closing after its save
    if (DBEdit2->Modified()) DBEdit2->UpdateRecord();
    // The trimmed copy only decides whether anything was typed; the lookup gets the text as it
    // stands. Leaving the field empty changes nothing here, as BeforePost settles the id.
    const std::string texto = qk::Trim(DBEdit2->Text());
    if (texto.empty()) return;
    qk::db::TDataSet& q = dados_.Q_Enderecamento;
    const Endereco e = ProcuraEndereco(DBEdit2->Text(), q.FieldByName("CODIGO_ALMOXARIFADO").Value());
    if (e.achado && !e.ativo) {
        qk::ui::MessageDlg(MsgEnderecoInativo(DBEdit2->Text()), qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        DBEdit2->setFocus();
        qk::Abort();
    }
    if (e.achado) {
        GravaCampo(q.FieldByName("id_endereco_almoxarifado"), e.id);
        return;
    }
    qk::ui::MessageDlg(kMsgEnderecoNaoCadastrado, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
    // Id and text are cleared together, so the row does not keep a description that has no address
    // behind it. There is no abort, so the user can move on.
    q.FieldByName("ID_ENDERECO_ALMOXARIFADO").Clear();
    q.FieldByName("ENDERECAMENTO").Clear();
}

void TF_SuprimentosDetalheEnderecamento::DBEdit11Exit() {
    if (!dados_.Q_Enderecamento.Editing()) return;   // the dialog closing after its save
    if (DBEdit11->Modified()) DBEdit11->UpdateRecord();
    qk::db::TDataSet& q = dados_.Q_Enderecamento;
    // The unit code is a text, and Texto turns a Null code into an empty one before the lookup.
    GravaCampo(q.FieldByName("descricao_unidade_medida"),
          qk::frame::RetornaCampo("Talvo_Mat.Unidade_Medida", "descricao", "codigo_unidade_medida", "",
                                  Variant(Texto(q.FieldByName("CODIGO_UNIDADE_MEDIDA")))));
}

// Refreshes the identification's description after its code changed; a lookup that yields Null
// blanks it.
void TF_SuprimentosDetalheEnderecamento::DBEdit3Exit() {
    if (!dados_.Q_Enderecamento.Editing()) return;   // the dialog closing after its save
    if (DBEdit3->Modified()) DBEdit3->UpdateRecord();
    qk::db::TDataSet& q = dados_.Q_Enderecamento;
    GravaCampo(q.FieldByName("Descricao_Identificacao"),
          qk::frame::RetornaCampo("Talvo_Mat.Identificacao", "descricao", "codigo_identificacao", "",
                                  q.FieldByName("CODIGO_IDENTIFICACAO").Value()));
}

namespace {
// A search of F_PesquisaGlobal over `sql`: the value of column `coluna`, or Null.
Variant Pesquisa(const std::string& sql, int coluna, bool palavra) {
    // The search form is shared, so its statement, result column and mode are all set anew on each
    // call and nothing of the previous search remains.
    auto* p = qk::framework::F_PesquisaGlobal;
    // Without a search form the result is Null, which the callers treat like a search where
    // nothing was chosen.
    if (!p) return Variant();
    p->Query.Close();
    p->Query.SQL().Clear();
    p->Query.SQL().SetText(sql);
    // Columns count from 1: in a select of name and code, 2 returns the code.
    p->ResultField = coluna;
    // Has to agree with the statement: the warehouse search passes true and contains :wordsearch,
    // the identification search passes false and has no such parameter.
    p->WordSearch = palavra;
    return p->Open();
}
} // namespace

void TF_SuprimentosDetalheEnderecamento::b_almoxarifadoClick() {
    DBEdit1->setFocus();
    const Variant v = Pesquisa("select Nome \"Nome\", codigo_almoxarifado \"Código\" from talvo_mat.v_almoxarifado \n"
                               " where Nome like :wordsearch and talvo.permissao_empresa(codigo_empresa) = 1 order by Nome",
                               2, true);
    if (v.IsNull() || v.AsString().empty()) return;
    dados_.Q_Enderecamento.FieldByName("CODIGO_ALMOXARIFADO").SetAsFloat(v.AsFloat());
    // Setting the field from code does not fire the edit's exit, so the handler is called here to
    // fill name and company at once.
    DBEdit1Exit();
}

// Offers only active addresses of the row's current warehouse, so the warehouse should be chosen
// first.
void TF_SuprimentosDetalheEnderecamento::b_enderecamentoClick() {
    DBEdit2->setFocus();
    if (!qk::framework::F_PesquisaGlobal2) return;
    const Variant almox = dados_.Q_Enderecamento.FieldByName("CODIGO_ALMOXARIFADO").Value();
    // The code becomes part of the statement's text. The integer cast gives "12" where a double
    // would print as "12.000000", and a Null becomes "0" so that the statement stays valid.
    const std::string codigo = almox.IsNull() ? std::string("0") : std::to_string(int64_t(almox.AsFloat()));
    const Variant v = qk::framework::F_PesquisaGlobal2->Open(
        "select descricao \"Descrição\" from talvo_mat.endereco_almoxarifado where codigo_almoxarifado = " + codigo +
            " and ativo = 1",
        1, 1, 1, qk::framework::pgWordSearch);
    if (v.IsNull() || v.AsString().empty()) return;
    dados_.Q_Enderecamento.FieldByName("enderecamento").SetAsString(v.AsString());
    // The search returns only the description; this call finds its id. The handler reads the
    // control's text, so it depends on the bound edit already showing the value just set.
    DBEdit2Exit();
}

void TF_SuprimentosDetalheEnderecamento::b_unidadeClick() {
    DBEdit11->setFocus();
    const std::string u = PesquisaUnidade();
    // An empty code means that no unit was chosen, and the row keeps the one it has.
    if (u.empty()) return;
    dados_.Q_Enderecamento.FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString(u);
    DBEdit11Exit();
}

void TF_SuprimentosDetalheEnderecamento::b_identificacaoClick() {
    DBEdit3->setFocus();
    const Variant v = Pesquisa("select descricao \"Descrição\", codigo_identificacao \"Código\" from talvo_mat.identificacao ",
                               2, false);
    // Nothing chosen leaves code and description as they were; otherwise the exit handler below
    // brings the description in line with the new code.
    if (v.IsNull() || v.AsString().empty()) return;
    dados_.Q_Enderecamento.FieldByName("CODIGO_IDENTIFICACAO").SetAsFloat(v.AsFloat());
    DBEdit3Exit();
}

} // namespace qk::catalogue
