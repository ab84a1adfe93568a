#pragma once
// Where to save a PDF: Qt's own file dialog (the same on every desktop), whose
// texts follow the interface language through Qt's catalogues and whose file
// dates follow the default locale (the interface language's, set with them by
// qk::ui::InstallQtTranslations) instead of the machine's.
//
//   const QString path = AskPdfPath(this, ReportPreview::SuggestedPdfPath(title));
//   if (!path.isEmpty()) SavePdf(pages, path);
#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

namespace qk::report {

// The dialog, not yet shown ("Salvar como PDF", PDF files, the suggested file chosen).
std::unique_ptr<QFileDialog> MakePdfSaveDialog(QWidget* parent, const QString& suggested);

// Shows the dialog; the path chosen, or empty when the user cancelled.
QString AskPdfPath(QWidget* parent, const QString& suggested);

} // namespace qk::report
