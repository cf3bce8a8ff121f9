/*
 * Sends chosen pages of a report to a printer or turns them into the bytes of a PDF, HTML or RTF
 * file. Printing and PDF export share print(), which paints page by page on a paged device; the
 * two text formats get the page list and write it themselves. Page numbers count from 1
 * throughout.
 */
#include "framework/report/output.h"

#include "framework/formats/files.h"
#include "framework/report/text_writers.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace obrix::report {
namespace {

std::vector<int> somePages(const Report& report, PageRange range, int copies = 1)
{
    auto pages = pagesToPrint(report, range, copies);
    if (pages.empty())
        throw Refusal(QString("V zadaném rozsahu není žádná strana. Počet stran sestavy: %1.").arg(report.pageCount()));
    return pages;
}

/// A printer may not have the paper that a page was made for; the page then shrinks to the paper that it has.
QRectF placeOn(const QPagedPaintDevice& device, const QPageLayout& wanted)
{
    // Both sizes are measured at the horizontal resolution so that they can be compared. The 1.0
    // in the scale prevents enlarging: a page of 297 x 420 mm on paper of 210 x 297 mm gets about
    // 0.707. The height is converted to the vertical resolution at the end.
    const QSizeF paper = device.pageLayout().fullRectPixels(device.logicalDpiX()).size();
    const QSizeF page = wanted.fullRectPixels(device.logicalDpiX()).size();
    const double scale = std::min({1.0, paper.width() / page.width(), paper.height() / page.height()});
    return {0, 0, page.width() * scale, page.height() * scale * device.logicalDpiY() / device.logicalDpiX()};
}

void setPaper(QPagedPaintDevice& device, const QPageLayout& wanted)
{
    if (!device.pageLayout().pageSize().isEquivalentTo(wanted.pageSize()))
        device.setPageSize(wanted.pageSize());
    device.setPageOrientation(wanted.orientation());
    device.setPageMargins({}, QPageLayout::Millimeter);
}

QByteArray pdfOf(const Report& report, PageRange range, const Progress& progress)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setTitle(report.title());
    writer.setCreator("Obrix");
    // The painter is ended inside print(), which completes the document before the buffer is read.
    print(report, writer, range, 1, progress);
    return file.data();
}

} // namespace

std::vector<int> pagesToPrint(const Report& report, PageRange range, int copies)
{
    std::vector<int> pages;
    for (int copy = 0; copy < copies; ++copy)
        for (int page = std::max(range.first, 1); page <= std::min(range.last, report.pageCount()); ++page)
            pages.push_back(page);
    return pages;
}

void print(const Report& report, QPagedPaintDevice& device, PageRange range, int copies, const Progress& progress)
{
    // The range is checked before the device is touched, so an empty one starts no job.
    const auto pages = somePages(report, range, copies);
    const Refusal failure("Tisk se nezdařil.", Refusal::Style::Stop);
    // Null for a PDF writer, which then skips the steps that only a printer has.
    auto* printer = dynamic_cast<QPrinter*>(&device);
    if (printer) {
        printer->setFullPage(true);
        printer->setDocName(report.title());
    }

    QPainter painter;
    try {
        // The reference matters: progress gets the page's index from its address within the
        // vector.
        for (const int& page : pages) {
            progress(&page - pages.data(), std::ssize(pages));
            // Paper settings apply to the page that is started next, so they come before begin()
            // or newPage(). The first page is started by begin(), the later ones by newPage().
            setPaper(device, report.pageLayout(page));
            if (!(painter.isActive() ? device.newPage() : painter.begin(&device)))
                throw failure;
            report.paint(painter, page, placeOn(device, report.pageLayout(page)));
        }
    } catch (...) {
        // Reached when a page fails and when progress cancels. Aborting keeps the printer from
        // finishing a partial job.
        if (printer && painter.isActive())
            printer->abort();
        throw;
    }
    // Some failures show only when the job is closed, after the last page was painted.
    if (!painter.end() || (printer && printer->printerState() == QPrinter::Error))
        throw failure;
}

std::optional<FileFormat> formatOfFile(const QString& path)
{
    const QString ending = QFileInfo(path).suffix().toLower();
    if (ending == "pdf")
        return FileFormat::Pdf;
    if (ending == "htm" || ending == "html")
        return FileFormat::Html;
    if (ending == "doc" || ending == "rtf")
        return FileFormat::Rtf;
    return {};
}

QByteArray exported(const Report& report, FileFormat format, PageRange range, const Progress& progress)
{
    if (format == FileFormat::Pdf)
        return pdfOf(report, range, progress);
    // The PDF branch has its range checked in print(); here somePages does it.
    return (format == FileFormat::Html ? htmlOf : rtfOf)(report, somePages(report, range), progress);
}

void exportFile(const Report& report, const QString& path, FileFormat format, PageRange range, const Progress& progress)
{
    // The content is complete before the file is touched, so a refusal or a cancelled export
    // leaves an existing file as it was.
    formats::writeBytes(path, exported(report, format, range, progress));
}

} // namespace obrix::report
