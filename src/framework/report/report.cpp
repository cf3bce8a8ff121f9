/*
 * Breaks documents into pages up front and answers later questions from that list. The constructor
 * reads the layout of each document and paginates it into one vector, which is then held as const
 * and shared by copies of the report. Painting, sheets and texts reach a page through pageAt(),
 * which checks its number, and ask that page for its sheet on every call.
 */
#include "framework/report/report.h"

#include "framework/report/pagination.h"
#include "framework/report/painting.h"

namespace obrix::report {

Report::Report(const std::vector<Document>& documents, const Environment& environment, const Progress& progress)
{
    ensure(!documents.empty(), "a report has a document");
    auto pages = std::make_shared<std::vector<Page>>();
    for (const Document& document : documents) {
        const auto layout = std::make_shared<const Layout>(readLayout(document.layout, &document, environment));
        // A print job and a file need a name, and a layout without a title is still known by its own.
        if (pages->empty())
            title_ = layout->title.isEmpty() ? document.layout : layout->title;
        layouts_ << document.layout;
        // With several documents the progress counts documents, and paginate() gets an empty
        // Progress so that the two scales don't mix. A single document hands the caller's progress
        // on instead. The loop variable is a reference into the vector, so the pointer difference
        // is its index: the third of five reports 2 of 5.
        if (documents.size() > 1)
            progress(&document - documents.data(), std::ssize(documents));
        paginate(layout, documents.size() > 1 ? Progress() : progress, *pages);
    }
    pages_ = std::move(pages);
}

Report::Report(const Document& document, const Environment& environment, const Progress& progress)
    : Report(std::vector{document}, environment, progress)
{}

int Report::pageCount() const
{
    return static_cast<int>(pages_->size());
}

QPageLayout Report::pageLayout(int page) const
{
    const QSizeF paper = pageAt(page).layout->paper;
    const bool landscape = paper.width() > paper.height();
    // QPageSize takes the paper upright and the orientation turns it, so a sheet of 297 × 210 mm
    // is passed as 210 × 297 with Landscape.
    return {QPageSize(landscape ? paper.transposed() : paper, QPageSize::Millimeter),
            landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
            {},
            QPageLayout::Millimeter};
}

void Report::paint(QPainter& painter, int page, const QRectF& target) const
{
    paintSheet(painter, sheet(page), target);
}

Sheet Report::sheet(int page) const
{
    return pageAt(page).sheet();
}

QString Report::text(int page) const
{
    QString text;
    for (const Band& band : sheet(page).bands) {
        // Rows are keyed by their top in tenths of a millimetre, so boxes at 19.98 and 20.02 both
        // get 200 and share a line. The map puts the rows in order from the top, while the cells
        // of a row stay in the order of the band's boxes.
        std::map<long, QStringList> lines;
        for (const Box& box : band.boxes)
            if (!box.text.isEmpty())
                lines[std::lround(box.rect.top() * 10)] << box.plainText();
        for (const auto& [top, cells] : lines)
            text += cells.join(" | ") + u'\n';
    }
    return text;
}

QString Report::text() const
{
    QString all;
    for (int page = 1; page <= pageCount(); ++page)
        all += text(page);
    return all;
}

const Page& Report::pageAt(int page) const
{
    ensure(page >= 1 && page <= pageCount(), "the report has the page");
    return (*pages_)[page - 1];
}

void checkLayout(const QString& name, const Environment& environment)
{
    // The layout that was read is dropped, since a caller needs just the exception, if there is
    // one.
    readLayout(name, nullptr, environment);
}

} // namespace obrix::report
