#pragma once

#include "framework/report/output.h"

namespace obrix::inline data {
class Books;
}

namespace obrix::ui {

/// A layout in which a report can be printed.
struct Variant {
    QString caption;
    QString layout;
    bool main = false;
};

/// The documents of one call of the print entry, under the company's heading, and what can be done with them. Long
/// work shows its progress and can be cancelled. Whatever fails throws Refusal.
class PrintJob {
public:
    PrintJob(Books& books, std::vector<report::Document> documents);

    Books& books() const { return books_; }
    const report::Environment& environment() const { return environment_; }

    /// The standard layout, then the user's variants from `UREPORTY` whose layouts exist.
    std::vector<Variant> variants() const;
    /// What prints without the dialog: the first main variant, or the standard layout when that one's is missing.
    QString mainLayout() const;

    /// The documents with `layout` in place of the standard one.
    std::vector<report::Document> documentsIn(const QString& layout) const;
    report::Report paginate(const QString& layout) const;

    /// Makes the printer the station's current one. A name that no printer has means the default printer.
    void print(const QString& layout, const QString& printer, report::PageRange pages = {}, int copies = 1) const;
    /// The format follows from the file's ending.
    void exportTo(const QString& layout, const QString& path, report::PageRange pages = {}) const;

private:
    std::vector<Variant> userVariants() const;
    bool exists(const QString& layout) const;

    Books& books_;
    std::vector<report::Document> documents_;
    QString standardLayout_;
    report::Environment environment_;
};

} // namespace obrix::ui
