#include "catalogue/u_suprimentos_detalhe.h"

namespace qk::catalogue {

TF_SuprimentosDetalhe* F_SuprimentosDetalhe = nullptr;

TF_SuprimentosDetalhe::TF_SuprimentosDetalhe(qk::ui::TApplication* app, QWidget* parent)
    : qk::framework::TF_DetailGrid2(app, parent) {
    SetName("F_SuprimentosDetalhe");
    SetCaption("Cadastro de Suprimentos");
    Client->addStretch();
    resize(640, 420);
}

TF_SuprimentosDetalhe::~TF_SuprimentosDetalhe() {
    if (F_SuprimentosDetalhe == this) F_SuprimentosDetalhe = nullptr;
}

} // namespace qk::catalogue
