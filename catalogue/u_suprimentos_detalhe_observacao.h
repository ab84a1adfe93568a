#pragma once
// The observations of a material: the child query that the material detail
// form's grid shows and the one-row dialog that edits one. The program writes
// only the text; the database gives each new observation its date and user,
// which the grid shows once the dialog closes and the query is read again.
//
//   TObservacoes obs;   obs.Abre(1001);
//   auto* d = app->CreateForm<TF_SuprimentosDetalheObservacao>(app, obs);
//   d->NovoRegistro(obs.Q_Observacao_Material);
#include "framework/detail_grid2.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace qk::ui {
class TDBMemo;
class TDBText;
class TApplication;
}

namespace qk::catalogue {

class TObservacoes {
public:
    TObservacoes();
    ~TObservacoes();
    void Abre(double codigoMaterial);

    double codigoMaterial = 0;
    qk::db::TQuery Q_Observacao_Material;
    qk::db::TUpdateSQL Upd_Observacao_Material;
    qk::db::TDataSource DS_Observacao_Material;
};

class TF_SuprimentosDetalheObservacao : public qk::framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    TF_SuprimentosDetalheObservacao(qk::ui::TApplication* app, TObservacoes& dados, QWidget* parent = nullptr);
    ~TF_SuprimentosDetalheObservacao() override;

    qk::ui::TDBMemo* DBMemo1;   // "Observação"
    qk::ui::TDBText* DBText1;   // "Código"

    void FormClose(qk::ui::TCloseAction& Action) override;

private:
    TObservacoes& dados_;
};

} // namespace qk::catalogue
