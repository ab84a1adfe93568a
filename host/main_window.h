#pragma once
// The demo host's main window: a start page that says what the demo is and
// what it opens, and the menus grouped by area (Cadastros, Compras, Fiscal,
// Financeiro, Demonstração) from which the libraries' screens and the host's
// own screens open: the incoming-invoice screen that calls the print entry
// points (tela_notas_entrada.h) and the slip screen (tela_boletos.h). A
// library is loaded the first time one of its screens is asked for: the host
// leaves the connection parameters in its session table and calls DBSync with
// its own connection; at the end it calls LibExit and unloads.
#include <QMainWindow>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/biblioteca_host.h"
#include "host/commands.h"
#include "host/tela_boletos.h"
#include "host/tela_notas_entrada.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"

class QAbstractButton;
class QLabel;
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
    // The menu of an area ("Compras"), or nullptr.
    QMenu* Menu(const std::string& area) const;
    // The menu item with this text, in any menu, or nullptr.
    QAction* Acao(const std::string& texto) const;
    // The start page's button that opens the same as the menu item with this text, or nullptr.
    QAbstractButton* Atalho(const std::string& texto) const;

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
    // The host's incoming-invoice screen (one; shown again when open) and
    // its slip screen.
    TelaNotasEntrada* AbreNotasEntrada();
    TelaBoletos* AbreBoletos();
    TelaNotasEntrada* NotasEntrada() const { return notasEntrada_.get(); }

    // Before a screen opens: whether the connection still works. When the
    // server went away (a statement failed that way, or the check now does),
    // nothing reconnects by itself: the user is asked whether to connect
    // again. Yes opens a new connection set up as at the start (language
    // parameters, company); only then are the screens of the old one closed
    // and the libraries unloaded, so that each loads again on its next use
    // with new hand-over rows (its role and company). A connection that
    // cannot be made is said so, and everything stays as it was. Returns
    // whether the host has a working connection.
    bool ConexaoPronta();
    TelaBoletos* Boletos() const { return boletos_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A new connection in place of the lost one (raises when it cannot be made).
    void Reconecta();
    void MostraBanco();

    std::unique_ptr<db::Connection> connection_;
    std::string path_;
    HostOptions options_;
    QMenu* cadastros_ = nullptr;
    std::map<std::string, std::unique_ptr<Biblioteca>> bibliotecas_;
    // The host's own forms (the demonstration screen) and their "Data_Base".
    std::unique_ptr<qk::ui::TApplication> app_;
    std::unique_ptr<qk::db::TDatabase> dataBase_;
    // The host's own screens: windows of their own, freed before the connection.
    std::unique_ptr<TelaNotasEntrada> notasEntrada_;
    std::unique_ptr<TelaBoletos> boletos_;
    std::vector<std::pair<std::string, QAbstractButton*>> atalhos_;
    QLabel* banco_ = nullptr;
};

} // namespace qk::host
