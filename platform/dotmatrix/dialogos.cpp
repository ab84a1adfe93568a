#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/dotmatrix/saidas.h"

namespace qk::dotmatrix {

void MostraPreview(const Relatorio& r) {
    QDialog d;
    d.setWindowTitle(QString::fromUtf8("Visualização da impressão"));
    auto* texto = new QPlainTextEdit(&d);
    texto->setReadOnly(true);
    texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    texto->setPlainText(QString::fromStdString(TextoCaptura(r)));
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, &d);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto* lay = new QVBoxLayout(&d);
    lay->addWidget(texto);
    lay->addWidget(botoes);
    d.resize(1000, 700);
    d.exec();
}

bool MostraDialogoSetup(TRDprint& rd) {
    QDialog d;
    d.setWindowTitle(QString::fromUtf8("Configuração da impressora"));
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
    if (d.exec() != QDialog::Accepted) return false;
    rd.Impressora = fila->text().toStdString();
    rd.PortaComunicacao = porta->text().toStdString();
    rd.UsaGerenciadorImpr = gerenciador->isChecked();
    return true;
}

} // namespace qk::dotmatrix
