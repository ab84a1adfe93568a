/*
 * Keeps the supplier rows of one material and edits one of them at a time. TFornecimentos joins a
 * query over a view with the statements that write the base table, the defaults of a new row and
 * the duplicate check. Abre must run before a row is inserted, as the new row takes its material
 * code from there. The dialog works on the same query through dados_, so typing, the supplier
 * search and the name lookup all change the query's current row. A delete goes by its own
 * statement and transaction, then reads the query again.
 */
#include "catalogue/u_suprimentos_detalhe_fornecimento.h"

#include <QGridLayout>
#include <QLabel>

#include "catalogue/traducoes_detalhe.h"
#include "catalogue/controles_dialogo.h"
#include "frame/u_talvo.h"
#include "framework/direitos.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/fields.h"
#include "platform/db/transaction.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogs.h"

namespace qk::catalogue {

namespace {

// The cast drops the fraction and gives bare digits: 1001.0 becomes "1001", where std::to_string
// on the double itself would give "1001.000000".
std::string Inteiro(double v) { return std::to_string(static_cast<int64_t>(v)); }


} // namespace

TFornecimentos::TFornecimentos() {
    Q_Fornecimento.Name = "Q_Fornecimento";
    Q_Fornecimento.DatabaseName = "Data_Base";
    Q_Fornecimento.SQL().Add("SELECT /*PRG# 1733*/ * FROM TALVO_MAT.V_MATERIAL_FORNECEDOR");
    Q_Fornecimento.SQL().Add(" WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL");
    Q_Fornecimento.SQL().Add(" ORDER BY SEQUENCIAL_MATERIAL_FORNECEDOR");
    Q_Fornecimento.SetCachedUpdates(true);
    // The order here must match the values listed below, since SQL pairs them by position.
    // RAZAO_SOCIAL_FORNECEDOR, which the dialog fills for display, is not a column of the list and
    // is not saved.
    const char* colunas = "SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO, "
                          "CODIGO_UNIDADE_MEDIDA, CODIGO_MATERIAL_FORNECEDOR, CATEGORIA, SUBCATEGORIA, GRUPO, SUBGRUPO";
    Upd_Fornecimento.InsertSQL.Add(std::string("insert /*PRG# 1733*/ into TALVO_MAT.MATERIAL_FORNECEDOR (") + colunas + ")");
    Upd_Fornecimento.InsertSQL.Add("values (:SEQUENCIAL_MATERIAL_FORNECEDOR, :CODIGO_FORNECEDOR, :CODIGO_MATERIAL, :DESCRICAO,");
    Upd_Fornecimento.InsertSQL.Add("  :CODIGO_UNIDADE_MEDIDA, :CODIGO_MATERIAL_FORNECEDOR, :CATEGORIA, :SUBCATEGORIA, :GRUPO, :SUBGRUPO)");
    Upd_Fornecimento.ModifySQL.Add("update /*PRG# 1733*/ TALVO_MAT.MATERIAL_FORNECEDOR");
    Upd_Fornecimento.ModifySQL.Add("   set CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR, CODIGO_MATERIAL = :CODIGO_MATERIAL,");
    Upd_Fornecimento.ModifySQL.Add("       DESCRICAO = :DESCRICAO, CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,");
    Upd_Fornecimento.ModifySQL.Add("       CODIGO_MATERIAL_FORNECEDOR = :CODIGO_MATERIAL_FORNECEDOR, CATEGORIA = :CATEGORIA,");
    Upd_Fornecimento.ModifySQL.Add("       SUBCATEGORIA = :SUBCATEGORIA, GRUPO = :GRUPO, SUBGRUPO = :SUBGRUPO");
    // The row is found by its OLD_ key, and the key is absent from the set list, so an update
    // cannot renumber a row.
    Upd_Fornecimento.ModifySQL.Add(" where SEQUENCIAL_MATERIAL_FORNECEDOR = :OLD_SEQUENCIAL_MATERIAL_FORNECEDOR");
    Upd_Fornecimento.DeleteSQL.Add("delete /*PRG# 1733*/ from TALVO_MAT.MATERIAL_FORNECEDOR");
    Upd_Fornecimento.DeleteSQL.Add(" where SEQUENCIAL_MATERIAL_FORNECEDOR = :OLD_SEQUENCIAL_MATERIAL_FORNECEDOR");
    Q_Fornecimento.SetUpdateObject(&Upd_Fornecimento);
    DS_Fornecimento.SetDataSet(&Q_Fornecimento);
    TB_Unidade_Medida.DatabaseName = "Data_Base";
    TB_Unidade_Medida.TableName = "TALVO_MAT.UNIDADE_MEDIDA";
    DS_Unidade_Medida.SetDataSet(&TB_Unidade_Medida);

    // The key is drawn from the sequence as soon as the row is inserted, so a row that is then
    // cancelled leaves a gap in the numbers. codigoMaterial is read when the event fires and is
    // therefore that of the latest Abre.
    Q_Fornecimento.AfterInsert = [this](qk::db::TDataSet& ds) {
        auto q = qk::frame::NovaQuery();
        q->SQL().Add("SELECT /*PRG# 1733*/ TALVO_MAT.SQ_MATERIAL_FORNECEDOR.NEXTVAL RESULT FROM DUAL ");
        q->Open();
        ds.FieldByName("sequencial_material_fornecedor").SetAsFloat(q->Fields(0).AsFloat());
        ds.FieldByName("codigo_material").SetAsFloat(codigoMaterial);
        // Only a starting value: material 1001 proposes "1001". A second row for the same supplier
        // needs another code here, or the check before the post refuses it.
        ds.FieldByName("CODIGO_MATERIAL_FORNECEDOR").SetAsString(Inteiro(codigoMaterial));
    };
    // Refuses a row whose material, supplier and manufacturer's code are already stored together
    // under another key. The same supplier may appear more than once: codes "A1" and "B2" both
    // pass, a second "A1" does not.
    Q_Fornecimento.BeforePost = [](qk::db::TDataSet& ds) {
        auto q = qk::frame::NovaQuery();
        q->SQL().Add(" select 1   ");
        q->SQL().Add("   from talvo_mat.material_fornecedor ");
        q->SQL().Add("  where codigo_material = :codigo_material ");
        q->SQL().Add("    and codigo_fornecedor = :codigo_fornecedor ");
        q->SQL().Add("    and codigo_material_fornecedor = :codigo_material_fornecedor ");
        // Leaves out the row itself; without this, saving a change to a stored row would find that
        // same row as its duplicate.
        q->SQL().Add("    and sequencial_material_fornecedor <> :sequencial_material_fornecedor");
        q->ParamByName("codigo_material").SetAsFloat(ds.FieldByName("codigo_material").AsFloat());
        q->ParamByName("codigo_fornecedor").SetAsFloat(ds.FieldByName("codigo_fornecedor").AsFloat());
        q->ParamByName("codigo_material_fornecedor").SetAsString(ds.FieldByName("codigo_material_fornecedor").AsString());
        q->ParamByName("sequencial_material_fornecedor")
            .SetAsFloat(ds.FieldByName("sequencial_material_fornecedor").AsFloat());
        q->Open();
        if (q->IsEmpty()) return;
        qk::ui::MessageDlg(kMsgFornecedorDuplicado, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        // Raised before the post, so the row is not posted and the user can correct it.
        qk::Abort();
    };
}

// Unlinks the sources while both datasets still exist; the members are destroyed right after this
// body.
TFornecimentos::~TFornecimentos() {
    DS_Fornecimento.SetDataSet(nullptr);
    DS_Unidade_Medida.SetDataSet(nullptr);
}

// Calling it again with the same code is how the rows are refreshed after a delete. The query is
// closed before its parameter changes, so that Open runs the statement with the new value.
void TFornecimentos::Abre(double codigo) {
    codigoMaterial = codigo;
    // The units do not depend on the material, so the table is opened once and stays open through
    // later calls.
    if (!TB_Unidade_Medida.Active()) TB_Unidade_Medida.Open();
    Q_Fornecimento.Close();
    Q_Fornecimento.ParamByName("CODIGO_MATERIAL").SetAsFloat(codigo);
    Q_Fornecimento.Open();
}

// Passes three gates before touching the table: a current row, the delete right and the user's
// yes. A missing row or a "no" gives false, while a missing right ends in Abort.
bool TFornecimentos::ExcluiFornecimento() {
    if (!Q_Fornecimento.Active() || Q_Fornecimento.IsEmpty()) return false;
    if (qk::framework::LeDireitos(Q_Fornecimento.Session).NO_Delete) {
        qk::ui::MessageDlg(qk::framework::kMsgSemDireito, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        qk::Abort();
    }
    if (qk::ui::MessageDlg(kMsgExcluirFornecimento, qk::ui::TMsgDlgType::mtConfirmation, qk::ui::mbYesNo) !=
        qk::ui::mrYes)
        return false;
    // The selected row only, by its key; the others of the same supplier stay.
    auto q = qk::frame::NovaQuery();
    q->SQL().Add("delete /*PRG# 1733*/ from TALVO_MAT.Material_Fornecedor");
    q->SQL().Add(" where sequencial_material_fornecedor = :sequencial_material_fornecedor");
    q->ParamByName("sequencial_material_fornecedor")
        .SetAsFloat(Q_Fornecimento.FieldByName("SEQUENCIAL_MATERIAL_FORNECEDOR").AsFloat());
    // Begun on the database of the query that deletes, so the statement falls inside it. If
    // ExecSQL throws, Commit is not reached.
    qk::db::Transaction t(q->Database(), "QK_EXCLUI_FORNECIMENTO");
    q->ExecSQL();
    t.Commit();
    // Taken before Abre, which loses the position. Deleting row 3 of 5 leaves 4 rows and selects
    // the new third, the one that followed; deleting row 5 of 5 gives 5 > 4, and the cursor stays
    // where the opening put it.
    const int linha = Q_Fornecimento.RecNo();
    Abre(codigoMaterial);
    if (linha > 1 && linha <= Q_Fornecimento.RecordCount()) Q_Fornecimento.SetRecNo(linha);
    return true;
}

// Every data control is bound to the source inside dados, which is held by reference and so must
// outlive the dialog.
TF_SuprimentosDetalheFornecimento::TF_SuprimentosDetalheFornecimento(qk::ui::TApplication* app,
                                                                     TFornecimentos& dados, QWidget* parent)
    : TF_DetailGrid2(app, parent), dados_(dados) {
    SetName("F_SuprimentosDetalheFornecimento");
    setObjectName("F_SuprimentosDetalheFornecimento");
    SetCaption("Detalhes Fornecimento");
    qk::db::TDataSource* fonte = &dados_.DS_Fornecimento;
    DBEdit1 = Edit(this, "DBEdit1", fonte, "CODIGO_FORNECEDOR");
    b_fornecedor = new QToolButton(this);
    b_fornecedor->setObjectName("b_fornecedor");
    b_fornecedor->setText("...");
    // A click must not take the focus from DBEdit1, whose exit would then run its lookup before
    // the search opens.
    b_fornecedor->setFocusPolicy(Qt::NoFocus);
    DBText1 = new qk::ui::TDBText(this);
    DBText1->setObjectName("DBText1");
    DBText1->SetDataSource(fonte);
    DBText1->SetDataField("RAZAO_SOCIAL_FORNECEDOR");
    DBEdit2 = Edit(this, "DBEdit2", fonte, "DESCRICAO");
    DBEdit2->SetMaxLength(200);
    DBLookupComboBox1 = new qk::ui::TDBLookupComboBox(this);
    DBLookupComboBox1->setObjectName("DBLookupComboBox1");
    DBLookupComboBox1->KeyField = "CODIGO_UNIDADE_MEDIDA";
    DBLookupComboBox1->ListField = "DESCRICAO";
    DBLookupComboBox1->SetListSource(&dados_.DS_Unidade_Medida);
    DBLookupComboBox1->SetDataSource(fonte);
    DBLookupComboBox1->SetDataField("CODIGO_UNIDADE_MEDIDA");
    DBEdit3 = Edit(this, "DBEdit3", fonte, "CODIGO_MATERIAL_FORNECEDOR");
    DBEdit4 = Edit(this, "DBEdit4", fonte, "CATEGORIA");
    DBEdit5 = Edit(this, "DBEdit5", fonte, "SUBCATEGORIA");
    DBEdit6 = Edit(this, "DBEdit6", fonte, "GRUPO");
    DBEdit7 = Edit(this, "DBEdit7", fonte, "SUBGRUPO");
    auto* g = new QGridLayout();
    int l = 0;
    // Puts a caption and its control on the next grid row, the control across three columns. The
    // supplier's row is laid by hand because edit, button and name share those columns.
    auto linha = [&](const char* rotulo, QWidget* w) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), this), l, 0);
        g->addWidget(w, l++, 1, 1, 3);
    };
    g->addWidget(new QLabel("Fornecedor", this), l, 0);
    g->addWidget(DBEdit1, l, 1);
    g->addWidget(b_fornecedor, l, 2);
    g->addWidget(DBText1, l++, 3);
    linha("Descrição Material ", DBEdit2);
    linha("Unidade Medida", DBLookupComboBox1);
    linha("Código do Fabricante", DBEdit3);
    linha("Categoria", DBEdit4);
    linha("SubCategoría", DBEdit5);
    linha("Grupo", DBEdit6);
    linha("SubGrupo", DBEdit7);
    g->setColumnStretch(3, 1);
    Client->addLayout(g);
    Client->addStretch();
    FirstTabField = DBEdit1;
    resize(560, 330);
    connect(b_fornecedor, &QToolButton::clicked, this, [this] { Guarded([this] { b_fornecedorClick(); }); });
    DBEdit1->OnExit = [this] { DBEdit1Exit(); };   // the control guards it
    // F3 acts as a click on the search button; zeroing key marks the keystroke as used.
    DBEdit1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) {
            key = 0;
            b_fornecedor->click();
        }
    };
    siLang_F_DetailGrid2->AddCaptions(TraducaoFornecimento());
}

TF_SuprimentosDetalheFornecimento::~TF_SuprimentosDetalheFornecimento() = default;

// A cancelled or empty choice leaves the row as it was.
void TF_SuprimentosDetalheFornecimento::b_fornecedorClick() {
    DBEdit1->setFocus();
    if (!qk::framework::F_PesquisaGlobal2) return;
    const Variant v = qk::framework::F_PesquisaGlobal2->Open(
        "SELECT razao_social \"Razão Social\", codigo_fornecedor \"Código\", cgc \"CGC\", nome_fantasia \"Fantasia\" "
        "FROM TALVO_MAT.Fornecedor",
        2, 1, 1, qk::framework::pgWordSearch);
    if (v.IsNull() || v.AsString().empty()) return;
    dados_.Q_Fornecimento.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(v.AsFloat());
    // The field was written by code and not by typing, so the name is looked up at once instead of
    // waiting for the user to leave the edit.
    DBEdit1Exit();
}

// Brings the supplier's name into the row for DBText1. A code with no supplier clears the name, so
// that the previous supplier's does not remain beside it.
void TF_SuprimentosDetalheFornecimento::DBEdit1Exit() {
    qk::db::TDataSet& q = dados_.Q_Fornecimento;
    // A dialog that closes after its save leaves the edit with the row no longer edited: nothing to look up.
    if (!q.Editing()) return;
    // Typed text may still be in the control only; it has to reach the field before the lookup
    // below reads the field.
    if (DBEdit1->Modified()) DBEdit1->UpdateRecord();
    const Variant r = qk::frame::RetornaCampo("Talvo_Mat.Fornecedor", "Razao_Social", "codigo_fornecedor", "",
                                              q.FieldByName("CODIGO_FORNECEDOR").Value());
    if (r.IsNull()) q.FieldByName("razao_social_fornecedor").Clear();
    else q.FieldByName("razao_social_fornecedor").SetAsString(r.AsString());
}

} // namespace qk::catalogue
