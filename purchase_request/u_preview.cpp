/*
 * Shows a report's pages in a preview window and sends them to a printer or to a replacement
 * destination. EnviaRelatorio picks the path: a destination set by SetSaidaRelatorio comes first,
 * then preview or print. In the preview, producing the pages is put off until the window shows:
 * FormShow applies the zoom, the zoom handler gives the page edit the focus, and entering the edit
 * runs the stored preparer once per showing. From then on the viewer holds the pages, and its page
 * signal keeps the edit and the status line in step.
 */
#include "purchase_request/u_preview.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>

#include "platform/report/render.h"

namespace qk::purchase_request {

using qk::report::ReportPages;

namespace {

// Returns a reference so that callers can assign through it. The function is empty until one is
// set, and an empty one means the print dialog.
std::function<void(const ReportPages&, QWidget*)>& Impressora() {
    static std::function<void(const ReportPages&, QWidget*)> f;
    return f;
}

// Works like Impressora, but for whole reports; it is shared by the process, so a destination
// stays in force until it is replaced.
SaidaRelatorio& Saida() {
    static SaidaRelatorio f;
    return f;
}

} // namespace

void SetSaidaRelatorio(SaidaRelatorio saida) { Saida() = std::move(saida); }

// A destination that was set receives the pages in both modes and is told by the flag which one
// was asked for; neither the preview nor the print dialog then opens.
void EnviaRelatorio(qk::framework::TRelatorioPadrao& relatorio, bool visualiza, QWidget* parent) {
    if (Saida()) {
        Saida()(relatorio.Prepara(), visualiza);
        return;
    }
    if (visualiza)
        relatorio.Visualiza(parent);
    else
        ImprimePaginas(relatorio.Prepara(), parent);
}

void ImprimePaginas(const ReportPages& paginas, QWidget* parent) {
    if (Impressora()) {
        Impressora()(paginas, parent);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(paginas.title);
    QPrintDialog dlg(&printer, parent);
    // The maximum is kept at 1 or more, so a report without pages does not give the dialog the
    // reversed range 1 to 0.
    dlg.setMinMax(1, std::max(1, paginas.Count()));
    if (dlg.exec() != QDialog::Accepted) return;
    // Both stay 0 unless the user chose a page range in the dialog.
    int de = 0, ate = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        de = printer.fromPage();
        ate = printer.toPage();
    }
    qk::report::PrintPages(paginas, printer, de, ate);
}

void TF_Preview::SetImpressora(std::function<void(const ReportPages&, QWidget*)> impressora) {
    Impressora() = std::move(impressora);
}

// The positions matter: AdrockComboBox1Change switches on the index, so a text added, removed or
// moved here needs the same change there.
QStringList TF_Preview::Zooms() {
    return {"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%", "100%", "150%"};
}

TF_Preview::TF_Preview(qk::ui::TApplication* app, QWidget* parent) : qk::ui::TForm(app, parent) {
    SetName("F_Preview");
    SetCaption("Visualização");
    qk::framework::BuildToolBarStrip(this, *this);
    B_Sair = qk::framework::AddToolButton(ToolBar1, "B_Sair", "&Sair", "Fechar a janela");
    B_Imprime = qk::framework::AddToolButton(ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório");
    ToolBar1->addSeparator();

    auto* paginacao = new QGroupBox("Paginação", this);
    auto* pl = new QHBoxLayout(paginacao);
    pl->setContentsMargins(4, 2, 4, 2);
    auto botao = [&](const char* nome, const char* texto, const char* dica) {
        auto* b = new QToolButton(paginacao);
        b->setObjectName(nome);
        b->setText(texto);
        b->setToolTip(QString::fromUtf8(dica));
        b->setAutoRaise(true);
        pl->addWidget(b);
        return b;
    };
    B_Primeira = botao("B_Primeira", "|<", "Primeira página");
    B_Anterior = botao("B_Anterior", "<", "Página anterior");
    B_Proxima = botao("B_Proxima", ">", "Próxima página");
    B_Ultima = botao("B_Ultima", ">|", "Última página");
    NumEdit1 = new qk::framework::TNumEdit(paginacao);
    NumEdit1->setObjectName("NumEdit1");
    NumEdit1->setToolTip("Ir para a página ...");
    NumEdit1->SetAlignment(qk::framework::TAlignment::taCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->SetValue(1);
    NumEdit1->setMaximumWidth(70);
    pl->addWidget(NumEdit1);
    ToolBar1->addWidget(paginacao);

    auto* zoom = new QGroupBox("Zoom", this);
    auto* zl = new QHBoxLayout(zoom);
    zl->setContentsMargins(4, 2, 4, 2);
    AdrockComboBox1 = new QComboBox(zoom);
    AdrockComboBox1->setObjectName("AdrockComboBox1");
    // Filling the list selects entry 0 and signals a change; the handler is connected further
    // down, so no pages are requested during construction.
    AdrockComboBox1->addItems(Zooms());
    zl->addWidget(AdrockComboBox1);
    ToolBar1->addWidget(zoom);

    ppViewer1 = new qk::report::ReportViewer(this);
    ppViewer1->setObjectName("ppViewer1");
    Client->addWidget(ppViewer1, 1);
    L_Status = new QLabel("...", this);
    L_Status->setObjectName("L_Status");
    Client->addWidget(L_Status);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
    auto acao = [&](const char* nome, const char* texto, const QKeySequence& atalho) {
        auto* a = PopupMenu1->addAction(QString::fromUtf8(texto));
        a->setObjectName(nome);
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WindowShortcut);
        // The form gets the action as well as the menu, so the shortcut works while the menu is
        // closed.
        addAction(a);
        return a;
    };
    Imprime1 = acao("Imprime1", "Imprime", QKeySequence(Qt::CTRL | Qt::Key_P));
    IrParaPagina1 = acao("IrParaPagina1", "Ir para página ...", QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = acao("Zoom1", "Zoom", QKeySequence(Qt::CTRL | Qt::Key_Z));
    Sair1 = acao("Sair1", "Sair", QKeySequence(Qt::Key_Escape));

    connect(B_Sair, &QToolButton::clicked, this, [this] { Guarded([this] { Close(); }); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { Guarded([this] { B_ImprimeClick(); }); });
    connect(B_Primeira, &QToolButton::clicked, this, [this] { ppViewer1->FirstPage(); });
    connect(B_Anterior, &QToolButton::clicked, this, [this] { ppViewer1->PriorPage(); });
    connect(B_Proxima, &QToolButton::clicked, this, [this] { ppViewer1->NextPage(); });
    connect(B_Ultima, &QToolButton::clicked, this, [this] { ppViewer1->LastPage(); });
    // The menu entries click the toolbar buttons, so both ways run the same handler, and a
    // disabled button blocks its menu entry too.
    connect(Imprime1, &QAction::triggered, this, [this] { B_Imprime->click(); });
    connect(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });
    connect(IrParaPagina1, &QAction::triggered, this, [this] { NumEdit1->setFocus(); });
    connect(Zoom1, &QAction::triggered, this, [this] { AdrockComboBox1->setFocus(); });
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { AdrockComboBox1Change(); }); });
    connect(ppViewer1, &qk::report::ReportViewer::PageChanged, this,
            [this](int pagina, int total) { AtualizaPagina(pagina, total); });
    NumEdit1->OnEnter = [this] { Guarded([this] { NumEdit1Enter(); }); };
    NumEdit1->OnExit = [this] { Guarded([this] { NumEdit1Exit(); }); };
    // The form sees the edit's key presses before the edit does, which lets the navigation keys
    // act on the viewer while the focus stays in the edit.
    NumEdit1->installEventFilter(this);
    OnShow = [this] { FormShow(); };
    resize(1024, 768);
}

TF_Preview::~TF_Preview() {
    // Closing the window takes the focus from the page edit; by then this form
    // is going, so its exit no longer goes to the page.
    NumEdit1->OnEnter = nullptr;
    NumEdit1->OnExit = nullptr;
    NumEdit1->removeEventFilter(this);
}

// Clearing the flag makes the next entry into the page edit run the new preparer.
void TF_Preview::Carrega(Preparador prepara) {
    prepara_ = std::move(prepara);
    executed_ = false;
}

int TF_Preview::Execute(Preparador prepara) {
    Carrega(std::move(prepara));
    setWindowState(Qt::WindowMaximized);
    return ShowModal();
}

int TF_Preview::Execute(qk::report::Report& report) {
    // The report is captured by reference and prepared only once the window shows, so it must
    // outlive each showing that uses this preparer.
    return Execute([&report] { return report.Prepare(); });
}

// Each showing starts at page width with the pages produced anew. Setting an index that is already
// current sends no signal, so at index 0 the handler is called directly; otherwise the index
// change calls it.
void TF_Preview::FormShow() {
    executed_ = false;
    if (AdrockComboBox1->currentIndex() == 0)
        AdrockComboBox1Change();
    else
        AdrockComboBox1->setCurrentIndex(0);
}

void TF_Preview::AdrockComboBox1Change() {
    using Z = qk::report::ReportViewer::ZoomMode;
    // Entries 2 and 7 both give 100 percent. An index of -1, when nothing is selected, leaves the
    // zoom as it is.
    switch (AdrockComboBox1->currentIndex()) {
    case 0: ppViewer1->SetZoomMode(Z::PageWidth); break;
    case 1: ppViewer1->SetZoomMode(Z::WholePage); break;
    case 2: ppViewer1->SetZoomPercent(100); break;
    case 3: ppViewer1->SetZoomPercent(10); break;
    case 4: ppViewer1->SetZoomPercent(25); break;
    case 5: ppViewer1->SetZoomPercent(50); break;
    case 6: ppViewer1->SetZoomPercent(75); break;
    case 7: ppViewer1->SetZoomPercent(100); break;
    case 8: ppViewer1->SetZoomPercent(150); break;
    default: break;
    }
    NumEdit1->setFocus();
    // Offscreen or before the window is active the focus event does not come;
    // the pages are produced all the same.
    if (!executed_) NumEdit1Enter();
}

void TF_Preview::NumEdit1Enter() {
    if (executed_) return;
    // Set before the preparer runs, so a focus change during a long preparation cannot start a
    // second one. It also means that a preparer that throws is not tried again until the next
    // showing or Carrega.
    executed_ = true;
    if (!prepara_) return;
    L_Status->setText("Gerando as páginas ...");
    ppViewer1->SetPages(prepara_());
}

void TF_Preview::NumEdit1Exit() { IrParaPaginaDigitada(); }

// The edit's value is cut to a whole number; leaving the edit and pressing Enter both come through
// here.
void TF_Preview::IrParaPaginaDigitada() { ppViewer1->GoToPage(int(NumEdit1->Value())); }

void TF_Preview::AtualizaPagina(int pagina, int total) {
    // Written only when it differs, so a page change that came from the edit itself does not
    // rewrite what was typed.
    if (int(NumEdit1->Value()) != pagina) NumEdit1->SetValue(pagina);
    L_Status->setText(total == 0 ? QStringLiteral("Nenhuma página")
                                 : QStringLiteral("Página %1 de %2").arg(pagina).arg(total));
}

// Page keys first scroll within the page and change page only at its edge. With a single step of
// 20, Page Down moves 200; at the bottom it goes to the next page and starts at its top, while
// Page Up at the top goes back and lands at the bottom. A page that fits the window is at both
// edges at once, so each press changes page. The scroll bars clamp values beyond their range.
bool TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers mods) {
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    // The keypad flag is masked out so that Ctrl with the keypad's Home or End counts too;
    // Ctrl+Shift does not, and scrolls within the page.
    const bool soCtrl = (mods & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_PageUp:
        if (v->value() != v->minimum()) {
            v->setValue(v->value() - 10 * v->singleStep());
        } else {
            ppViewer1->PriorPage();
            v->setValue(v->maximum());
        }
        return true;
    case Qt::Key_PageDown:
        if (v->value() != v->maximum()) {
            v->setValue(v->value() + 10 * v->singleStep());
        } else {
            ppViewer1->NextPage();
            v->setValue(v->minimum());
        }
        return true;
    case Qt::Key_End:
        if (soCtrl)
            ppViewer1->LastPage();
        else
            v->setValue(v->maximum());
        return true;
    case Qt::Key_Home:
        if (soCtrl)
            ppViewer1->FirstPage();
        else
            v->setValue(v->minimum());
        return true;
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); return true;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); return true;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); return true;
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: IrParaPaginaDigitada(); return true;
    default: return false;
    }
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NumEdit1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        bool tomada = false;
        Guarded([&] { tomada = NumEdit1KeyDown(k->key(), k->modifiers()); });
        // A taken key stops here; digits and other keys go on to the edit as usual.
        if (tomada) return true;
    }
    return qk::ui::TForm::eventFilter(watched, event);
}

void TF_Preview::B_ImprimeClick() {
    // Covers printing before the page edit was ever entered; a report that still has no pages ends
    // without a dialog.
    if (!executed_) NumEdit1Enter();
    if (ppViewer1->PageCount() == 0) return;
    ImprimePaginas(ppViewer1->Pages(), this);
}

} // namespace qk::purchase_request
