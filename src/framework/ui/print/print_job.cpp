/*
 * Holds the documents of one print request and turns them into pages, a printed job or an exported
 * file. Construction adds the company's heading to every document. Printing and exporting both
 * paginate first, on copies of the documents in which the chosen layout replaces the standard one.
 * The stored documents therefore stay as they were, and one job can serve several layouts in turn.
 */
#include "framework/ui/print/print_job.h"

#include "framework/data/books.h"
#include "framework/data/translation.h"
#include "framework/ui/messages.h"
#include "framework/ui/print/printers.h"
#include "framework/ui/printing.h"
#include "framework/values/text.h"

namespace obrix::ui {
namespace {

report::Values headingOf(Books& books)
{
    const Station& station = books.station;
    // Without the table an empty row stands in, which leaves the company's name and number blank.
    const Dod dod = books.dod.exists() ? books.dod.row() : Dod{};
    const QString time = station.clock.now().toString("dd.MM.yyyy hh:mm");
    // A company number of 0 gives no text at all; others are filled with zeros to 8 digits, 123456
    // to 00123456.
    return {{"company", (dod.dna1 + ' ' + dod.dna2).trimmed()},
            {"company_id", dod.dico == 0 ? QString() : tx(station, "IČO:") + ' ' + zeroFilled(dod.dico, 8)},
            {"period", station.urok1.toString() + " - " + station.urok2.toString()},
            {"footer", station.sest_en ? programFooter(2, station.zq_verze) : station.zqtext},
            {"printed", station.uz_jmeno.isEmpty() ? time : time + ", " + station.uz_jmeno},
            {"account_digits", station.cfpau + 3}};
}

bool sameName(const QString& a, const QString& b)
{
    // Surrounding spaces and case do not count: " Invoice " equals "INVOICE".
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

void addMissing(report::Values& values, const report::Values& defaults)
{
    // What the document brings wins. The search goes through sameName() rather than the key, so a
    // given "Company" also keeps out the default "company".
    for (const auto& entry : defaults)
        if (std::ranges::none_of(values, [&](const auto& given) { return sameName(given.first, entry.first); }))
            values.insert(entry);
}

Refusal exportFailure(const QString& reason)
{
    return Refusal(reason + " Export nebyl proveden.", Refusal::Style::Warning, "Upozornění ... ");
}

} // namespace

// At least one document is required, as at(0) throws on an empty list. The layout is read from
// documents_ because the parameter has been moved from by then. The translating function keeps a
// reference to books, which must outlive the job.
PrintJob::PrintJob(Books& books, std::vector<report::Document> documents)
    : books_(books), documents_(std::move(documents)), standardLayout_(documents_.at(0).layout),
      environment_{books.station.searchFolders(), [&books](const QString& text) { return tx(books.station, text); }}
{
    // Taken once, so all documents carry the same time, that of the job's creation, however late
    // they are printed.
    const report::Values heading = headingOf(books);
    for (report::Document& document : documents_)
        addMissing(document.values, heading);
}

bool PrintJob::exists(const QString& layout) const
{
    return layoutExists(books_, layout);
}

std::vector<Variant> PrintJob::userVariants() const
{
    // The order by Poradi decides which main variant is the first. Rows for other reports or
    // without a layout name are passed over, and without the table there are no variants.
    const auto table = books_.zq.use<Ureporty>("UREPORTY", Access::ReadOnly);
    std::vector<Variant> variants;
    if (table.exists())
        for (const Ureporty& row : table.all().orderBy(Ureporty::Poradi).rows())
            if (sameName(row.report, standardLayout_) && !row.ureport.isEmpty())
                variants.push_back({row.upopis, row.ureport.trimmed(), row.uhlavni});
    return variants;
}

std::vector<Variant> PrintJob::variants() const
{
    // The standard layout is first without a check, so the list is never empty and the dialog can
    // count on its position.
    std::vector<Variant> variants{{"Základní sestava", standardLayout_}};
    for (const Variant& variant : userVariants())
        if (exists(variant.layout))
            variants.push_back(variant);
    return variants;
}

QString PrintJob::mainLayout() const
{
    const std::vector<Variant> variants = userVariants();
    const auto main = std::ranges::find_if(variants, &Variant::main);
    // Only the first main variant is tried. variants() drops missing layouts beforehand, so the
    // dialog may start on a later main one where this returns the standard layout.
    return main != variants.end() && exists(main->layout) ? main->layout : standardLayout_;
}

std::vector<report::Document> PrintJob::documentsIn(const QString& layout) const
{
    std::vector<report::Document> documents = documents_;
    // Documents with a layout of their own keep it: with standard A, the layouts A, B, A become X,
    // B, X for X.
    for (report::Document& document : documents)
        if (sameName(document.layout, standardLayout_))
            document.layout = layout;
    return documents;
}

report::Report PrintJob::paginate(const QString& layout) const
{
    ProgressWindow window(books_, "Příprava tiskové sestavy", true);
    return report::Report(documentsIn(layout), environment_, window.progress());
}

void PrintJob::print(const QString& layout, const QString& printer, report::PageRange pages, int copies) const
{
    Printers& printers = printersOf(books_.station);
    // Comes before the pagination, so a station without printers is refused before any long work.
    // The current printer stays changed even if a later step fails.
    const QString name = books_.station.currentPrinter = printers.findOrDefault(printer);
    const report::Report report = paginate(layout);
    ProgressWindow window(books_, "Tisk sestavy", true);
    printers.print(name, {report, pages, copies, window.progress()});
}

void PrintJob::exportTo(const QString& layout, const QString& path, report::PageRange pages) const
{
    // Checked first, so that an unknown ending costs no pagination.
    const auto format = report::formatOfFile(path);
    if (!format)
        throw exportFailure("Neznámé chyba během exportu tiskové sestavy do souboru.");
    // Outside the try block, so that a file error during pagination is not reported as an
    // inaccessible target.
    const report::Report report = paginate(layout);
    try {
        ProgressWindow window(books_, "Export tiskové sestavy do souboru", true);
        report::exportFile(report, path, *format, pages, window.progress());
    } catch (const FileError&) {
        throw exportFailure("Cílový soubor není přístupný.");
    }
}

} // namespace obrix::ui
