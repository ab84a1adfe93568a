#pragma once
// The material detail form: edits the supplies list's current row of
// Q_Material in place, through the detail form base. This version carries
// the form, its data source and the two webhook flags the record rules set;
// the tabs and edits come with the detail screen itself.
#include <string>

#include "framework/detail_grid2.h"
#include "platform/db/dataset.h"

namespace qk::catalogue {

class TF_SuprimentosDetalhe : public qk::framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_SuprimentosDetalhe(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_SuprimentosDetalhe() override;

    // "I" insert, "U" update, "N" none; "S" / "N": publish to the webhook.
    std::string Tipo_Operacao = "N";
    std::string EnviaWebHooks = "N";
};

// The one detail instance of the catalogue (nullptr while the list is closed).
extern TF_SuprimentosDetalhe* F_SuprimentosDetalhe;

} // namespace qk::catalogue
