#pragma once
// The component's preview: each page of a closed report on paper as it will
// come out of the printer (sheet.h), with page buttons, zoom, Print (to the
// printer or port that the component's settings name) and Save as PDF.
//
//   PrintPreview v(relatorio, [&](const Report& r) { rd.SendToPrinter(r); }, rd.PrintDestination());
//   v.exec();
#include <QDialog>

#include <functional>
#include <string>

#include "platform/dotmatrix/rdprint.h"

class QLabel;
class QScrollArea;

namespace qk::report {
class PreviewBar;
}

namespace qk::dotmatrix {

// The page being shown, painted at the preview's scale (its size is the paper's at that scale).
class SheetView : public QWidget {
public:
    explicit SheetView(QWidget* parent) : QWidget(parent) {}
    void Show(const Report* r, size_t page, double scale);
    double Dpi() const { return logicalDpiX() * scale_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const Report* report_ = nullptr;
    size_t page_ = 0;
    double scale_ = 1.0;
};

class PrintPreview : public QDialog {
    Q_OBJECT
public:
    // The zoom list, in its order (report::PreviewBar::ZoomCaptions).
    enum class Zoom { WholePage, PageWidth, P50, P75, P100, P150, P200 };

    // `print` sends the report to the printer (empty: Print is disabled);
    // `destination` names where it goes, for the button's hint and the status line.
    PrintPreview(Report report, std::function<void(const Report&)> print, std::string destination,
                          QWidget* parent = nullptr);

    int PageCount() const { return int(report_.pages.size()); }
    int CurrentPage() const { return PageCount() ? current_ + 1 : 0; }  // 1-based; 0 without pages
    QString PageText() const;                                    // "Página 2 de 3"
    void GoToPage(int page);                                        // 1-based, clamped
    void FirstPage() { GoToPage(1); }
    void PriorPage() { GoToPage(CurrentPage() - 1); }
    void NextPage() { GoToPage(CurrentPage() + 1); }
    void LastPage() { GoToPage(PageCount()); }

    void SetZoom(Zoom z);
    Zoom CurrentZoom() const { return zoom_; }
    // 1.0 shows the paper at its size (100 %); whole page and page width follow the window.
    double Scale() const;

    // Sends the report where the settings say; the status line says how it went.
    void Print();
    // Writes the report as PDF; false (and the status line says why) on failure.
    bool SavePdf(const QString& path);
    QString Status() const;     // the status line's text

    const Report& Contents() const { return report_; }

    report::PreviewBar* Bar;     // close, print, PDF, page buttons, zoom list
    QLabel* StatusLabel;
    SheetView* Sheet;     // the page being shown, at the zoom's size

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Refresh();
    void SavePdfWithDialog();

    Report report_;
    std::function<void(const Report&)> print_;
    std::string destination_;
    int current_ = 0;
    Zoom zoom_ = Zoom::PageWidth;
    QScrollArea* scroll_ = nullptr;
};

} // namespace qk::dotmatrix
