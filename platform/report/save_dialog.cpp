/*
 * Builds and runs the dialog that asks where to save a PDF. AskPdfPath has MakePdfSaveDialog
 * configure a Qt dialog and runs it modally, while a proxy model over the dialog's file list
 * rewrites its dates. The proxy needs Qt's own dialog, since a native one does not use Qt's
 * models.
 */
#include "platform/report/save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace qk::report {
namespace {

// The file list's "Date Modified" column in the default locale: Qt writes it
// in the system's, whatever the application's language.
class DatesInLanguage : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        constexpr int kDateColumn = 3;
        if (role == Qt::DisplayRole && index.column() == kDateColumn)
            if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
                // The index belongs to the proxy, so it must be mapped before the file model can
                // look it up.
                const QDateTime when = files->lastModified(mapToSource(index));
                if (when.isValid()) return QLocale().toString(when, QLocale::ShortFormat);
            }
        // Other roles and columns, and entries without a valid date, keep what the file model
        // gives.
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

std::unique_ptr<QFileDialog> MakePdfSaveDialog(QWidget* parent, const QString& suggested) {
    auto d = std::make_unique<QFileDialog>(parent, QStringLiteral("Salvar como PDF"), QFileInfo(suggested).absolutePath(),
                                           QStringLiteral("Arquivos PDF (*.pdf)"));
    d->setObjectName(QStringLiteral("DialogoSalvarPdf"));
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    d->setDefaultSuffix(QStringLiteral("pdf"));
    // The dialog is the proxy's parent and deletes it.
    d->setProxyModel(new DatesInLanguage(d.get()));
    d->selectFile(QFileInfo(suggested).fileName());
    return d;
}

QString AskPdfPath(QWidget* parent, const QString& suggested) {
    std::unique_ptr<QFileDialog> d = MakePdfSaveDialog(parent, suggested);
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return {};
    return d->selectedFiles().first();
}

} // namespace qk::report
