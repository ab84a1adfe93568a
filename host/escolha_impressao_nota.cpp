/*
 * Builds the print dialog of an incoming invoice, keeps its controls consistent and turns them
 * into a PedidoImpressao. The widgets are the state: the constructor fills the list from
 * EntradasImpressao and applies the initial request through Escolhe and DefineDestino, and Pedido
 * reads the choice back from the current row, the radio buttons and the PDF field. The entry point
 * travels as the text of column 1, which is therefore both shown and used as the key. Confirming,
 * by button or double click, goes through accept, which holds the dialog open while the request is
 * incomplete.
 */
#include "host/escolha_impressao_nota.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "host/biblioteca_host.h"
#include "platform/ui/dialogs.h"

namespace qk::host {

EscolhaImpressaoNota::EscolhaImpressaoNota(const QString& nota, const PedidoImpressao& inicial, QWidget* parent)
    : QDialog(parent) {
    setObjectName("EscolhaImpressaoNota");
    setWindowTitle(QString::fromUtf8("Imprimir Nota de Entrada"));
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(nota + QString::fromUtf8(": escolha o formulário de impressão"), this);
    layout->addWidget(titulo);

    L_Formularios = new QTreeWidget(this);
    L_Formularios->setObjectName("L_Formularios");
    L_Formularios->setRootIsDecorated(false);
    L_Formularios->setHeaderLabels({QString::fromUtf8("Formulário"), QString::fromUtf8("Entrada da biblioteca Quirmak_2")});
    for (const EntradaImpressao& e : EntradasImpressao()) {
        auto* item = new QTreeWidgetItem(L_Formularios);
        item->setText(0, QString::fromUtf8(e.formulario));
        item->setText(1, QString::fromUtf8(e.exportacao));
    }
    L_Formularios->resizeColumnToContents(0);
    L_Formularios->setColumnWidth(0, L_Formularios->columnWidth(0) + 24);
    L_Formularios->header()->setStretchLastSection(true);
    connect(L_Formularios, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    // AtualizaBotoes uses Botoes, which is created further down, so no row may become current
    // before then; the first selection waits for the end of the constructor.
    connect(L_Formularios, &QTreeWidget::currentItemChanged, this, [this] { AtualizaBotoes(); });
    layout->addWidget(L_Formularios, 1);

    auto* destino = new QGroupBox(QString::fromUtf8("Destino"), this);
    auto* d = new QVBoxLayout(destino);
    RB_DoFormulario = new QRadioButton(
        QString::fromUtf8("Onde o formulário manda (visualização, fila de impressão ou porta da impressora)"), destino);
    RB_DoFormulario->setObjectName("RB_DoFormulario");
    RB_Visualizacao = new QRadioButton(QString::fromUtf8("Visualizar na tela"), destino);
    RB_Visualizacao->setObjectName("RB_Visualizacao");
    RB_Pdf = new QRadioButton(QString::fromUtf8("Gravar em PDF:"), destino);
    RB_Pdf->setObjectName("RB_Pdf");
    E_Pdf = new QLineEdit(destino);
    E_Pdf->setObjectName("E_Pdf");
    B_EscolhePdf = new QToolButton(destino);
    B_EscolhePdf->setObjectName("B_EscolhePdf");
    B_EscolhePdf->setText(QString::fromUtf8("…"));
    auto* grupo = new QButtonGroup(this);
    // The group is exclusive: checking one button clears the other two. Pedido relies on this when
    // it tests two of them and takes the third for granted.
    for (QRadioButton* b : {RB_DoFormulario, RB_Visualizacao, RB_Pdf}) grupo->addButton(b);
    d->addWidget(RB_DoFormulario);
    d->addWidget(RB_Visualizacao);
    auto* linhaPdf = new QHBoxLayout();
    linhaPdf->addWidget(RB_Pdf);
    linhaPdf->addWidget(E_Pdf, 1);
    linhaPdf->addWidget(B_EscolhePdf);
    d->addLayout(linhaPdf);
    layout->addWidget(destino);
    connect(RB_Pdf, &QRadioButton::toggled, this, [this] { AtualizaBotoes(); });
    // textEdited fires for typing but not for setText, so DefineDestino can fill in a remembered
    // path without switching the destination to PDF.
    connect(E_Pdf, &QLineEdit::textEdited, this, [this] { RB_Pdf->setChecked(true); });
    connect(B_EscolhePdf, &QToolButton::clicked, this, [this] {
        const QString f = QFileDialog::getSaveFileName(this, QString::fromUtf8("Gravar a nota em PDF"), E_Pdf->text(),
                                                       QString::fromUtf8("PDF (*.pdf)"));
        // A cancelled file dialog gives an empty name; the path and the destination then stay as
        // they were.
        if (f.isEmpty()) return;
        E_Pdf->setText(f);
        RB_Pdf->setChecked(true);
    });

    Botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Botoes->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("Imprimir"));
    Botoes->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Cancelar"));
    connect(Botoes, &QDialogButtonBox::accepted, this, &EscolhaImpressaoNota::accept);
    connect(Botoes, &QDialogButtonBox::rejected, this, &EscolhaImpressaoNota::reject);
    layout->addWidget(Botoes);

    // An empty or unknown entry point falls back to the first row. With an empty list
    // topLevelItem(0) is null, no row becomes current and the Imprimir button ends up disabled.
    if (!Escolhe(inicial.exportacao)) L_Formularios->setCurrentItem(L_Formularios->topLevelItem(0));
    DefineDestino(inicial.destino, inicial.pdf);
    resize(640, 560);
}

bool EscolhaImpressaoNota::Escolhe(const std::string& exportacao) {
    for (int i = 0; i < L_Formularios->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = L_Formularios->topLevelItem(i);
        if (item->text(1).toStdString() == exportacao) {
            L_Formularios->setCurrentItem(item);
            L_Formularios->scrollToItem(item);
            return true;
        }
    }
    return false;
}

// An empty `pdf` leaves the field's text alone, so changing the destination does not erase a path
// already there.
void EscolhaImpressaoNota::DefineDestino(DestinoNota destino, const std::string& pdf) {
    (destino == DestinoNota::Pdf ? RB_Pdf : destino == DestinoNota::Visualizacao ? RB_Visualizacao : RB_DoFormulario)
        ->setChecked(true);
    if (!pdf.empty()) E_Pdf->setText(QString::fromStdString(pdf));
    AtualizaBotoes();
}

// The path is returned whatever the destination, so a caller that hands the request back as
// `inicial` gets the field filled again. Without a current row `exportacao` stays empty, which
// accept takes as nothing to print.
PedidoImpressao EscolhaImpressaoNota::Pedido() const {
    PedidoImpressao p;
    if (QTreeWidgetItem* item = L_Formularios->currentItem()) p.exportacao = item->text(1).toStdString();
    p.destino = RB_Pdf->isChecked()           ? DestinoNota::Pdf
                : RB_Visualizacao->isChecked() ? DestinoNota::Visualizacao
                                               : DestinoNota::DoFormulario;
    p.pdf = E_Pdf->text().trimmed().toStdString();
    return p;
}

// Looks at the row only. A missing PDF name does not disable the button, because accept can tell
// the user what is lacking.
void EscolhaImpressaoNota::AtualizaBotoes() {
    Botoes->button(QDialogButtonBox::Ok)->setEnabled(L_Formularios->currentItem() != nullptr);
}

void EscolhaImpressaoNota::accept() {
    const PedidoImpressao p = Pedido();
    if (p.exportacao.empty()) return;
    // The path was trimmed by Pedido, so a field holding only spaces counts as empty here.
    if (p.destino == DestinoNota::Pdf && p.pdf.empty()) {
        qk::ui::MessageDlg("Informe o arquivo PDF em que a nota será gravada.", qk::ui::TMsgDlgType::mtWarning,
                           qk::ui::mbOK);
        E_Pdf->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace qk::host
