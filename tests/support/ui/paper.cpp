/*
 * Stands in for real printers by keeping what is printed as text. print() records the chosen pages
 * of a report and can save it as a PDF, printRaw() records decoded bytes, and take() hands the
 * texts over.
 */
#include "support/ui/paper.h"

#include "framework/formats/code_page.h"
#include "support/ui/screen_text.h"

namespace obrix::test {

QString Paper::take()
{
    // The exchange empties the list, so each printout is given by one take() only.
    QStringList texts;
    for (const Printout& printout : std::exchange(printouts, {}))
        texts << printout.text;
    return texts.join('\n');
}

void Paper::print(const QString& printer, const Job& job)
{
    const std::vector<int> pages = report::pagesToPrint(job.report, job.pages, job.copies);
    QStringList texts;
    for (const int page : pages)
        texts << job.report.text(page);
    printouts.push_back({printer, pages, texts.join('\n')});
    layouts << job.report.layouts();
    // A job without pages adds an empty text, so there is one entry for every report.
    firstPages << texts.value(0);

    // Counted before saving, so numbers start at 1. Raw slips are not counted.
    ++reports_;
    if (!pdfFolder.isEmpty())
        report::exportFile(job.report, pdfFolder + '/' + QString::number(reports_) + ".pdf", report::FileFormat::Pdf);
    if (const QString stem = shotPath(reports_, job.report.title()); !stem.isEmpty())
        report::exportFile(job.report, stem + ".pdf", report::FileFormat::Pdf);
}

void Paper::printRaw(const QString& printer, const QByteArray& bytes)
{
    printouts.push_back({findOrDefault(printer), {}, formats::decode(bytes, formats::CodePage::Kamenicky), bytes});
}

} // namespace obrix::test
