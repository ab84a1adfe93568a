/*
 * Backs two dialogs that edit the units of a material: its conversions, with one of them marked as
 * default, and its equivalent units. For both there is a data holder with a cached-update query,
 * the SQL that writes its rows and a data source, and a dialog whose controls are bound to that
 * source. Abre comes first: it stores the material code and main unit that new rows, checks and
 * the proportion text rely on, then opens the query. A unit code typed, or picked through the
 * button or F3, ends up in DBEdit11Exit, which looks up its description and puts it in the row.
 */
#include "catalogue/u_suprimentos_detalhe_unidades.h"

#include <QGridLayout>

#include "catalogue/traducoes_detalhe.h"
#include "catalogue/controles_dialogo.h"
#include "frame/u_talvo.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/db/fields.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogs.h"

namespace qk::catalogue {

namespace {

// Turns a null field into an empty string, so callers can compare and join the result without a
// null test.
std::string Texto(const qk::db::TField& f) { return f.IsNull() ? std::string() : f.AsString(); }

// The description of a unit code, empty when there is none.
std::string DescricaoUnidade(const std::string& codigo) {
    // A null answer becomes an empty string, which the DBEdit11Exit handlers then write over the
    // previous description. A code that is not found therefore does not keep the old unit's text.
    const Variant v =
        qk::frame::RetornaCampo("Talvo_Mat.Unidade_Medida", "descricao", "codigo_unidade_medida", "", Variant(codigo));
    return v.IsNull() ? std::string() : v.AsString();
}



// A search button and the unit edit's F3.
template <class Dialogo>
void LigaPesquisaUnidade(Dialogo* d) {
    // Both dialogs fit this template because they use the same names: b_unidade, DBEdit11,
    // b_unidadeClick and DBEdit11Exit. Renaming one of these in a dialog breaks the build here.
    // Passing d as the context object ends the connection when the dialog is destroyed.
    QObject::connect(d->b_unidade, &QToolButton::clicked, d, [d] { qk::ui::GuardFor(d, [d] { d->b_unidadeClick(); }); });
    d->DBEdit11->OnExit = [d] { d->DBEdit11Exit(); };   // the control guards it
    d->DBEdit11->OnKeyDown = [d](int& key, Qt::KeyboardModifiers) {
        // F3 goes through the button instead of calling the search directly, so a row whose button
        // is disabled cannot be changed by the key either.
        if (key == Qt::Key_F3 && d->b_unidade->isEnabled()) {
            key = 0;
            d->b_unidade->click();
        }
    };
}

} // namespace

// Builds the text that explains a factor. With method "E" the main unit is the larger one: unit G,
// factor 1000 and main unit KG give "1 KG = 1000 G". Any other method, including an empty one,
// puts the unit first: unit CX, factor 12 and main unit UN give "1 CX = 12 UN".
std::string ProporcaoUnidade(const std::string& metodo, const std::string& unidade, const std::string& fator,
                             const std::string& principal) {
    if (metodo == "E") return "1 " + principal + " = " + fator + " " + unidade;
    return "1 " + unidade + " = " + fator + " " + principal;
}

// Lets the user choose a unit in the shared global search form and returns its code. The result is
// empty when the form does not exist or the search gives null, and callers take that as "leave the
// row alone".
std::string PesquisaUnidade() {
    auto* p = qk::framework::F_PesquisaGlobal;
    if (!p) return std::string();
    // The search form and its query are shared, so the former SQL has to be cleared; Add would
    // otherwise append this select to it.
    p->Query.Close();
    p->Query.SQL().Clear();
    p->Query.SQL().Add("select descricao \"Descrição\", codigo_unidade_medida \"Código\" from talvo_mat.unidade_medida ");
    // Refers to the second column of the select above, the code. If the columns change order, this
    // number must change too, or callers would store the description as the code.
    p->ResultField = 2;
    p->WordSearch = false;
    const Variant v = p->Open();
    return v.IsNull() ? std::string() : v.AsString();
}

// ---------------------------------------------------------------- conversions

TConversoesUnidade::TConversoesUnidade() {
    // Rows are read from a view but written to the CONVERSAO_UNIDADE table. UNIDADE_MEDIDA and
    // DESCRICAO_DEFAULT are there for display and do not appear in the write statements.
    Q_Conversao_Unidade.Name = "Q_Conversao_Unidade";
    Q_Conversao_Unidade.DatabaseName = "Data_Base";
    Q_Conversao_Unidade.SQL().Add("SELECT /*PRG# 1733*/ C.*, DECODE(C.UNIDADE_DEFAULT, 1, 'Sim', 'Não') DESCRICAO_DEFAULT");
    Q_Conversao_Unidade.SQL().Add("  FROM TALVO_MAT.V_CONVERSAO_UNIDADE C");
    Q_Conversao_Unidade.SQL().Add(" WHERE C.CODIGO_MATERIAL = :CODIGO_MATERIAL");
    // With cached updates a posted row stays in the dataset until the updates are applied; the
    // statements of the update object below then write it.
    Q_Conversao_Unidade.SetCachedUpdates(true);
    Upd_Conversao_Unidade.InsertSQL.Add("insert /*PRG# 1733*/ into TALVO_MAT.CONVERSAO_UNIDADE");
    Upd_Conversao_Unidade.InsertSQL.Add("  (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT)");
    Upd_Conversao_Unidade.InsertSQL.Add("values (:CODIGO_MATERIAL, :UNIDADE_MEDIDA_CONVERSAO,");
    // DECODE treats two nulls as equal, so a null factor or default flag is inserted as 0.
    Upd_Conversao_Unidade.InsertSQL.Add("  DECODE(:FATOR_CONVERSAO,NULL,0,:FATOR_CONVERSAO), DECODE(:UNIDADE_DEFAULT,NULL,0,:UNIDADE_DEFAULT))");
    Upd_Conversao_Unidade.ModifySQL.Add("update /*PRG# 1733*/ TALVO_MAT.CONVERSAO_UNIDADE");
    Upd_Conversao_Unidade.ModifySQL.Add("   set CODIGO_MATERIAL = :CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO = :UNIDADE_MEDIDA_CONVERSAO,");
    Upd_Conversao_Unidade.ModifySQL.Add("       FATOR_CONVERSAO = :FATOR_CONVERSAO, UNIDADE_DEFAULT = :UNIDADE_DEFAULT");
    // The unit code is part of the key and can be edited, so the row is found by its old values.
    // When CX is changed to PC, the update looks for CX and sets PC.
    Upd_Conversao_Unidade.ModifySQL.Add(" where CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL");
    Upd_Conversao_Unidade.ModifySQL.Add("   and UNIDADE_MEDIDA_CONVERSAO = :OLD_UNIDADE_MEDIDA_CONVERSAO");
    Upd_Conversao_Unidade.DeleteSQL.Add("delete /*PRG# 1733*/ from TALVO_MAT.CONVERSAO_UNIDADE");
    Upd_Conversao_Unidade.DeleteSQL.Add(" where CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL");
    Upd_Conversao_Unidade.DeleteSQL.Add("   and UNIDADE_MEDIDA_CONVERSAO = :OLD_UNIDADE_MEDIDA_CONVERSAO");
    Q_Conversao_Unidade.SetUpdateObject(&Upd_Conversao_Unidade);
    DS_Conversao_Unidade.SetDataSet(&Q_Conversao_Unidade);
    Q_Conversao_Unidade.AfterInsert = [this](qk::db::TDataSet& ds) {
        // Uses the code stored by Abre, so Abre must run before a row is inserted. The factor is
        // left null, which makes BeforePost refuse the row until one is entered.
        ds.FieldByName("codigo_material").SetAsFloat(codigoMaterial);
        ds.FieldByName("unidade_default").SetAsInteger(0);
    };
    Q_Conversao_Unidade.BeforePost = [](qk::db::TDataSet& ds) {
        // The select computes this text only when rows are fetched, so it is worked out again here
        // to match a flag changed since then.
        ds.FieldByName("descricao_default").SetAsString(ds.FieldByName("unidade_default").AsFloat() == 1 ? "Sim" : "Não");
        const qk::db::TField& fator = ds.FieldByName("FATOR_CONVERSAO");
        // Written as a negated "greater than zero", so NaN is refused along with 0 and negative
        // values; 0.5 passes. Abort then stops the post after the warning.
        if (fator.IsNull() || !(fator.AsFloat() > 0)) {
            qk::ui::MessageDlg(kMsgFatorConversao, qk::ui::TMsgDlgType::mtWarning, qk::ui::mbOK, "Atenção");
            qk::Abort();
        }
    };
}

// Detaches the source before the members are destroyed, so it is not left pointing at a query that
// is already gone.
TConversoesUnidade::~TConversoesUnidade() { DS_Conversao_Unidade.SetDataSet(nullptr); }

void TConversoesUnidade::Abre(double codigo, const std::string& principal) {
    // Both values are stored before the query opens, so handlers that run during or after the
    // opening see the new material and not the previous one.
    codigoMaterial = codigo;
    unidadePrincipal = principal;
    Q_Conversao_Unidade.Close();
    Q_Conversao_Unidade.ParamByName("CODIGO_MATERIAL").SetAsFloat(codigo);
    Q_Conversao_Unidade.Open();
}

// The dialog opens no query of its own: its controls are bound to the data source inside dados,
// which must therefore outlive it.
TF_SuprimentosDetalheConversaoUnidade::TF_SuprimentosDetalheConversaoUnidade(qk::ui::TApplication* app,
                                                                             TConversoesUnidade& dados,
                                                                             QWidget* parent)
    : TF_DetailGrid2(app, parent), dados_(dados) {
    SetName("F_SuprimentosDetalheConversaoUnidade");
    setObjectName("F_SuprimentosDetalheConversaoUnidade");
    SetCaption("Detalhes Conversão Unidade Medida");
    qk::db::TDataSource* fonte = &dados_.DS_Conversao_Unidade;
    DBEdit11 = Edit(this, "DBEdit11", fonte, "UNIDADE_MEDIDA_CONVERSAO");
    DBEdit11->SetCharCase(qk::ui::TEditCharCase::ecUpperCase);
    b_unidade = BotaoPesquisa(this, "b_unidade");
    DBText1 = new qk::ui::TDBText(this);
    DBText1->setObjectName("DBText1");
    DBText1->SetDataSource(fonte);
    DBText1->SetDataField("UNIDADE_MEDIDA");
    DBEdit1 = Edit(this, "DBEdit1", fonte, "FATOR_CONVERSAO");
    DBCheckBox1 = new qk::ui::TDBCheckBox("Padrão", this);
    DBCheckBox1->setObjectName("DBCheckBox1");
    // These values must stay 1 and 0, since the select's DECODE, BeforePost and VerificaDefault
    // test the field against 1.
    DBCheckBox1->ValueChecked = "1";
    DBCheckBox1->ValueUnchecked = "0";
    DBCheckBox1->SetDataSource(fonte);
    DBCheckBox1->SetDataField("UNIDADE_DEFAULT");
    auto* g = new QGridLayout();
    g->addWidget(new QLabel("Unidade Compra", this), 0, 0);
    g->addWidget(DBEdit11, 0, 1);
    g->addWidget(b_unidade, 0, 2);
    g->addWidget(DBText1, 0, 3);
    g->addWidget(new QLabel("Fator Conversão", this), 1, 0);
    g->addWidget(DBEdit1, 1, 1);
    g->addWidget(DBCheckBox1, 2, 1);
    g->setColumnStretch(3, 1);
    Client->addLayout(g);
    Client->addStretch();
    FirstTabField = DBEdit11;
    resize(440, 170);
    // Must come after the edit and the button are created, because it dereferences both.
    LigaPesquisaUnidade(this);
    siLang_F_DetailGrid2->AddCaptions(TraducaoConversaoUnidade());
}

TF_SuprimentosDetalheConversaoUnidade::~TF_SuprimentosDetalheConversaoUnidade() = default;

void TF_SuprimentosDetalheConversaoUnidade::FormShow() {
    TF_DetailGrid2::FormShow();
    // The main unit's conversion keeps its unit and factor: only "Padrão" changes.
    const bool outra = Texto(dados_.Q_Conversao_Unidade.FieldByName("UNIDADE_MEDIDA_CONVERSAO")) != dados_.unidadePrincipal;
    // With main unit UN, the row for UN has these three controls disabled, while a row for CX has
    // them enabled. A new row has an empty unit, which differs from a filled main unit, so it can
    // be edited.
    for (QWidget* w : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(DBEdit11), static_cast<QWidget*>(b_unidade)})
        w->setEnabled(outra);
}

// Stops a second default unit for the same material. A row not marked as default passes at once;
// otherwise the table is searched for a default row with another unit. If UN is the default,
// marking CX finds UN and aborts, while saving UN again finds nothing because its own unit is
// excluded.
void TF_SuprimentosDetalheConversaoUnidade::VerificaDefault() {
    // Moves typed text into the field first, since the search below excludes the unit held in the
    // field, not the one in the control.
    if (DBEdit11->Modified()) DBEdit11->UpdateRecord();
    if (dados_.Q_Conversao_Unidade.FieldByName("UNIDADE_DEFAULT").AsFloat() != 1) return;
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("SELECT *  FROM TALVO_MAT.Conversao_Unidade ");
    q->SQL().Add(" WHERE (codigo_material = :material");
    q->SQL().Add("   AND  unidade_medida_conversao <> :unidade ");
    q->SQL().Add("   AND  unidade_default = 1)");
    q->ParamByName("material").SetAsFloat(dados_.codigoMaterial);
    q->ParamByName("unidade").SetAsString(Texto(dados_.Q_Conversao_Unidade.FieldByName("UNIDADE_MEDIDA_CONVERSAO")));
    q->Open();
    if (q->IsEmpty()) return;
    qk::ui::MessageDlg(kMsgOutraUnidadeDefault, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
    DBCheckBox1->setFocus();
    qk::Abort();
}

// The check precedes the base class action here and in B_GravaClick. Its Abort leaves the method,
// so the base action does not run when another default exists.
void TF_SuprimentosDetalheConversaoUnidade::B_NovoClick() {
    VerificaDefault();
    TF_DetailGrid2::B_NovoClick();
}

void TF_SuprimentosDetalheConversaoUnidade::B_GravaClick() {
    VerificaDefault();
    TF_DetailGrid2::B_GravaClick();
}

void TF_SuprimentosDetalheConversaoUnidade::b_unidadeClick() {
    DBEdit11->setFocus();
    const std::string u = PesquisaUnidade();
    if (u.empty()) return;
    // Setting the field from code does not make the edit lose focus, so the exit handler is called
    // by hand to refresh the description.
    dados_.Q_Conversao_Unidade.FieldByName("UNIDADE_MEDIDA_CONVERSAO").SetAsString(u);
    DBEdit11Exit();
}

void TF_SuprimentosDetalheConversaoUnidade::DBEdit11Exit() {
    qk::db::TDataSet& q = dados_.Q_Conversao_Unidade;
    // A dialog that closes after its save leaves the edit with the row no longer edited: nothing to look up.
    if (!q.Editing()) return;
    // The typed code must reach the field before the lookup, which reads the field; in the other
    // order the description would belong to the former code.
    if (DBEdit11->Modified()) DBEdit11->UpdateRecord();
    q.FieldByName("unidade_medida").SetAsString(DescricaoUnidade(Texto(q.FieldByName("UNIDADE_MEDIDA_CONVERSAO"))));
}

// ---------------------------------------------------------------- equivalent units

TUnidadesEquivalentes::TUnidadesEquivalentes() {
    Q_Unidade_Equivalente.Name = "Q_Unidade_Equivalente";
    Q_Unidade_Equivalente.DatabaseName = "Data_Base";
    Q_Unidade_Equivalente.SQL().Add("SELECT /*PRG# 1733*/ E.*, U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA");
    Q_Unidade_Equivalente.SQL().Add("  FROM TALVO_MAT.UNIDADE_EQUIVALENTE E, TALVO_MAT.UNIDADE_MEDIDA U");
    // The outer join keeps an equivalent unit in the list even if its code has no row in
    // UNIDADE_MEDIDA; its description is then null.
    Q_Unidade_Equivalente.SQL().Add(" WHERE E.CODIGO_UNIDADE_MEDIDA = U.CODIGO_UNIDADE_MEDIDA(+)");
    Q_Unidade_Equivalente.SQL().Add("   AND E.CODIGO_MATERIAL = :CODIGO_MATERIAL");
    Q_Unidade_Equivalente.SetCachedUpdates(true);
    Upd_Unidade_Equivalente.InsertSQL.Add("insert /*PRG# 1733*/ into TALVO_MAT.UNIDADE_EQUIVALENTE");
    Upd_Unidade_Equivalente.InsertSQL.Add("  (ID_UNIDADE_EQUIVALENTE, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, FATOR_CONVERSAO,");
    Upd_Unidade_Equivalente.InsertSQL.Add("   METODO_CONVERSAO_UNIDADE)");
    Upd_Unidade_Equivalente.InsertSQL.Add("values (:ID_UNIDADE_EQUIVALENTE, :CODIGO_MATERIAL, :CODIGO_UNIDADE_MEDIDA,");
    Upd_Unidade_Equivalente.InsertSQL.Add("  :FATOR_CONVERSAO, :METODO_CONVERSAO_UNIDADE)");
    Upd_Unidade_Equivalente.ModifySQL.Add("update /*PRG# 1733*/ TALVO_MAT.UNIDADE_EQUIVALENTE");
    Upd_Unidade_Equivalente.ModifySQL.Add("   set CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA, FATOR_CONVERSAO = :FATOR_CONVERSAO,");
    Upd_Unidade_Equivalente.ModifySQL.Add("       METODO_CONVERSAO_UNIDADE = :METODO_CONVERSAO_UNIDADE");
    // Rows here have their own id, so the unit code can change without affecting how the row is
    // found. The material is not among the updated columns.
    Upd_Unidade_Equivalente.ModifySQL.Add(" where ID_UNIDADE_EQUIVALENTE = :OLD_ID_UNIDADE_EQUIVALENTE");
    Upd_Unidade_Equivalente.DeleteSQL.Add("delete /*PRG# 1733*/ from TALVO_MAT.UNIDADE_EQUIVALENTE");
    Upd_Unidade_Equivalente.DeleteSQL.Add(" where ID_UNIDADE_EQUIVALENTE = :OLD_ID_UNIDADE_EQUIVALENTE");
    Q_Unidade_Equivalente.SetUpdateObject(&Upd_Unidade_Equivalente);
    DS_Unidade_Equivalente.SetDataSet(&Q_Unidade_Equivalente);
    Q_Unidade_Equivalente.AfterInsert = [this](qk::db::TDataSet& ds) {
        // The id is taken from the sequence on insertion, so the row has its key before it is
        // written.
        ds.FieldByName("id_unidade_equivalente").SetAsFloat(qk::frame::ProximoSequencial("talvo_mat.sq_unidade_equivalente"));
        ds.FieldByName("codigo_material").SetAsFloat(codigoMaterial);
        ds.FieldByName("fator_conversao").SetAsFloat(0);
        // Must be one of the values given to the dialog's radio group, so that a new row shows a
        // selected method.
        ds.FieldByName("metodo_conversao_unidade").SetAsString("E");
    };
}

TUnidadesEquivalentes::~TUnidadesEquivalentes() { DS_Unidade_Equivalente.SetDataSet(nullptr); }

void TUnidadesEquivalentes::Abre(double codigo, const std::string& principal) {
    codigoMaterial = codigo;
    unidadePrincipal = principal;
    Q_Unidade_Equivalente.Close();
    Q_Unidade_Equivalente.ParamByName("CODIGO_MATERIAL").SetAsFloat(codigo);
    Q_Unidade_Equivalente.Open();
}

TF_SuprimentosDetalheUnidadeEquivalente::TF_SuprimentosDetalheUnidadeEquivalente(qk::ui::TApplication* app,
                                                                                 TUnidadesEquivalentes& dados,
                                                                                 QWidget* parent)
    : TF_DetailGrid2(app, parent), dados_(dados) {
    SetName("F_SuprimentosDetalheUnidadeEquivalente");
    setObjectName("F_SuprimentosDetalheUnidadeEquivalente");
    SetCaption("Detalhes Unidade Equivalente");
    qk::db::TDataSource* fonte = &dados_.DS_Unidade_Equivalente;
    DBEdit11 = Edit(this, "DBEdit11", fonte, "CODIGO_UNIDADE_MEDIDA");
    DBEdit11->SetCharCase(qk::ui::TEditCharCase::ecUpperCase);
    b_unidade = BotaoPesquisa(this, "b_unidade");
    DBText1 = new qk::ui::TDBText(this);
    DBText1->setObjectName("DBText1");
    DBText1->SetDataSource(fonte);
    DBText1->SetDataField("DESCRICAO_UNIDADE_MEDIDA");
    DBEdit1 = Edit(this, "DBEdit1", fonte, "FATOR_CONVERSAO");
    AdrockDBRadioGroup4 = new qk::ui::TcxDBRadioGroup("Método", this);
    AdrockDBRadioGroup4->setObjectName("AdrockDBRadioGroup4");
    // The stored letters drive ProporcaoUnidade: "E" describes a unit smaller than the main one,
    // "A" a larger one. Changing a letter here means changing it there and in AfterInsert.
    AdrockDBRadioGroup4->AddItem("Unidade Menor", "E");
    AdrockDBRadioGroup4->AddItem("Unidade Maior", "A");
    AdrockDBRadioGroup4->SetColumns(2);
    AdrockDBRadioGroup4->SetDataSource(fonte);
    AdrockDBRadioGroup4->SetDataField("METODO_CONVERSAO_UNIDADE");
    lbResultado = new QLabel("-", this);
    lbResultado->setObjectName("lbResultado");
    auto* g = new QGridLayout();
    g->addWidget(new QLabel("Unidade", this), 0, 0);
    g->addWidget(DBEdit11, 0, 1);
    g->addWidget(b_unidade, 0, 2);
    g->addWidget(DBText1, 0, 3);
    g->addWidget(new QLabel("Fator Conversão", this), 1, 0);
    g->addWidget(DBEdit1, 1, 1);
    g->addWidget(AdrockDBRadioGroup4, 2, 0, 1, 4);
    g->addWidget(new QLabel("Proporção", this), 3, 0);
    g->addWidget(lbResultado, 3, 1, 1, 3);
    g->setColumnStretch(3, 1);
    Client->addLayout(g);
    Client->addStretch();
    FirstTabField = DBEdit11;
    resize(460, 230);
    LigaPesquisaUnidade(this);
    // The proportion label is not bound to a field, so the controls that feed it must ask for a
    // new calculation. The unit edit does so through DBEdit11Exit.
    DBEdit1->OnExit = [this] { CalculaProporcao(); };
    AdrockDBRadioGroup4->OnClick = [this] { Guarded([this] { CalculaProporcao(); }); };
    AdrockDBRadioGroup4->OnExit = [this] { CalculaProporcao(); };
    siLang_F_DetailGrid2->AddCaptions(TraducaoUnidadeEquivalente());
}

TF_SuprimentosDetalheUnidadeEquivalente::~TF_SuprimentosDetalheUnidadeEquivalente() = default;

void TF_SuprimentosDetalheUnidadeEquivalente::FormShow() {
    TF_DetailGrid2::FormShow();
    // Runs after the base class has shown the form, replacing the initial "-" with the proportion
    // of the current row.
    CalculaProporcao();
}

void TF_SuprimentosDetalheUnidadeEquivalente::b_unidadeClick() {
    DBEdit11->setFocus();
    const std::string u = PesquisaUnidade();
    if (u.empty()) return;
    // As in the conversion dialog, a cancelled search has already returned, and the exit handler
    // is called directly to refresh what depends on the code.
    dados_.Q_Unidade_Equivalente.FieldByName("CODIGO_UNIDADE_MEDIDA").SetAsString(u);
    DBEdit11Exit();
}

void TF_SuprimentosDetalheUnidadeEquivalente::DBEdit11Exit() {
    qk::db::TDataSet& q = dados_.Q_Unidade_Equivalente;
    // A dialog that closes after its save leaves the edit with the row no longer edited: nothing to look up.
    if (!q.Editing()) return;
    if (DBEdit11->Modified()) DBEdit11->UpdateRecord();
    q.FieldByName("descricao_unidade_medida").SetAsString(DescricaoUnidade(Texto(q.FieldByName("CODIGO_UNIDADE_MEDIDA"))));
    // The unit code is part of the proportion text, so the label is rebuilt along with the
    // description.
    CalculaProporcao();
}

void TF_SuprimentosDetalheUnidadeEquivalente::CalculaProporcao() {
    qk::db::TDataSet& q = dados_.Q_Unidade_Equivalente;
    if (!q.Active()) return;
    // A factor still being typed is moved to the field first, because the text below is built from
    // the field.
    if (DBEdit1->Modified()) DBEdit1->UpdateRecord();
    // The method is read from the radio group itself, not from the row. With nothing selected the
    // index is negative and the method stays empty, which ProporcaoUnidade words the same way as
    // "A".
    const int item = AdrockDBRadioGroup4->ItemIndex();
    const std::string metodo = item < 0 ? std::string() : AdrockDBRadioGroup4->ItemValue(item);
    lbResultado->setText(QString::fromStdString(ProporcaoUnidade(metodo, Texto(q.FieldByName("CODIGO_UNIDADE_MEDIDA")),
                                                                 Texto(q.FieldByName("FATOR_CONVERSAO")),
                                                                 dados_.unidadePrincipal)));
}

} // namespace qk::catalogue
