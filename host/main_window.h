#pragma once
// The demo host's main window: the menu from which the libraries' screens open.
#include <QMainWindow>
#include <memory>

#include "platform/db/connection.h"

class QMenu;

namespace qk::host {

class MainWindow : public QMainWindow {
public:
    // Takes the host's open connection; it lives as long as the window.
    explicit MainWindow(std::unique_ptr<db::Connection> connection, QWidget* parent = nullptr);
    ~MainWindow() override;

    db::Connection& Connection() { return *connection_; }
    QMenu* CadastrosMenu() const { return cadastros_; }

private:
    std::unique_ptr<db::Connection> connection_;
    QMenu* cadastros_ = nullptr;
};

} // namespace qk::host
