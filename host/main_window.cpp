/*
 * Runs the host's main window: a table of items feeds both the menus and the start page, and each
 * item opens a library screen or one of the host's own. The window owns the one database
 * connection and lends it to the libraries, the invoice screen and the demo forms. Ways in that
 * need the database pass through ConexaoPronta, which can replace a lost connection by way of
 * Reconecta. Libraries are loaded on first use and kept by name. Whatever borrows the connection
 * has to be released before it, an order that both Reconecta and the destructor follow.
 */
#include "host/main_window.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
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
    resize(860, 640);
    // What the demo opens, by area: the menus and the start page list the same.
    struct Item {
        const char* area;
        const char* texto;        // the menu item
        const char* descricao;    // on the start page; null: menu only
        std::function<void()> abre;
    };
    const Item itens[] = {
        {"Cadastros", "Suprimentos",
         "Cadastro de materiais e serviços da biblioteca Quirmak_2 (entrada Ex_F_Suprimentos).",
         [this] { AbreTela("Ex_F_Suprimentos", true); }},
        {"Cadastros", "Suprimentos (não modal)", nullptr, [this] { AbreTela("Ex_F_Suprimentos", false); }},
        {"Compras", "Solicitação de Compra Direta",
         "Solicitações de compra por consumo e período da biblioteca Quirmak (entrada ex_solicitacao_compra_direta).",
         [this] { AbreTela("ex_solicitacao_compra_direta", true); }},
        {"Fiscal", "Notas de Entrada",
         "As notas de entrada do banco de dados, impressas em qualquer dos dezoito formulários da biblioteca "
         "Quirmak_2, na visualização, na impressora ou em PDF.",
         [this] { AbreNotasEntrada(); }},
        {"Financeiro", "Boletos e Remessa",
         "Boletos de um arquivo de títulos (ou do exemplo): visualizar, imprimir, gravar em PDF, arquivos remessa "
         "por banco e relatório de cobrança.",
         [this] { AbreBoletos(); }},
        {"Demonstração", "Unidades de Medida (formulários base)",
         "Uma lista e um detalhe sobre as unidades de medida, feitos com as bases de formulário do sistema.",
         [this] { AbreDemoUnidades(); }},
    };

    auto* pagina = new QWidget(this);
    pagina->setObjectName("PaginaInicial");
    auto* layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(24, 18, 24, 12);
    auto* titulo = new QLabel(QString::fromUtf8("Host de demonstração do Quirmak"), pagina);
    QFont fonte = titulo->font();
    fonte.setPointSizeF(fonte.pointSizeF() * 1.5);
    fonte.setBold(true);
    titulo->setFont(fonte);
    layout->addWidget(titulo);
    auto* texto = new QLabel(
        QString::fromUtf8("Este programa faz o papel do sistema que carrega as bibliotecas Quirmak_2 (suprimentos, "
                          "impressão de notas de entrada, boletos) e Quirmak (solicitações de compra): empresta a elas "
                          "a sua conexão com o banco de dados, abre as telas delas pelas entradas que exportam e passa "
                          "às impressões de notas o seu formulário de notas de entrada. Escolha aqui ou no menu o que "
                          "abrir."),
        pagina);
    texto->setObjectName("L_Apresentacao");
    texto->setWordWrap(true);
    layout->addWidget(texto);
    layout->addSpacing(8);
    auto* grade = new QGridLayout();
    grade->setHorizontalSpacing(18);
    grade->setVerticalSpacing(4);
    int linha = 0;
    std::string areaAnterior;
    for (const Item& item : itens) {
        // The menu is made by the first item of its area and found again by the later ones, so
        // both "Suprimentos" items land in one Cadastros menu.
        QMenu* menu = Menu(item.area);
        if (!menu) menu = menuBar()->addMenu(QString::fromUtf8(item.area));
        if (std::string(item.area) == "Cadastros") cadastros_ = menu;
        QAction* a = menu->addAction(QString::fromUtf8(item.texto));
        // The table is local to the constructor, so the connections below take their own copy of
        // the function; a reference into it would dangle at the first click.
        const std::function<void()> abre = item.abre;
        connect(a, &QAction::triggered, this, [abre] { abre(); });
        if (!item.descricao) continue;
        // The heading appears only when the area changes, so items of one area must stay together
        // in the table. `linha` advances with the button, which puts the heading on the row of its
        // first button: Cadastros with Suprimentos on row 0, Compras with its item on row 1.
        if (item.area != areaAnterior) {
            auto* area = new QLabel(QString::fromUtf8(item.area), pagina);
            QFont f = area->font();
            f.setBold(true);
            area->setFont(f);
            area->setContentsMargins(0, 10, 0, 0);   // level with the button's caption
            grade->addWidget(area, linha, 0, Qt::AlignTop | Qt::AlignLeft);
            areaAnterior = item.area;
        }
        auto* botao = new QCommandLinkButton(QString::fromUtf8(item.texto), QString::fromUtf8(item.descricao), pagina);
        botao->setObjectName(QString::fromUtf8("Atalho_") + QString::fromUtf8(item.texto));
        connect(botao, &QCommandLinkButton::clicked, this, [abre] { abre(); });
        grade->addWidget(botao, linha++, 1);
        // Kept under the menu text for Atalho to look up. The page owns the buttons; these are
        // plain pointers.
        atalhos_.emplace_back(item.texto, botao);
    }
    grade->setColumnStretch(1, 1);
    layout->addLayout(grade);
    layout->addStretch();
    // The database as the connection describes it: a server's address never
    // shows its password.
    banco_ = new QLabel(pagina);
    banco_->setObjectName("L_Banco");
    banco_->setWordWrap(true);
    banco_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(banco_);
    setCentralWidget(pagina);
    MostraBanco();
}

void MainWindow::MostraBanco() {
    banco_->setText(QString::fromUtf8("Banco de dados: ") + QString::fromStdString(connection_->Describe()));
    statusBar()->showMessage(QString::fromUtf8("Usuário %1 · empresa %2")
                                 .arg(QString::fromStdString(options_.user))
                                 .arg(options_.company));
}

// True when the connection works, be it the old one or a new one; false when the user declines or
// the new connection fails. After a true result the screens and libraries may have been released
// by Reconecta, so callers must look them up afterwards and not hold pointers across this call.
bool MainWindow::ConexaoPronta() {
    // A statement of no consequence finds a server that went away since the
    // last one; a file never goes away.
    if (!connection_->Lost()) {
        try {
            // The error itself is dropped because Lost() decides: a statement that fails while the
            // connection is still alive does not lead to the question below.
            connection_->Query("SELECT 1 FROM DUAL", {})->Next();
        } catch (const std::exception&) {
        }
    }
    if (!connection_->Lost()) return true;
    const std::string pergunta =
        "A conexão com o servidor de banco de dados foi perdida (" + connection_->Describe() +
        "). O que não tinha sido gravado até ali se perdeu.\n\nConectar de novo? As telas abertas serão fechadas, "
        "e a sessão (a empresa e o acesso das bibliotecas) será preparada de novo.";
    if (qk::ui::MessageDlg(pergunta, qk::ui::TMsgDlgType::mtConfirmation, qk::ui::mbYes | qk::ui::mbNo) != qk::ui::mrYes)
        return false;
    try {
        // Reconecta opens the new connection before it releases anything, so a refused attempt
        // leaves the screens open, as the message says.
        Reconecta();
    } catch (const std::exception& e) {
        qk::ui::MessageDlg("Não foi possível conectar de novo ao servidor de banco de dados; as telas continuam "
                           "como estavam, sem banco de dados. Tente de novo quando o servidor voltar, ou feche o "
                           "Quirmak.\n" + std::string(e.what()),
                           qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        return false;
    }
    return true;
}

void MainWindow::Reconecta() {
    // This is the step expected to fail, and it comes first: if it throws, the old connection and
    // all that depends on it are untouched.
    auto nova = OpenHostConnection(path_, options_);
    // What holds datasets or a handle on the old connection goes first.
    notasEntrada_.reset();
    // The libraries go while the old connection still exists, since LibExit runs as they are
    // unloaded. The boletos screen is left alone because it is built without a connection.
    DescarregaBibliotecas();
    app_.reset();
    dataBase_.reset();
    // The assignment destroys the old connection, so nothing may still refer to it here.
    connection_ = std::move(nova);
    MostraBanco();
}

// The order is spelled out so that it does not depend on how the members are declared. The invoice
// screen goes before the libraries because it holds a callback that reaches them; connection_
// itself is destroyed after this body.
MainWindow::~MainWindow() {
    // The host's screens hold datasets on the connection.
    notasEntrada_.reset();
    boletos_.reset();
    DescarregaBibliotecas();
    app_.reset();
    dataBase_.reset();
}

void MainWindow::AbreDemoUnidades() {
    if (!ConexaoPronta()) return;
    // Made on the first use and kept. Reconecta clears both, so the next call builds them again
    // with the handle of the new connection.
    if (!app_) {
        app_ = std::make_unique<qk::ui::TApplication>("quirmak-host");
        dataBase_ = std::make_unique<qk::db::TDatabase>();
        dataBase_->SetDatabaseName("Data_Base");
        dataBase_->SetHandle(connection_.get());
    }
    qk::ui::Guard(app_.get(), [this] { qk::framework::AbreDemoUnidadeMedida(app_.get()); });
}

// Compares the menu's title with the UTF-8 text of the area; null tells the constructor to create
// the menu.
QMenu* MainWindow::Menu(const std::string& area) const {
    for (QAction* m : menuBar()->actions())
        if (m->menu() && m->text().toStdString() == area) return m->menu();
    return nullptr;
}

// Searches the direct items of each top-level menu and returns the first whose text matches
// exactly, accents included; null when there is none.
QAction* MainWindow::Acao(const std::string& texto) const {
    for (QAction* m : menuBar()->actions())
        if (m->menu())
            for (QAction* a : m->menu()->actions())
                if (a->text().toStdString() == texto) return a;
    return nullptr;
}

// Finds start page buttons only: "Suprimentos (não modal)" has no description, hence no button,
// and gives null.
QAbstractButton* MainWindow::Atalho(const std::string& texto) const {
    for (const auto& [t, b] : atalhos_)
        if (t == texto) return b;
    return nullptr;
}

TelaNotasEntrada* MainWindow::AbreNotasEntrada() {
    // Without a connection the screen is returned as it stands, which is null if it was never
    // opened.
    if (!ConexaoPronta()) return notasEntrada_.get();
    try {
        // The screen keeps a reference to this connection, which is why Reconecta discards it and
        // it is built anew here. It receives a function instead of a library, so opening it does
        // not by itself load one.
        if (!notasEntrada_)
            notasEntrada_ = std::make_unique<TelaNotasEntrada>(
                *connection_, [this]() -> Biblioteca& { return CarregaBiblioteca(kBibliotecaSuprimentos); });
        notasEntrada_->show();
        notasEntrada_->raise();
        notasEntrada_->activateWindow();
    } catch (const std::exception& e) {
        qk::ui::MessageDlg(e.what(), qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
    }
    return notasEntrada_.get();
}

TelaBoletos* MainWindow::AbreBoletos() {
    // No ConexaoPronta here: the screen takes no connection and opens even when the server is
    // gone.
    if (!boletos_) boletos_ = std::make_unique<TelaBoletos>();
    boletos_->show();
    boletos_->raise();
    boletos_->activateWindow();
    return boletos_.get();
}

// Only looks up; null when the library is not loaded. CarregaBiblioteca is the one that loads.
Biblioteca* MainWindow::BibliotecaCarregada(const std::string& nome) const {
    auto it = bibliotecas_.find(nome);
    return it == bibliotecas_.end() ? nullptr : it->second.get();
}

// Returns the loaded library or loads it and runs DBSync. It enters the map only after DBSync
// succeeds, so a failed load leaves no trace and the next call tries again from the start.
Biblioteca& MainWindow::CarregaBiblioteca(const std::string& nome) {
    if (Biblioteca* b = BibliotecaCarregada(nome)) return *b;
    auto b = std::make_unique<Biblioteca>(CaminhoBiblioteca(nome));
    // DBSync reads (and deletes) the hand-over rows, so each library gets its own.
    // A failed DBSync unloads the library again, but only once the error
    // raised inside it has been copied: its code goes with the library.
    std::string erro;
    bool aborto = false;
    try {
        // The rows must be in the session table before DBSync, which consumes them.
        LeaveHandOverRows(*connection_, path_, options_, options_.language);
        b->DBSync(connection_.get());
    } catch (const qk::EAbort&) {
        aborto = true;
    } catch (const std::exception& e) {
        erro = e.what();
        // An empty `erro` means success below, so an exception without text is given one;
        // otherwise a failed library would be kept.
        if (erro.empty()) erro = "Falha inesperada.";
    }
    if (aborto || !erro.empty()) {
        // Done outside the handlers because the caught exception may belong to the library's code
        // and must be destroyed before the unload. What is thrown next is the host's own exception
        // with the copied text.
        b.reset();
        if (aborto) qk::Abort();
        throw qk::Exception(erro);
    }
    // Moving the unique_ptr into the map does not move the library, so the reference stays valid
    // for the caller.
    Biblioteca& ref = *b;
    bibliotecas_[nome] = std::move(b);
    return ref;
}

// False means the connection was not available or an error was shown to the user. True also covers
// a silent abort, so it does not prove that a screen opened.
bool MainWindow::AbreTela(const std::string& exportacao, bool modal) {
    if (!ConexaoPronta()) return false;
    // Nothing raised in a library crosses into Qt's event loop.
    try {
        const EntradaTela* e = ProcuraEntrada(exportacao);
        // Thrown to the handler below, so an unknown name reaches the user as a message like any
        // other error.
        if (!e) throw qk::Exception("Tela desconhecida: " + exportacao);
        CarregaBiblioteca(e->biblioteca).AbreTela(exportacao, modal);
        // A server lost while the screen was open is offered again at once.
        if (modal && connection_->Lost()) ConexaoPronta();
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

// Call this while the connection is still alive; Reconecta and the destructor both do so before
// letting it go.
void MainWindow::DescarregaBibliotecas() {
    // Each destructor calls LibExit and unloads; the connection stays open.
    while (!bibliotecas_.empty()) bibliotecas_.erase(bibliotecas_.begin());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The invoice screen asks about changes not yet saved; it may keep the host open.
    if (notasEntrada_ && notasEntrada_->isVisible() && !notasEntrada_->close()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // Screens that the libraries left open do not keep the host running;
    // they go when the libraries are unloaded.
    if (event->isAccepted()) QCoreApplication::exit(0);
}

} // namespace qk::host
