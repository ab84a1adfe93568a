#pragma once
// The library frame: what both plug-in libraries share between the host's
// load of the library and its unload.
//
//  - InicializaBiblioteca: the start-up. Creates the search dialogs and the
//    error dialog (hidden, owned by the library's application object; it
//    lists accounting inconsistencies in the framework's form), the data
//    module, and sets the short date format "dd/mm/yyyy".
//  - DBSync: adopts the host's open connection and the connection parameters
//    that the host left in its session table ("*BDE*" rows), and switches the
//    interface language.
//  - LibExit: frees what the start-up created, except the report variant of
//    the search dialog, which the application object frees at unload.
//  - MostraFormulario: the show-form rule of the entry points, with the check
//    of the server's clock against the local one on the modal path.
//
// Every library links its own copy of this code (and of everything below it),
// so each has its own application object, data module, database registry and
// format settings.
#include <string>

namespace qk::db {
class Connection;
}
namespace qk::ui {
class TApplication;
class TForm;
}

namespace qk::libs {

// Largest accepted difference, in days, between the server's clock and the
// local one when a form is shown modally (3 hours).
inline constexpr double ToleranciaRelogioServidor = 0.125;

inline constexpr const char* kMensagemRelogio = "Data/hora do servidor é muito diferente do computador local.";

// The library's application object; nullptr before the start-up and after
// the unload.
qk::ui::TApplication* Application();

// The start-up. Runs once (a second call does nothing); needs a QApplication.
void InicializaBiblioteca(const std::string& nomeBiblioteca);
bool BibliotecaInicializada();

// Called by the load-time initializer of a library: runs the start-up when
// the host already has its QApplication; otherwise the start-up waits for
// the first export call (GaranteInicializacao).
void AoCarregar(const std::string& nomeBiblioteca);
// Every export calls it first: runs a start-up that waited for the host's
// QApplication (creating an offscreen one when the host has none at all).
void GaranteInicializacao();
// Called when the library is unloaded: frees what LibExit left (the report
// search dialog, modeless forms) and the application object itself.
void AoDescarregar();

// The host contract. DBSync takes the host's connection (nullptr: nothing is
// adopted and the data module connects by itself when it needs to).
void DBSync(qk::db::Connection* handle);
void LibExit();

// Shows a main form that an entry point has just created through the
// application object. Modal: refused with a warning when the server's clock
// differs from the local one by more than ToleranciaRelogioServidor; the form
// is destroyed before the call returns in every case (also when the clock
// cannot be read). Modeless: shown at once and left to the application object.
void MostraFormulario(qk::ui::TForm* form, bool modal);

// The "LANGUAGE" parameter as DBSync reads it: a whole number, or 1.
int LinguagemDoParametro(const std::string& valor);

} // namespace qk::libs
