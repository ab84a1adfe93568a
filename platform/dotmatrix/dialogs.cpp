/*
 * Runs the preview and the printer setup as modal windows, built on the stack so that they and
 * their child widgets are gone on return. Setup edits rd in one step at the end, so a cancelled
 * dialog leaves no half-changed settings.
 */
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "platform/dotmatrix/outputs.h"
#include "platform/dotmatrix/preview.h"

namespace qk::dotmatrix {

void ShowPreview(const Report& r, std::function<void(const Report&)> print, const std::string& destination) {
    // The preview takes the report by value and shows its own copy; print is moved in and receives
    // that copy.
    PrintPreview v(r, std::move(print), destination);
    v.exec();
}

bool ShowSetupDialog(TRDprint& rd) {
    QDialog d;
    d.setWindowTitle(QString::fromUtf8("Configuração da impressora"));
    auto* queue = new QLineEdit(QString::fromStdString(rd.Printer), &d);
    auto* port = new QLineEdit(QString::fromStdString(rd.Port), &d);
    auto* manager = new QCheckBox(QString::fromUtf8("Usar o gerenciador de impressão"), &d);
    manager->setChecked(rd.UsePrintManager);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto* form = new QFormLayout(&d);
    form->addRow("Impressora:", queue);
    form->addRow("Porta:", port);
    form->addRow(manager);
    form->addRow(buttons);
    if (d.exec() != QDialog::Accepted) return false;
    rd.Printer = queue->text().toStdString();
    rd.Port = port->text().toStdString();
    rd.UsePrintManager = manager->isChecked();
    // True tells the caller that OK was pressed, even when no value differs from before.
    return true;
}

} // namespace qk::dotmatrix
