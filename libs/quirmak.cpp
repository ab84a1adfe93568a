// Exports of the purchase-request library Quirmak (ordinals of the original
// export table: DBSync 5, LibExit 6, ex_solicitacao_compra_direta 4). DBSync and
// LibExit come from exportacao.cpp.
#include "libs/exportacao.h"
#include "platform/ui/application.h"
#include "purchase_request/solicitacao_compra_direta.h"

namespace {
qk::libs::CargaBiblioteca carga("Quirmak");
}

// The screen while it is open.
qk::purchase_request::TF_Solicitacao_Compra_Direta* F_Solicitacao_Compra_Direta = nullptr;

// Direct purchase requests. Only the second argument is used: Modal.
QK_EXPORT void ex_solicitacao_compra_direta(void* /*owner*/, bool modal) {
    qk::libs::GaranteInicializacao();
    auto* app = qk::libs::Application();
    F_Solicitacao_Compra_Direta = app->CreateForm<qk::purchase_request::TF_Solicitacao_Compra_Direta>(app);
    F_Solicitacao_Compra_Direta->setWindowState(Qt::WindowMaximized);
    QObject::connect(F_Solicitacao_Compra_Direta, &QObject::destroyed, [] { F_Solicitacao_Compra_Direta = nullptr; });
    qk::libs::MostraFormulario(F_Solicitacao_Compra_Direta, modal);
}
