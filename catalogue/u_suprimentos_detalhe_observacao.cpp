/*
 * Loads the observations of one material and lets the user write one in a dialog that works on the
 * query's current row through dados_. Abre comes first, since it keeps the material code that each
 * new row receives. Closing the dialog calls Abre again, because the date and user are selected by
 * the query but set by none of its write statements.
 */
#include "catalogue/u_suprimentos_detalhe_observacao.h"

#include <QGridLayout>
#include <QLabel>

#include "catalogue/traducoes_detalhe.h"
#include "frame/u_talvo.h"
#include "platform/db/fields.h"
#include "platform/ui/db_controls.h"

namespace qk::catalogue {

TObservacoes::TObservacoes() {
    Q_Observacao_Material.Name = "Q_Observacao_Material";
    Q_Observacao_Material.DatabaseName = "Data_Base";
    Q_Observacao_Material.SQL().Add("SELECT /*PRG# 1733*/ ID_OBSERVACAO_MATERIAL, CODIGO_MATERIAL, DATA, USUARIO, OBSERVACAO");
    Q_Observacao_Material.SQL().Add("  FROM TALVO_MAT.OBSERVACAO_MATERIAL");
    Q_Observacao_Material.SQL().Add(" WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL");
    Q_Observacao_Material.SQL().Add(" ORDER BY ID_OBSERVACAO_MATERIAL");
    Q_Observacao_Material.SetCachedUpdates(true);
    Upd_Observacao_Material.InsertSQL.Add("insert /*PRG# 1733*/ into TALVO_MAT.OBSERVACAO_MATERIAL");
    Upd_Observacao_Material.InsertSQL.Add("  (ID_OBSERVACAO_MATERIAL, CODIGO_MATERIAL, OBSERVACAO)");
    Upd_Observacao_Material.InsertSQL.Add("values (:ID_OBSERVACAO_MATERIAL, :CODIGO_MATERIAL, :OBSERVACAO)");
    Upd_Observacao_Material.ModifySQL.Add("update /*PRG# 1733*/ TALVO_MAT.OBSERVACAO_MATERIAL");
    Upd_Observacao_Material.ModifySQL.Add("   set CODIGO_MATERIAL = :CODIGO_MATERIAL, OBSERVACAO = :OBSERVACAO");
    Upd_Observacao_Material.ModifySQL.Add(" where ID_OBSERVACAO_MATERIAL = :OLD_ID_OBSERVACAO_MATERIAL");
    Upd_Observacao_Material.DeleteSQL.Add("delete /*PRG# 1733*/ from TALVO_MAT.OBSERVACAO_MATERIAL");
    Upd_Observacao_Material.DeleteSQL.Add(" where ID_OBSERVACAO_MATERIAL = :OLD_ID_OBSERVACAO_MATERIAL");
    Q_Observacao_Material.SetUpdateObject(&Upd_Observacao_Material);
    DS_Observacao_Material.SetDataSet(&Q_Observacao_Material);
    // The number is taken from the sequence at insertion, so the dialog already shows it under
    // "Código" while the text is typed; a cancelled row leaves its number unused.
    Q_Observacao_Material.AfterInsert = [this](qk::db::TDataSet& ds) {
        ds.FieldByName("ID_OBSERVACAO_MATERIAL")
            .SetAsFloat(qk::frame::ProximoSequencial("TALVO_MAT.SQ_OBSERVACAO_MATERIAL"));
        ds.FieldByName("CODIGO_MATERIAL").SetAsFloat(codigoMaterial);
    };
}

// The source lets go of the query while the query still exists, before the members are destroyed.
TObservacoes::~TObservacoes() { DS_Observacao_Material.SetDataSet(nullptr); }

// Serves both to change material and to read the same one again, which drops the cursor's
// position; FormClose puts it back.
void TObservacoes::Abre(double codigo) {
    codigoMaterial = codigo;
    Q_Observacao_Material.Close();
    Q_Observacao_Material.ParamByName("CODIGO_MATERIAL").SetAsFloat(codigo);
    Q_Observacao_Material.Open();
}

// Only the memo takes input; the number is shown as plain text, so the focus starts in the memo.
TF_SuprimentosDetalheObservacao::TF_SuprimentosDetalheObservacao(qk::ui::TApplication* app, TObservacoes& dados,
                                                                 QWidget* parent)
    : TF_DetailGrid2(app, parent), dados_(dados) {
    SetName("F_SuprimentosDetalheObservacao");
    setObjectName("F_SuprimentosDetalheObservacao");
    SetCaption("Material Detalhe Observação");
    DBText1 = new qk::ui::TDBText(this);
    DBText1->setObjectName("DBText1");
    DBText1->SetDataSource(&dados_.DS_Observacao_Material);
    DBText1->SetDataField("ID_OBSERVACAO_MATERIAL");
    DBMemo1 = new qk::ui::TDBMemo(this);
    DBMemo1->setObjectName("DBMemo1");
    DBMemo1->SetDataSource(&dados_.DS_Observacao_Material);
    DBMemo1->SetDataField("OBSERVACAO");
    auto* g = new QGridLayout();
    g->addWidget(new QLabel("Código", this), 0, 0);
    g->addWidget(DBText1, 0, 1);
    g->addWidget(new QLabel("Observação", this), 1, 0, Qt::AlignTop);
    g->addWidget(DBMemo1, 1, 1);
    Client->addLayout(g, 1);
    FirstTabField = DBMemo1;
    resize(460, 240);
    siLang_F_DetailGrid2->AddCaptions(TraducaoObservacao());
}

TF_SuprimentosDetalheObservacao::~TF_SuprimentosDetalheObservacao() = default;

void TF_SuprimentosDetalheObservacao::FormClose(qk::ui::TCloseAction& Action) {
    // The base class closes first, so that its work on the row is over before the query is closed
    // and read again.
    TF_DetailGrid2::FormClose(Action);
    // The date and user that the database gave a new observation.
    const int linha = dados_.Q_Observacao_Material.RecNo();
    dados_.Abre(dados_.codigoMaterial);
    // From row 4, with 4 rows read back, the cursor returns to the fourth; with 3 read back, 4 > 3
    // leaves it where the opening put it. Row 1 needs no move.
    if (linha > 1 && linha <= dados_.Q_Observacao_Material.RecordCount()) dados_.Q_Observacao_Material.SetRecNo(linha);
}

} // namespace qk::catalogue
