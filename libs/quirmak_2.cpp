// Exports of the supplies library Quirmak_2 (ordinals of the original export
// table: DBSync 23, LibExit 24, Ex_F_Suprimentos 4). DBSync and LibExit come
// from exportacao.cpp.
#include "catalogue/u_suprimentos.h"
#include "libs/exportacao.h"
#include "platform/ui/application.h"

namespace {
qk::frame::CargaBiblioteca carga("Quirmak_2");
}

// The supplies catalogue. Only the second argument is used: Modal.
QK_EXPORT void Ex_F_Suprimentos(void* /*owner*/, bool modal) {
    qk::frame::GaranteInicializacao();
    auto* app = qk::frame::Application();
    qk::catalogue::F_Suprimentos = app->CreateForm<qk::catalogue::TF_Suprimentos>(app);
    qk::frame::MostraFormulario(qk::catalogue::F_Suprimentos, modal);
}
