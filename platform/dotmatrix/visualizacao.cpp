/*
 * Shows a closed report one page at a time in a dialog, from which it can be printed or saved as
 * PDF. Page moves and zoom changes meet in Atualiza, which works out the scale, hands page and
 * scale to the sheet widget and updates the bar. The dialog owns the report and the widget only
 * points to it. Printing and saving report success or failure in the status label instead of
 * letting a standard exception leave the dialog.
 */
#include "platform/dotmatrix/visualizacao.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/dotmatrix/folha.h"
#include "platform/dotmatrix/saidas.h"
#include "platform/report/preview.h"
#include "platform/report/preview_bar.h"
#include "platform/report/save_dialog.h"

namespace qk::dotmatrix {

namespace {
// Used both as the layout's margins and in Escala, which must subtract the same amount for the
// paper to fit.
constexpr int kMesa = 12;   // pixels of table around the paper
} // namespace

// Keeps the pointer, not a copy, so the report must outlive the widget or be replaced by another
// call.
void FolhaNaTela::Mostra(const Relatorio* r, size_t pagina, double escala) {
    relatorio_ = r;
    pagina_ = pagina;
    escala_ = escala;
    const QSizeF folha = r ? TamanhoFolha(*r) : QSizeF(0, 0);
    // Dpi() reads escala_, so the scale has to be stored first. An 8.5-inch sheet at 96 dots per
    // inch and scale 0.5 becomes 408 pixels wide. The minimum of one pixel covers a null report.
    setFixedSize(std::max(1, qRound(folha.width() * Dpi())), std::max(1, qRound(folha.height() * Dpi())));
    update();
}

void FolhaNaTela::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The page check comes first because PintaFolha needs an existing page; anything else is shown
    // as blank paper.
    if (relatorio_ && pagina_ < relatorio_->paginas.size()) PintaFolha(p, *relatorio_, pagina_, Dpi());
    else p.fillRect(rect(), Qt::white);
}

VisualizacaoImpressao::VisualizacaoImpressao(Relatorio relatorio, std::function<void(const Relatorio&)> imprime,
                                             std::string destino, QWidget* parent)
    : QDialog(parent), relatorio_(std::move(relatorio)), imprime_(std::move(imprime)), destino_(std::move(destino)) {
    setWindowTitle(QStringLiteral("Visualização da impressão"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    Barra = new report::PreviewBar(this, QString::fromStdString("Imprimir o relatório na " + destino_));
    Barra->prior->setToolTip(QStringLiteral("Página anterior (Page Up)"));
    Barra->next->setToolTip(QStringLiteral("Próxima página (Page Down)"));

    // The paper on a dark table, a little of it showing around.
    rolagem_ = new QScrollArea(this);
    rolagem_->setBackgroundRole(QPalette::Dark);
    // The table widget grows to fill the viewport, which lets the layout centre a sheet smaller
    // than the window; a larger one scrolls.
    rolagem_->setWidgetResizable(true);
    auto* mesa = new QWidget(rolagem_);
    auto* layMesa = new QVBoxLayout(mesa);
    layMesa->setContentsMargins(kMesa, kMesa, kMesa, kMesa);
    Folha = new FolhaNaTela(mesa);
    layMesa->addWidget(Folha, 0, Qt::AlignHCenter | Qt::AlignTop);
    rolagem_->setWidget(mesa);

    L_Situacao = new QLabel(this);
    L_Situacao->setMargin(4);
    L_Situacao->setText(QString::fromStdString("Impressão na " + destino_ + "."));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(Barra);
    lay->addWidget(rolagem_, 1);
    lay->addWidget(L_Situacao);

    connect(Barra->close, &QToolButton::clicked, this, &QDialog::accept);
    connect(Barra->print, &QToolButton::clicked, this, &VisualizacaoImpressao::Imprime);
    connect(Barra->pdf, &QToolButton::clicked, this, &VisualizacaoImpressao::SalvaPdfComDialogo);
    connect(Barra->first, &QToolButton::clicked, this, [this] { Primeira(); });
    connect(Barra->prior, &QToolButton::clicked, this, [this] { Anterior(); });
    connect(Barra->next, &QToolButton::clicked, this, [this] { Proxima(); });
    connect(Barra->last, &QToolButton::clicked, this, [this] { Ultima(); });
    // The list's index is cast straight to Zoom, so captions and enumerators must keep the same
    // order. A combo box reports -1 when nothing is selected.
    connect(Barra->zoom, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) DefineZoom(Zoom(i));
    });
    connect(new QShortcut(QKeySequence::MoveToNextPage, this), &QShortcut::activated, this, [this] { Proxima(); });
    connect(new QShortcut(QKeySequence::MoveToPreviousPage, this), &QShortcut::activated, this, [this] { Anterior(); });
    // Goes through the button, so the shortcut does nothing while Print is disabled.
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, Barra->print, &QToolButton::click);

    Barra->print->setEnabled(imprime_ && Paginas() > 0);
    Barra->pdf->setEnabled(Paginas() > 0);
    resize(1100, 800);
    setWindowState(Qt::WindowMaximized);
    // Comes last because it uses the bar, the sheet and the scroll area, and it puts the first
    // page on screen.
    DefineZoom(zoom_);
}

QString VisualizacaoImpressao::TextoPagina() const { return report::PreviewBar::PageText(PaginaAtual(), Paginas()); }

// With 3 pages, 0 goes to page 1 and 9 to page 3, stored as index 2; this is why Anterior and
// Proxima need no checks at the ends. An empty report returns early, since clamp requires its
// lower bound not to exceed the upper one. Each move starts at the top of the page.
void VisualizacaoImpressao::IrPara(int pagina) {
    if (Paginas() == 0) return;
    atual_ = std::clamp(pagina, 1, Paginas()) - 1;
    Atualiza();
    rolagem_->verticalScrollBar()->setValue(0);
}

void VisualizacaoImpressao::DefineZoom(Zoom z) {
    zoom_ = z;
    Barra->ShowZoom(int(z));
    Atualiza();
}

// Fixed zooms return their factor at once; the two fitted ones leave the switch and are computed
// from the viewport's present size.
double VisualizacaoImpressao::Escala() const {
    switch (zoom_) {
    case Zoom::P50: return 0.5;
    case Zoom::P75: return 0.75;
    case Zoom::P100: return 1.0;
    case Zoom::P150: return 1.5;
    case Zoom::P200: return 2.0;
    case Zoom::PaginaInteira:
    case Zoom::LarguraDaPagina: break;
    }
    if (Paginas() == 0) return 1.0;
    // The sheet in pixels at 100 %, so dividing the available pixels by it gives the scale
    // directly.
    const QSizeF folha = TamanhoFolha(relatorio_) * Folha->logicalDpiX();
    // What the scroll area shows, less the table around the paper and room for a vertical scroll bar.
    const QSize area = rolagem_->viewport()->size() -
                       QSize(rolagem_->verticalScrollBar()->sizeHint().width() + 2 * kMesa, 2 * kMesa);
    // With a viewport 1000 pixels wide and a 16-pixel scroll bar, 1000 - 16 - 24 leaves 960; an
    // 816-pixel sheet then gets a scale of about 1.18.
    const double largura = area.width() / folha.width();
    // The floor keeps the scale positive when the window is so small that the available area is
    // zero or negative.
    if (zoom_ == Zoom::LarguraDaPagina) return std::max(0.05, largura);
    // The tighter of the two directions decides, so the whole page fits.
    return std::max(0.05, std::min(largura, area.height() / folha.height()));
}

void VisualizacaoImpressao::Atualiza() {
    Folha->Mostra(&relatorio_, size_t(atual_), Escala());
    Barra->ShowPage(PaginaAtual(), Paginas());
}

void VisualizacaoImpressao::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (zoom_ == Zoom::PaginaInteira || zoom_ == Zoom::LarguraDaPagina) Atualiza();
}

// Sends the whole report, whatever page or zoom is showing. The call runs on the window's own
// thread, so the dialog waits until it returns or throws.
void VisualizacaoImpressao::Imprime() {
    if (!imprime_ || Paginas() == 0) return;
    try {
        imprime_(relatorio_);
        // Clears the red left by an earlier failure.
        L_Situacao->setStyleSheet({});
        L_Situacao->setText(QString::fromStdString("Relatório enviado para a " + destino_ + "."));
    } catch (const std::exception& e) {
        L_Situacao->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
        L_Situacao->setText(QString::fromUtf8(e.what()));
    }
}

// The dialog stays open either way, so after a failure the user can try another path.
bool VisualizacaoImpressao::SalvaPdf(const QString& caminho) {
    try {
        EscrevePdf(relatorio_, caminho.toStdString());
        L_Situacao->setStyleSheet({});
        L_Situacao->setText(QStringLiteral("PDF gravado em %1.").arg(caminho));
        return true;
    } catch (const std::exception& e) {
        L_Situacao->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
        L_Situacao->setText(QString::fromUtf8(e.what()));
        return false;
    }
}

void VisualizacaoImpressao::SalvaPdfComDialogo() {
    const QString caminho = report::AskPdfPath(this, report::ReportPreview::SuggestedPdfPath("impressao"));
    // An empty path writes nothing and leaves the status line as it was.
    if (!caminho.isEmpty()) SalvaPdf(caminho);
}

QString VisualizacaoImpressao::Situacao() const { return L_Situacao->text(); }

} // namespace qk::dotmatrix
