#pragma once
// A small list and detail screen over the units of measure
// (TALVO_MAT.UNIDADE_MEDIDA): the list form base and the detail form base at
// work on one table, opened from the host's menu.
#include <memory>

#include "framework/detail_grid2.h"
#include "framework/entry_grid2.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace qk::ui {
class TApplication;
class TDBEdit;
class TDBGrid;
}

namespace qk::framework {

// The list's statement: the markers let the filter and the title clicks rewrite it.
inline constexpr const char* kSqlDemoUnidadeMedida[] = {
    "SELECT /*PRG# 9001*/ U.CODIGO_UNIDADE_MEDIDA, U.DESCRICAO",
    "  FROM TALVO_MAT.UNIDADE_MEDIDA U",
    "/* Clausula WHERE */",
    "/* Clausula ORDER BY */",
    "ORDER BY U.CODIGO_UNIDADE_MEDIDA",
};

class TF_DemoUnidadeMedidaDetalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_DemoUnidadeMedidaDetalhe(qk::ui::TApplication* app, QWidget* parent = nullptr);

    qk::db::TDataSource DS_Unidade;   // bound to the list's query by the list
    qk::ui::TDBEdit* DBE_Codigo;
    qk::ui::TDBEdit* DBE_Descricao;
};

class TF_DemoUnidadeMedida : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_DemoUnidadeMedida(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_DemoUnidadeMedida() override;

    qk::db::TQuery Q_Unidade;
    qk::db::TUpdateSQL Upd_Unidade;
    qk::db::TDataSource DS_Unidade;
    qk::ui::TDBGrid* DBGrid1;
    TF_DemoUnidadeMedidaDetalhe* F_Detalhe;

    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
};

// Opens the screen modally and frees it when it closes.
void AbreDemoUnidadeMedida(qk::ui::TApplication* app);

} // namespace qk::framework
