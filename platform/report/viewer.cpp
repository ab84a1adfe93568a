/*
 * Shows prepared report pages one at a time in a scroll area. The setters change the pages,
 * position or zoom and then call UpdateView, which hands the current page and computed zoom to the
 * child widget and emits PageChanged. That widget resizes itself, so the scroll area knows what to
 * scroll, and paints in page units scaled to the screen.
 */
#include "platform/report/viewer.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/report/render.h"

namespace qk::report {

// The current page, painted at the viewer's zoom.
class ViewerPage : public QWidget {
public:
    explicit ViewerPage(QWidget* parent) : QWidget(parent) {}
    void Show(const ReportPage* page, double zoom)
    {
        page_ = page;
        zoom_ = zoom;
        // zoom_ must be set first, because Scale reads it. Without a page the widget shrinks to
        // one pixel.
        const double s = Scale();
        resize(page ? QSize(qRound(page->size.width() * s), qRound(page->size.height() * s)) : QSize(1, 1));
        update();
    }
    double Scale() const { return zoom_ * logicalDpiX() / kDesignDpi; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!page_) return;
        p.scale(Scale(), Scale());
        PaintPage(p, *page_);
    }

private:
    const ReportPage* page_ = nullptr;
    double zoom_ = 1.0;
};

ReportViewer::ReportViewer(QWidget* parent) : QScrollArea(parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    page_ = new ViewerPage(this);
    setWidget(page_);
    UpdateView();
}

void ReportViewer::SetPages(ReportPages pages)
{
    pages_ = std::move(pages);
    current_ = 0;
    UpdateView();
}

void ReportViewer::GoToPage(int pageNumber)
{
    if (pages_.Count() == 0) return;
    // PriorPage on page 1 asks for 0, which becomes page 1, index 0.
    current_ = std::clamp(pageNumber, 1, pages_.Count()) - 1;
    UpdateView();
    verticalScrollBar()->setValue(0);
}

void ReportViewer::SetZoomMode(ZoomMode m)
{
    mode_ = m;
    UpdateView();
}

void ReportViewer::SetZoomPercent(double percent)
{
    mode_ = ZoomMode::Percent;
    percent_ = std::max(1.0, percent);
    UpdateView();
}

double ReportViewer::ZoomFactor() const
{
    if (mode_ == ZoomMode::Percent) return percent_ / 100.0;
    if (pages_.Count() == 0) return 1.0;
    const QSizeF page = pages_[current_].size * (logicalDpiX() / kDesignDpi);
    const QSize area = viewport()->size() - QSize(8, 8);
    const double fitW = area.width() / page.width();
    if (mode_ == ZoomMode::PageWidth) return std::max(0.05, fitW);
    return std::max(0.05, std::min(fitW, area.height() / page.height()));
}

void ReportViewer::UpdateView()
{
    // The widget keeps a pointer into pages_, so it must be given a new one whenever pages_
    // changes.
    page_->Show(pages_.Count() ? &pages_.pages[size_t(current_)] : nullptr, ZoomFactor());
    emit PageChanged(CurrentPage(), PageCount());
}

void ReportViewer::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    // A fixed percentage does not depend on the viewer's size.
    if (mode_ != ZoomMode::Percent) UpdateView();
}

} // namespace qk::report
