#pragma once
// A scrolling view of prepared report pages, one page at a time, with zoom.
// The preview window is built on it; forms with a preview of their own can
// place it in their layout.
#include <QScrollArea>

#include "platform/report/page_model.h"

namespace qk::report {

class ViewerPage;

class ReportViewer : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { WholePage, PageWidth, Percent };

    explicit ReportViewer(QWidget* parent = nullptr);

    void SetPages(ReportPages pages);
    const ReportPages& Pages() const { return pages_; }

    int PageCount() const { return pages_.Count(); }
    int CurrentPage() const { return pages_.Count() ? current_ + 1 : 0; }   // 1-based; 0 without pages
    void GoToPage(int pageNumber);                                         // 1-based, clamped
    void FirstPage() { GoToPage(1); }
    void PriorPage() { GoToPage(CurrentPage() - 1); }
    void NextPage() { GoToPage(CurrentPage() + 1); }
    void LastPage() { GoToPage(PageCount()); }

    // Whole page and page width follow the viewer's size; Percent keeps the
    // given percentage (100 = the page's size on paper).
    void SetZoomMode(ZoomMode m);
    void SetZoomPercent(double percent);
    ZoomMode CurrentZoomMode() const { return mode_; }
    double ZoomFactor() const;   // 1.0 = 100 %

signals:
    void PageChanged(int page, int count);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void UpdateView();

    ReportPages pages_;
    int current_ = 0;
    ZoomMode mode_ = ZoomMode::WholePage;
    double percent_ = 100;
    ViewerPage* page_ = nullptr;
};

} // namespace qk::report
