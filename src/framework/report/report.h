#pragma once

#include "framework/report/document.h"
#include "framework/report/layout_files.h"
#include "framework/values/progress.h"

#include <QPageLayout>

class QPainter;

namespace obrix::report {

struct Page;
struct Sheet;

/// Documents broken into pages, which count from 1. There is always at least one. Cheap to copy.
///
/// Making a report only finds where the pages break; the cells of a page are formatted when it is painted.
class Report {
public:
    /// Each document starts on a new page and numbers its own pages. Throws LayoutError, or what `progress` throws.
    explicit Report(const std::vector<Document>& documents, const Environment& environment = {},
                    const Progress& progress = {});
    explicit Report(const Document& document, const Environment& environment = {}, const Progress& progress = {});

    /// The first document's title, or else the name of its layout.
    const QString& title() const { return title_; }
    /// The layouts of the documents, in their order.
    const QStringList& layouts() const { return layouts_; }
    int pageCount() const;
    /// Paper and orientation, without margins: `fullRect(QPageLayout::Millimeter)` is the sheet.
    QPageLayout pageLayout(int page) const;

    /// Paints a page so that the whole sheet fills `target`. The paper itself is not painted.
    void paint(QPainter& painter, int page, const QRectF& target) const;
    /// What is on a page, for the writers of other formats.
    Sheet sheet(int page) const;
    /// The texts of a page, or of all pages: a line for each printed row, with " | " between its filled cells.
    QString text(int page) const;
    QString text() const;

private:
    const Page& pageAt(int page) const;

    QString title_;
    QStringList layouts_;
    std::shared_ptr<const std::vector<Page>> pages_;
};

/// Reads a layout without data, so it finds every fault but unknown fields. Throws LayoutError.
void checkLayout(const QString& name, const Environment& environment = {});

} // namespace obrix::report
