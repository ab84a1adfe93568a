#pragma once
// The demo host's main window: the menu from which the libraries' screens
// open. A library is loaded the first time one of its screens is asked for:
// the host leaves the connection parameters in its session table and calls
// DBSync with its own connection; at the end it calls LibExit and unloads.
#include <QMainWindow>
#include <map>
#include <memory>
#include <string>

#include "host/biblioteca_host.h"
#include "host/commands.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"

class QMenu;
class QAction;

namespace qk::host {

class MainWindow : public QMainWindow {
public:
    // Takes the host's open connection; it lives as long as the window.
    // `path` is the database's connection parameter (the "SERVER NAME" the
    // libraries get: a file, or a server's address).
    explicit MainWindow(std::unique_ptr<db::Connection> connection, std::string path = {},
                        HostOptions options = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    db::Connection& Connection() { return *connection_; }
    QMenu* CadastrosMenu() const { return cadastros_; }
    // The menu item with this text, or nullptr.
    QAction* Acao(const std::string& texto) const;

    // Opens a screen through its library's entry point. Errors raised in the
    // library are shown in an error box; a silent abort shows nothing.
    // Returns false when the screen did not open because of an error.
    bool AbreTela(const std::string& exportacao, bool modal);
    // The library, loaded and synchronised on first use (raises on failure).
    Biblioteca& CarregaBiblioteca(const std::string& nome);
    Biblioteca* BibliotecaCarregada(const std::string& nome) const;
    // LibExit and unload of every loaded library (also done on destruction).
    void DescarregaBibliotecas();
    // Opens the host's own demonstration screen of the list and detail form
    // bases (units of measure), on the host's connection.
    void AbreDemoUnidades();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<db::Connection> connection_;
    std::string path_;
    HostOptions options_;
    QMenu* cadastros_ = nullptr;
    std::map<std::string, std::unique_ptr<Biblioteca>> bibliotecas_;
    // The host's own forms (the demonstration screen) and their "Data_Base".
    std::unique_ptr<qk::ui::TApplication> app_;
    std::unique_ptr<qk::db::TDatabase> dataBase_;
};

} // namespace qk::host
