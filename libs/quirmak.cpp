// Exports of the purchase-request library Quirmak (ordinals of the original
// export table: DBSync 5, LibExit 6, ex_solicitacao_compra_direta 4). DBSync and
// LibExit come from exportacao.cpp.
#include "libs/exportacao.h"
#include "libs/tela_indisponivel.h"
#include "platform/ui/application.h"

namespace {
qk::frame::CargaBiblioteca carga("Quirmak");
}

// Direct purchase requests. Only the second argument is used: Modal.
QK_EXPORT void ex_solicitacao_compra_direta(void* /*owner*/, bool modal) {
    qk::frame::GaranteInicializacao();
    auto* app = qk::frame::Application();
    auto* form = app->CreateForm<qk::frame::TF_TelaIndisponivel>(app, "F_Solicitacao_Compra_Direta",
                                                                 "Solicitação de Compra Direta");
    qk::frame::MostraFormulario(form, modal);
}
