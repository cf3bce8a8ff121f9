/*
 * Distributes the strips of a document over pages. For each copy paginate() flows the body into
 * strips, and a Paginator stacks them from the top, opening a page only when something needs it.
 * Headers and footers are merely measured at that stage, to find the room between them;
 * Page::sheet() lays them out again from the page's scope, by when the page count is known.
 * Lengths are in millimetres.
 */
#include "framework/report/pagination.h"

#include "framework/report/block_flow.h"

namespace obrix::report {
namespace {

using Kind = Strip::Kind;

// Keeps rounding errors from pushing out a strip that exactly fills the page.
constexpr double tolerance = 0.01;
/// A strip up to this share of a page moves to the next page whole; a higher one is cut.
constexpr double movedWhole = 0.5;
// The body keeps this height even when header and footer leave less. It is also the room below
// which cutting a strip is not worthwhile.
constexpr double leastBodyHeight = 15;

QRectF areaOf(const Layout& layout)
{
    return QRectF({}, layout.paper).marginsRemoved(layout.margins);
}

Setting settingOf(const Layout& layout, const Scope& scope, const Progress& progress = {})
{
    return {areaOf(layout).left(), areaOf(layout).width(), layout.style, scope, progress};
}

Strip marginal(const Blocks& blocks, const Layout& layout, const Scope& scope)
{
    return flowTogether(blocks, settingOf(layout, scope));
}

/// Fills pages with the strips of one copy of a document.
class Paginator {
public:
    // Pages of earlier copies or documents may be in the vector already; numbering starts after
    // them.
    Paginator(std::shared_ptr<const Layout> layout, Scope scope, std::vector<Page>& pages)
        : layout_(std::move(layout)), scope_(std::move(scope)), pages_(pages), firstPage_(pages.size())
    {}

    void run(Strips strips)
    {
        const std::size_t before = pages_.size();
        for (std::size_t i = 0; i < strips.size(); ++i) {
            Strip& strip = strips[i];
            // A break only closes the page. The next strip opens one if it needs it, so breaks in
            // a row leave no blank pages between them.
            if (strip.kind == Kind::NewPage || strip.kind == Kind::OwnNumbers) {
                closePage();
                if (strip.kind == Kind::OwnNumbers)
                    finishNumbers();
                overflowed_ = false;
                pagedGroup_ = strip.cursor;
            } else if (strip.kind == Kind::Content) {
                // Strips that keep together are judged once, at the first of them. The strip
                // before has been moved away by now, but its flag is still readable. An empty page
                // is not left, as the next would offer no more room.
                const bool startsRun = i == 0 || !strips[i - 1].keepsWithNext;
                if (open_ && startsRun && !isEmpty() && movesOn(std::span(strips).subspan(i)))
                    overflow();
                addContent(std::move(strip));
            } else {
                addRoom(std::move(strip));
            }
        }
        // A copy without content still gets one page, which carries the header and footer.
        if (pages_.size() == before)
            openPage(scope_.cursors.front());
        closePage();
        finishNumbers();
    }

private:
    bool isEmpty() const { return pages_.back().strips.empty(); }
    double room() const { return bottom_ - y_ + tolerance; }

    /// Whether the strips that keep together at the front had better start the next page.
    bool movesOn(std::span<const Strip> strips) const
    {
        double height = 0;
        const Strip* heads = heads_;
        for (const Strip& strip : strips) {
            height += strip.height + (strip.heads && strip.heads.get() != heads ? strip.heads->height : 0);
            heads = strip.heads.get();
            if (!strip.keepsWithNext)
                break;
        }
        return height > room() && height <= (bottom_ - top_) * movedWhole;
    }

    void addRoom(Strip strip)
    {
        // Space that would fall at the top of a page is dropped after an overflow, but kept after
        // a forced break. Space without height opens no page.
        if (!open_ && (overflowed_ || strip.height == 0) && strip.kind == Kind::Space)
            return;
        if (!open_)
            openPage(strip.cursor);
        // Strips placed from this index on are pushed down to the foot when the page closes.
        if (strip.kind == Kind::Fill)
            fillFrom_ = pages_.back().strips.size();
        y_ = std::min(bottom_, y_ + strip.height);
        // Unless the gap belongs to the same heads, they lapse, and the next strip that has heads
        // prints them again.
        heads_ = strip.heads.get() == heads_ ? heads_ : nullptr;
    }

    void addContent(Strip strip)
    {
        while (true) {
            if (!open_)
                openPage(strip.cursor);
            const bool fresh = isEmpty();
            const bool needsHeads = strip.heads && strip.heads.get() != heads_;
            const double height = strip.height + (needsHeads ? strip.heads->height : 0);
            // A strip that does not begin with a cell moves whole whenever it fits an empty page;
            // one that does moves only up to half a page. With a body of 240, a text of 150 moves
            // on and a row of 150 is cut.
            const bool fitsNextPage = height <= bottom_ - top_ && !strip.boxes.empty() && !strip.boxes.front().isCell;
            const bool staysWhole = fitsNextPage || height <= (bottom_ - top_) * movedWhole || room() < leastBodyHeight;
            // An empty page is never left here, otherwise a strip taller than a page would go
            // round forever.
            if (!fresh && height > room() && staysWhole) {
                overflow();
                continue;
            }
            if (needsHeads)
                place(*strip.heads);
            heads_ = strip.heads.get();
            // On a page reached by overflow, the headings are repeated under the heads before the
            // strip continues.
            if (fresh && strip.headings && overflowed_)
                for (const Strip& heading : *strip.headings)
                    place(heading);
            if (strip.height <= std::max(room(), leastBodyHeight / 2))
                return place(std::move(strip));
            // The piece cut off is placed and the rest goes round again. On an empty body of 240,
            // a strip of 300 leaves about 60 for the next page. The minimum of 7.5 lets the cut
            // advance even when the heads have used up the room.
            place(cutTop(strip, std::max(room(), leastBodyHeight / 2)));
            overflow();
        }
    }

    void place(Strip strip)
    {
        const double height = strip.height;
        pages_.back().strips.push_back({std::move(strip), y_});
        y_ += height;
    }

    /// Sums in a header or footer run over the group that has the page to itself, or else over all rows.
    Cursor widened(Cursor cursor) const
    {
        // With a paged group of rows 10 to 20, a cursor at 12 to 13 becomes 10 to 20; a cursor
        // outside the group, or in another order, is widened to all rows.
        const bool inGroup =
            cursor.order == pagedGroup_.order && cursor.from >= pagedGroup_.from && cursor.to <= pagedGroup_.to;
        const int all = cursor.order ? static_cast<int>(cursor.order->size()) : scope_.cursors.front().to;
        cursor.from = inGroup ? pagedGroup_.from : 0;
        cursor.to = inGroup ? pagedGroup_.to : all;
        return cursor;
    }

    void openPage(const Cursor& cursor)
    {
        Page& page = pages_.emplace_back(Page{layout_, scope_});
        page.scope.cursors.front() = widened(cursor);
        // The count is not known yet; until it is, assume that more pages follow.
        page.scope.page = static_cast<int>(pages_.size() - firstPage_);
        page.scope.pages = page.scope.page + 1;
        const QRectF area = areaOf(*layout_);
        y_ = top_ = area.top() + marginal(layout_->header, *layout_, page.scope).height;
        double footer = marginal(layout_->footer, *layout_, page.scope).height;
        // Now measured as if this were the last page. A footer may differ there, so the larger
        // height is reserved: 12 and 20 give 20.
        page.scope.pages = page.scope.page;
        footer = std::max(footer, marginal(layout_->footer, *layout_, page.scope).height);
        bottom_ = std::max(area.bottom() - footer, top_ + leastBodyHeight);
        heads_ = nullptr;
        open_ = true;
    }

    void closePage()
    {
        // The unused height goes above the strips marked by fillFrom_: with y_ at 200 and bottom_
        // at 250 they move down by 50.
        if (open_ && fillFrom_)
            for (Page::Placed& placed : std::span(pages_.back().strips).subspan(*fillFrom_))
                placed.top += std::max(0.0, bottom_ - y_);
        fillFrom_.reset();
        open_ = false;
    }

    void overflow()
    {
        // What should stand at the foot does so on the next page, when none of it had room on this one.
        const bool fillPending = fillFrom_ == pages_.back().strips.size();
        // Closing clears fillFrom_, so the check comes before it and the new mark, index 0 of the
        // coming page, after it.
        closePage();
        if (fillPending)
            fillFrom_ = 0;
        overflowed_ = true;
    }

    void finishNumbers()
    {
        // The pages since the last restart learn their common count. Moving firstPage_ to the end
        // then makes the next page number 1.
        for (Page& page : std::span(pages_).subspan(firstPage_))
            page.scope.pages = static_cast<int>(pages_.size() - firstPage_);
        firstPage_ = pages_.size();
    }

    std::shared_ptr<const Layout> layout_;
    Scope scope_;
    std::vector<Page>& pages_;
    /// The page that bears number 1.
    std::size_t firstPage_;
    bool open_ = false;
    /// The last page ended because it was full.
    bool overflowed_ = false;
    double top_ = 0;
    double bottom_ = 0;
    double y_ = 0;
    /// The column heads in force on this page.
    const Strip* heads_ = nullptr;
    std::optional<std::size_t> fillFrom_;
    // The rows carried by the latest page break; widened() compares cursors with them.
    Cursor pagedGroup_;
};

/// Moves the last page onto the lower half of the one before it, if both are short enough.
void shareSheet(std::vector<Page>& pages)
{
    Page &upper = pages[pages.size() - 2], &lower = pages.back();
    const Layout& layout = *upper.layout;
    const double half = layout.paper.height() / 2;
    const auto isShort = [&](const Page& page) {
        // Leaves 3 mm clear above the cut: on paper 297 high, half is 148.5 and the last strip
        // must end by 145.5.
        return page.strips.empty() || page.strips.back().top + page.strips.back().strip.height <= half - 3;
    };
    if (!isShort(upper) || !isShort(lower))
        return;

    const Style cutLine{.color = grey, .frame = {.sides = BottomSide, .dashed = true, .pen = hairPen}};
    const QRectF area = areaOf(layout);
    // The box is 1 high and only its bottom side is drawn, so the line falls exactly on the half.
    upper.strips.push_back({{.height = 1, .boxes = {{{area.left(), 0, area.width(), 1}, cutLine}}}, half - 1});
    // The lower page is removed below and gets no sheet of its own, so its header is added here as
    // a strip, with the lower page's scope.
    upper.strips.push_back({marginal(layout.header, layout, lower.scope), half + area.top()});
    for (Page::Placed& placed : lower.strips)
        upper.strips.push_back({std::move(placed.strip), placed.top + half});
    pages.pop_back();
}

} // namespace

Sheet Page::sheet() const
{
    Sheet sheet{layout->paper, areaOf(*layout)};
    sheet.bands.push_back({.boxes = marginal(layout->header, *layout, scope).boxesAt(sheet.area.top())});
    bool firstRow = true;
    for (const auto& [strip, top] : strips) {
        sheet.bands.push_back({strip.role, strip.boxesAt(top, firstRow)});
        // The first strip on the page that has makeBoxes is laid out as the first row; strips
        // without it leave the flag set.
        firstRow = firstRow && !strip.makeBoxes;
    }
    const Strip footer = marginal(layout->footer, *layout, scope);
    sheet.bands.push_back({.boxes = footer.boxesAt(sheet.area.bottom() - footer.height)});
    return sheet;
}

void paginate(const std::shared_ptr<const Layout>& layout, const Progress& progress, std::vector<Page>& pages)
{
    Scope scope = layout->start;
    std::size_t pairStart = pages.size();
    for (scope.copy = 1; scope.copy <= layout->copies; ++scope.copy) {
        Strips strips;
        flow(layout->body, settingOf(*layout, scope, progress), strips);
        Paginator(layout, scope, pages).run(std::move(strips));
        // Copies are paired 1 with 2, 3 with 4. A copy makes at least one page, so two pages since
        // pairStart mean one from each, and only then can they share a sheet.
        if (layout->twice && scope.copy % 2 == 0) {
            if (pages.size() == pairStart + 2)
                shareSheet(pages);
            pairStart = pages.size();
        }
    }
}

} // namespace obrix::report
