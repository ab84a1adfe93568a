// Exports of the supplies library Quirmak_2 (ordinals of the original export
// table: DBSync 23, LibExit 24, Ex_F_Suprimentos 4). DBSync and LibExit come
// from exportacao.cpp.
#include "libs/exportacao.h"
#include "libs/tela_indisponivel.h"
#include "platform/ui/application.h"

namespace {
qk::frame::CargaBiblioteca carga("Quirmak_2");
}

// The supplies catalogue. Only the second argument is used: Modal.
QK_EXPORT void Ex_F_Suprimentos(void* /*owner*/, bool modal) {
    qk::frame::GaranteInicializacao();
    auto* app = qk::frame::Application();
    auto* form = app->CreateForm<qk::frame::TF_TelaIndisponivel>(app, "F_Suprimentos", "Suprimentos");
    qk::frame::MostraFormulario(form, modal);
}
