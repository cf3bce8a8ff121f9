/*
 * Lays the pages out as a column of pixel rectangles and paints those that meet the exposed area.
 * A new report, a new zoom and a resize all go through one rearrangement, which rebuilds the
 * rectangles and scroll ranges and then restores the reader's place. Scrolling works the other way
 * round and derives the current page from the scroll position. A flag holds that back while the
 * code itself moves the bars.
 */
#include "framework/ui/print/page_view.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

namespace obrix::ui {
namespace {

constexpr int margin = 14;
constexpr int scrollStep = 40;

QSizeF millimetresOf(const report::Report& report, int page)
{
    return report.pageLayout(page).fullRect(QPageLayout::Millimeter).size();
}

} // namespace

PageView::PageView()
{
    setFocusPolicy(Qt::StrongFocus);
    // A bar that came and went would change the width that the zoom depends on.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(scrollStep);
    horizontalScrollBar()->setSingleStep(scrollStep);
}

QSize PageView::sizeHint() const
{
    return {860, 560};
}

void PageView::setReport(const report::Report& report)
{
    report_ = report;
    // Done before arrange(), which uses page_ as an index into the old and the new sheets. On page
    // 8, a change to 3 pages leads to page 3.
    page_ = std::min(page_, report.pageCount());
    arrange();
}

void PageView::showPage(int page)
{
    if (sheets_.empty())
        return;
    // Near the end the bar stops before the wanted sheet reaches the top. Without the flag,
    // scrollContentsBy() would then replace page_ with the page it finds there.
    const QScopedValueRollback placing(placing_, true);
    page_ = std::clamp(page, 1, report_->pageCount());
    verticalScrollBar()->setValue(sheets_[page_ - 1].top() - margin);
}

void PageView::setZoom(int zoom)
{
    zoom_ = zoom;
    arrange();
}

void PageView::stepZoom(bool in)
{
    if (!report_)
        return;
    // The effective percentage, so that stepping also works from a fitted zoom: from 130 it goes
    // to 150 or 125. From exactly 100 it goes to 125 or 75, and past either end of the list
    // nothing happens.
    const int percent = qRound(100 * pixelsPerMillimetre() / lifeSize());
    const std::vector<int> steps = zoomSteps();
    const auto next = in ? std::ranges::upper_bound(steps, percent) : std::ranges::lower_bound(steps, percent);
    if (in ? next != steps.end() : next != steps.begin())
        setZoom(in ? *next : *std::prev(next));
}

double PageView::lifeSize() const
{
    return logicalDpiX() / 25.4;
}

double PageView::pixelsPerMillimetre() const
{
    if (zoom_ > 0)
        return lifeSize() * zoom_ / 100;
    const QSizeF sheet = millimetresOf(*report_, page_);
    // The floor of 50 pixels keeps the scale positive when the view is smaller than its margins.
    // Fitting a 210 mm sheet into a view 868 pixels wide gives (868 - 28) / 210 = 4 pixels per
    // millimetre.
    const QSize room = (viewport()->size() - QSize(2 * margin, 2 * margin)).expandedTo({50, 50});
    const double byWidth = room.width() / sheet.width();
    return zoom_ == fitWidth ? byWidth : std::min(byWidth, room.height() / sheet.height());
}

void PageView::placeSheets()
{
    const double scale = pixelsPerMillimetre();
    sheets_.clear();
    width_ = 0;
    int top = margin;
    for (int page = 1; page <= report_->pageCount(); ++page) {
        const QSize size = (millimetresOf(*report_, page) * scale).toSize();
        sheets_.emplace_back(QPoint(-size.width() / 2, top), size);
        width_ = std::max(width_, size.width() + 2 * margin);
        top += size.height() + margin;
    }
    // Changing a range can move the bar's value and so call scrollContentsBy(); arrange() has
    // placing_ set by then.
    verticalScrollBar()->setRange(0, std::max(0, top - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, width_ - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void PageView::arrange()
{
    if (!report_)
        return;
    const QScopedValueRollback placing(placing_, true);
    // Reads sheets_ at each call: the old layout before placeSheets(), the new one after it.
    const auto offset = [this] { return sheets_[page_ - 1].top() - margin; };
    // The place is kept as a fraction of the page's height. 300 pixels into a page of 600 is 0.5,
    // which becomes 600 pixels once the page is 1200 high.
    const double intoPage =
        sheets_.empty() ? 0 : double(verticalScrollBar()->value() - offset()) / sheets_[page_ - 1].height();
    placeSheets();
    verticalScrollBar()->setValue(offset() + qRound(intoPage * sheets_[page_ - 1].height()));
    viewport()->update();
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor(0x70, 0x76, 0x7e));
    // Sheets are centred on x = 0, so this is the middle of the content or of the view, whichever
    // is wider, less the scrolled distance.
    const QPoint origin(std::max(width_, viewport()->width()) / 2 - horizontalScrollBar()->value(),
                        -verticalScrollBar()->value());
    for (int page = 1; page <= std::ssize(sheets_); ++page) {
        const QRect sheet = sheets_[page - 1].translated(origin);
        // The 3 extra pixels are the shadow's.
        if (!sheet.adjusted(0, 0, 3, 3).intersects(event->rect()))
            continue;
        painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 70));
        painter.fillRect(sheet, Qt::white);
        painter.save();
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        report_->paint(painter, page, sheet);
        painter.restore();
    }
}

void PageView::resizeEvent(QResizeEvent*)
{
    arrange();
}

void PageView::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier))
        return QAbstractScrollArea::wheelEvent(event);
    stepZoom(event->angleDelta().y() > 0);
    if (moved)
        moved();
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (placing_ || sheets_.empty())
        return;
    const QScrollBar& bar = *verticalScrollBar();
    // The page a third of the way down counts as current. At the very end the lower edge decides,
    // or a short last page might never count.
    const int eye = bar.value() + (bar.value() == bar.maximum() ? viewport()->height() : viewport()->height() / 3);
    // The number of sheets that start at or above the eye is the page number: with tops at 14, 628
    // and 1242, an eye at 700 gives page 2.
    const auto below = std::ranges::upper_bound(sheets_, eye, {}, &QRect::top);
    const int page = std::max(1, static_cast<int>(below - sheets_.begin()));
    if (std::exchange(page_, page) != page && moved)
        moved();
}

} // namespace obrix::ui
