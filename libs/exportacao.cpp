// The host-contract exports that both libraries give alike. Every library
// compiles this file into itself, next to its own export file.
#include "libs/exportacao.h"

// Only the second argument is used: the host's database handle.
QK_EXPORT void DBSync(void* /*a*/, qk::db::Connection* handle, void* /*c*/) {
    qk::libs::GaranteInicializacao();
    qk::libs::DBSync(handle);
}

QK_EXPORT void LibExit() {
    qk::libs::GaranteInicializacao();
    qk::libs::LibExit();
}
