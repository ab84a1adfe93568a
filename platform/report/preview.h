#pragma once
// The preview window of a prepared report: maximised, zoomed to fit the page
// at first, with page navigation, zoom list, print and save as PDF.
#include <QDialog>
#include <QStringList>

#include "platform/report/page_model.h"

namespace qk::report {

class PreviewBar;
class Report;
class ReportViewer;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // The zoom list, in its order.
    enum class ZoomMode { WholePage, PageWidth, Percent50, Percent75, Percent100, Percent150, Percent200 };
    static QStringList ZoomCaptions();   // "Página Inteira", "Largura da Página", "50%", …

    explicit ReportPreview(ReportPages pages, QWidget* parent = nullptr);

    int PageCount() const;
    int CurrentPage() const;                                    // 1-based; 0 without pages
    QString PageText() const;                                   // "Página 2 de 3"
    void GoToPage(int pageNumber);                              // 1-based, clamped
    void FirstPage() { GoToPage(1); }
    void PriorPage() { GoToPage(CurrentPage() - 1); }
    void NextPage() { GoToPage(CurrentPage() + 1); }
    void LastPage() { GoToPage(PageCount()); }
    void SetZoomMode(ZoomMode m);
    ZoomMode CurrentZoomMode() const { return zoomMode_; }
    double ZoomFactor() const;                                  // 1.0 = 100 %

    const ReportPages& Pages() const;
    ReportViewer* Viewer() const { return viewer_; }

    // Where the save dialog proposes the PDF: the user's documents folder (the
    // home folder when there is none), never the working folder (the host may
    // run beside its database); the file named after the title.
    static QString SuggestedPdfPath(const QString& title);

    // Print dialog, then print. Save dialog, then PDF.
    void PrintWithDialog();
    void SavePdfWithDialog();

private:
    void UpdateControls();

    ZoomMode zoomMode_ = ZoomMode::WholePage;
    ReportViewer* viewer_ = nullptr;
    PreviewBar* bar_ = nullptr;
};

// Prepares the report and shows it in a modal, maximised preview window.
void PreviewReport(Report& report, QWidget* parent = nullptr);
// Prepares the report and prints it on the printer chosen in the print dialog
// (no dialog: the default printer). Returns false when the user cancelled.
bool PrintReport(Report& report, bool showDialog = true, QWidget* parent = nullptr);

} // namespace qk::report
