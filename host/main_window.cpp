#include "host/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "framework/demo_unidade_medida.h"
#include "platform/core/errors.h"
#include "platform/ui/dialogs.h"

namespace qk::host {

MainWindow::MainWindow(std::unique_ptr<db::Connection> connection, std::string path, HostOptions options,
                       QWidget* parent)
    : QMainWindow(parent), connection_(std::move(connection)), path_(std::move(path)), options_(std::move(options)) {
    setWindowTitle("Quirmak");
    resize(800, 600);
    cadastros_ = menuBar()->addMenu("Cadastros");
    struct Item {
        const char* texto;
        const char* exportacao;
        bool modal;
    };
    const Item itens[] = {
        {"Suprimentos", "Ex_F_Suprimentos", true},
        {"Suprimentos (não modal)", "Ex_F_Suprimentos", false},
        {"Solicitação de Compra Direta", "ex_solicitacao_compra_direta", true},
    };
    for (const Item& item : itens) {
        QAction* a = cadastros_->addAction(QString::fromUtf8(item.texto));
        const std::string exportacao = item.exportacao;
        const bool modal = item.modal;
        connect(a, &QAction::triggered, this, [this, exportacao, modal] { AbreTela(exportacao, modal); });
    }
    QMenu* demo = menuBar()->addMenu(QString::fromUtf8("Demonstração"));
    connect(demo->addAction(QString::fromUtf8("Unidades de Medida (formulários base)")), &QAction::triggered, this,
            [this] { AbreDemoUnidades(); });
    // The database as the connection describes it: a server's address never
    // shows its password.
    auto* centro = new QLabel(QString::fromUtf8("Host de demonstração do Quirmak\n\n") +
                              QString::fromStdString(connection_->Describe()));
    centro->setAlignment(Qt::AlignCenter);
    setCentralWidget(centro);
    statusBar()->showMessage(QString::fromUtf8("Usuário %1 · empresa %2")
                                 .arg(QString::fromStdString(options_.user))
                                 .arg(options_.company));
}

MainWindow::~MainWindow() {
    DescarregaBibliotecas();
    app_.reset();
    dataBase_.reset();
}

void MainWindow::AbreDemoUnidades() {
    if (!app_) {
        app_ = std::make_unique<qk::ui::TApplication>("quirmak-host");
        dataBase_ = std::make_unique<qk::db::TDatabase>();
        dataBase_->SetDatabaseName("Data_Base");
        dataBase_->SetHandle(connection_.get());
    }
    qk::ui::Guard(app_.get(), [this] { qk::framework::AbreDemoUnidadeMedida(app_.get()); });
}

QAction* MainWindow::Acao(const std::string& texto) const {
    for (QAction* a : cadastros_->actions())
        if (a->text().toStdString() == texto) return a;
    return nullptr;
}

Biblioteca* MainWindow::BibliotecaCarregada(const std::string& nome) const {
    auto it = bibliotecas_.find(nome);
    return it == bibliotecas_.end() ? nullptr : it->second.get();
}

Biblioteca& MainWindow::CarregaBiblioteca(const std::string& nome) {
    if (Biblioteca* b = BibliotecaCarregada(nome)) return *b;
    auto b = std::make_unique<Biblioteca>(CaminhoBiblioteca(nome));
    // DBSync reads (and deletes) the hand-over rows, so each library gets its own.
    // A failed DBSync unloads the library again, but only once the error
    // raised inside it has been copied: its code goes with the library.
    std::string erro;
    bool aborto = false;
    try {
        LeaveHandOverRows(*connection_, path_, options_, options_.language);
        b->DBSync(connection_.get());
    } catch (const qk::EAbort&) {
        aborto = true;
    } catch (const std::exception& e) {
        erro = e.what();
        if (erro.empty()) erro = "Falha inesperada.";
    }
    if (aborto || !erro.empty()) {
        b.reset();
        if (aborto) qk::Abort();
        throw qk::Exception(erro);
    }
    Biblioteca& ref = *b;
    bibliotecas_[nome] = std::move(b);
    return ref;
}

bool MainWindow::AbreTela(const std::string& exportacao, bool modal) {
    // Nothing raised in a library crosses into Qt's event loop.
    try {
        const EntradaTela* e = ProcuraEntrada(exportacao);
        if (!e) throw qk::Exception("Tela desconhecida: " + exportacao);
        CarregaBiblioteca(e->biblioteca).AbreTela(exportacao, modal);
        return true;
    } catch (const qk::EAbort&) {
        return true;
    } catch (const std::exception& ex) {
        qk::ui::MessageDlg(ex.what(), qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
    } catch (...) {
        qk::ui::MessageDlg("Falha inesperada.", qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
    }
    return false;
}

void MainWindow::DescarregaBibliotecas() {
    // Each destructor calls LibExit and unloads; the connection stays open.
    while (!bibliotecas_.empty()) bibliotecas_.erase(bibliotecas_.begin());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // Screens that the libraries left open do not keep the host running;
    // they go when the libraries are unloaded.
    if (event->isAccepted()) QCoreApplication::exit(0);
}

} // namespace qk::host
