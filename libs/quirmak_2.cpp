// Exports of the supplies library Quirmak_2 (ordinals of the original export
// table: DBSync 23, LibExit 24, Ex_F_Suprimentos 4).
#include "libs/exportacao.h"
#include "libs/tela_indisponivel.h"
#include "platform/ui/application.h"

namespace {
qk::frame::CargaBiblioteca carga("Quirmak_2");
}

// Only the second argument is used: the host's database handle.
QK_EXPORT void DBSync(void* /*a*/, qk::db::Connection* handle, void* /*c*/) {
    qk::frame::GaranteInicializacao();
    qk::frame::DBSync(handle);
}

QK_EXPORT void LibExit() {
    qk::frame::GaranteInicializacao();
    qk::frame::LibExit();
}

// The supplies catalogue. Only the second argument is used: Modal.
QK_EXPORT void Ex_F_Suprimentos(void* /*owner*/, bool modal) {
    qk::frame::GaranteInicializacao();
    auto* app = qk::frame::Application();
    auto* form = app->CreateForm<qk::frame::TF_TelaIndisponivel>(app, "F_Suprimentos", "Suprimentos");
    qk::frame::MostraFormulario(form, modal);
}
