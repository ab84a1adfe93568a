/*
 * Sets up a list form and a detail form that work on one cached query owned by the list. Both
 * forms have their own data source pointing at that query, so the detail edits the row that is
 * current in the grid. The list's buttons hand the query to the detail form, which inserts, edits
 * or deletes and writes the change through the list's update statements.
 */
#include "framework/demo_unidade_medida.h"

#include <QFormLayout>
#include <QLabel>

#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/dialogs.h"

namespace qk::framework {

TF_DemoUnidadeMedidaDetalhe::TF_DemoUnidadeMedidaDetalhe(qk::ui::TApplication* app, QWidget* parent)
    : TF_DetailGrid2(app, parent) {
    SetName("F_DemoUnidadeMedidaDetalhe");
    SetCaption("Unidade de Medida");
    auto* campos = new QFormLayout();
    DBE_Codigo = new qk::ui::TDBEdit(this);
    DBE_Codigo->setObjectName("DBE_Codigo");
    // This source has no dataset yet; the list connects it after constructing the form.
    DBE_Codigo->SetDataSource(&DS_Unidade);
    DBE_Codigo->SetDataField("CODIGO_UNIDADE_MEDIDA");
    DBE_Codigo->SetCharCase(qk::ui::TEditCharCase::ecUpperCase);
    DBE_Descricao = new qk::ui::TDBEdit(this);
    DBE_Descricao->setObjectName("DBE_Descricao");
    DBE_Descricao->SetDataSource(&DS_Unidade);
    DBE_Descricao->SetDataField("DESCRICAO");
    DBE_Descricao->SetCharCase(qk::ui::TEditCharCase::ecUpperCase);
    campos->addRow("Código", DBE_Codigo);
    campos->addRow("Descrição", DBE_Descricao);
    Client->addLayout(campos);
    Client->addStretch();
    FirstTabField = DBE_Codigo;
    resize(420, 160);
}

TF_DemoUnidadeMedida::TF_DemoUnidadeMedida(qk::ui::TApplication* app, QWidget* parent)
    : TF_EntryGrid2(app, parent) {
    SetName("F_DemoUnidadeMedida");
    SetCaption("Unidades de Medida");
    Q_Unidade.Name = "Q_Unidade";
    Q_Unidade.DatabaseName = "Data_Base";
    for (const char* linha : kSqlDemoUnidadeMedida) Q_Unidade.SQL().Add(linha);
    // Edits stay in the query's cache until the detail form applies them. Without cached updates
    // its close handler would return before asking about unsaved changes.
    Q_Unidade.SetCachedUpdates(true);
    Upd_Unidade.Name = "Upd_Unidade";
    Upd_Unidade.ModifySQL.Add("UPDATE TALVO_MAT.UNIDADE_MEDIDA");
    Upd_Unidade.ModifySQL.Add("   SET CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA, DESCRICAO = :DESCRICAO");
    // The OLD_ parameter carries the value as it was read, so changing code KG to KGM still finds
    // the row stored as KG.
    Upd_Unidade.ModifySQL.Add(" WHERE CODIGO_UNIDADE_MEDIDA = :OLD_CODIGO_UNIDADE_MEDIDA");
    Upd_Unidade.InsertSQL.Add("INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO)");
    Upd_Unidade.InsertSQL.Add("VALUES (:CODIGO_UNIDADE_MEDIDA, :DESCRICAO)");
    Upd_Unidade.DeleteSQL.Add("DELETE FROM TALVO_MAT.UNIDADE_MEDIDA");
    Upd_Unidade.DeleteSQL.Add(" WHERE CODIGO_UNIDADE_MEDIDA = :OLD_CODIGO_UNIDADE_MEDIDA");
    Q_Unidade.SetUpdateObject(&Upd_Unidade);
    DS_Unidade.SetDataSet(&Q_Unidade);

    DBGrid1 = new qk::ui::TDBGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->SetDataSource(&DS_Unidade);
    DBGrid1->AddColumn("CODIGO_UNIDADE_MEDIDA", "Código", 80);
    DBGrid1->AddColumn("DESCRICAO", "Descrição", 260);
    DBGrid1->OnTitleClick = [this](qk::ui::TColumn& c) { OnCliqueTitulo(DBGrid1, c); };
    DBGrid1->OnDblClick = [this] { B_AlteraClick(); };
    Client->addWidget(DBGrid1);
    MainTable = &Q_Unidade;
    Grid = DBGrid1;
    B_Print->setEnabled(true);

    F_Detalhe = new TF_DemoUnidadeMedidaDetalhe(app, this);
    F_Detalhe->DS_Unidade.SetDataSet(&Q_Unidade);
    F_Detalhe->DoCreate();
    resize(520, 420);
}

// The body runs before the members are destroyed, whereas the detail form, a child widget, is
// deleted later by the QWidget base and would otherwise still point at a destroyed query.
TF_DemoUnidadeMedida::~TF_DemoUnidadeMedida() {
    // The detail form's controls let go of the query before it goes.
    F_Detalhe->DS_Unidade.SetDataSet(nullptr);
    DS_Unidade.SetDataSet(nullptr);
}

void TF_DemoUnidadeMedida::B_NovoClick() { F_Detalhe->NovoRegistro(Q_Unidade); }

void TF_DemoUnidadeMedida::B_AlteraClick() {
    TF_EntryGrid2::B_AlteraClick();
    // Without a row there is no current record for the detail form to edit.
    if (Q_Unidade.IsEmpty()) return;
    F_Detalhe->AlteraRegistro(Q_Unidade);
}

void TF_DemoUnidadeMedida::B_ExcluiClick() {
    // The base handler runs first; the rights check and the confirmation come from ExcluiRegistro.
    TF_EntryGrid2::B_ExcluiClick();
    if (Q_Unidade.IsEmpty()) return;
    F_Detalhe->ExcluiRegistro(Q_Unidade);
}

void AbreDemoUnidadeMedida(qk::ui::TApplication* app) {
    auto* f = app->CreateForm<TF_DemoUnidadeMedida>(app);
    // The destructor frees the form also when ShowModal raises.
    struct Libera {
        qk::ui::TApplication* app;
        qk::ui::TForm* f;
        ~Libera() { app->FreeForm(f); }
    } libera{app, f};
    f->ShowModal();
}

} // namespace qk::framework
