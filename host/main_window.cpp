#include "host/main_window.h"

#include <QMenu>
#include <QMenuBar>

namespace qk::host {

MainWindow::MainWindow(std::unique_ptr<db::Connection> connection, QWidget* parent)
    : QMainWindow(parent), connection_(std::move(connection)) {
    setWindowTitle("Quirmak");
    resize(800, 600);
    cadastros_ = menuBar()->addMenu("Cadastros");
}

MainWindow::~MainWindow() = default;

} // namespace qk::host
