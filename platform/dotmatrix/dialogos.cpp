/*
 * Opens the two modal windows of the printing component and returns once the user closes them. The
 * setup window works on copies of the settings held in its fields, and writes them back to rd when
 * it is accepted.
 */
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "platform/dotmatrix/saidas.h"
#include "platform/dotmatrix/visualizacao.h"

namespace qk::dotmatrix {

void MostraPreview(const Relatorio& r, std::function<void(const Relatorio&)> imprime, const std::string& destino) {
    VisualizacaoImpressao v(r, std::move(imprime), destino);
    v.exec();
}

bool MostraDialogoSetup(TRDprint& rd) {
    QDialog d;
    d.setWindowTitle(QString::fromUtf8("Configuração da impressora"));
    // The fields belong to the dialog, which deletes them when it leaves scope; their values must
    // be read before that.
    auto* fila = new QLineEdit(QString::fromStdString(rd.Impressora), &d);
    auto* porta = new QLineEdit(QString::fromStdString(rd.PortaComunicacao), &d);
    auto* gerenciador = new QCheckBox(QString::fromUtf8("Usar o gerenciador de impressão"), &d);
    gerenciador->setChecked(rd.UsaGerenciadorImpr);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto* form = new QFormLayout(&d);
    form->addRow("Impressora:", fila);
    form->addRow("Porta:", porta);
    form->addRow(gerenciador);
    form->addRow(botoes);
    // Cancel, Esc or closing the window ends here with rd untouched. On OK the texts are stored as
    // typed, empty ones included.
    if (d.exec() != QDialog::Accepted) return false;
    rd.Impressora = fila->text().toStdString();
    rd.PortaComunicacao = porta->text().toStdString();
    rd.UsaGerenciadorImpr = gerenciador->isChecked();
    return true;
}

} // namespace qk::dotmatrix
