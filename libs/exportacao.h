#pragma once
// What the export files of the two libraries share: the export attribute
// (everything else is hidden, and the version script makes all but the
// exports local) and the load and unload of a library. DBSync and LibExit
// themselves are in exportacao.cpp.
#include "libs/biblioteca.h"

#define QK_EXPORT extern "C" __attribute__((visibility("default")))

namespace qk::libs {

// One static object per library: its constructor runs when the host loads the
// library, its destructor when the host unloads it. The start-up runs at load
// when the host already has its QApplication, otherwise at the first export
// call. The modules keep their state in objects built on first use, so the
// start-up finds them ready whatever the order of the library's initializers.
struct CargaBiblioteca {
    explicit CargaBiblioteca(const char* nome) { AoCarregar(nome); }
    ~CargaBiblioteca() { AoDescarregar(); }
    CargaBiblioteca(const CargaBiblioteca&) = delete;
    CargaBiblioteca& operator=(const CargaBiblioteca&) = delete;
};

} // namespace qk::libs
