#include "framework/ui/printing.h"

#include "framework/data/books.h"
#include "framework/formats/printer_text.h"
#include "framework/ui/print/print_dialog.h"
#include "framework/ui/print/print_job.h"
#include "framework/ui/print/printers.h"

namespace obrix::ui {
namespace {

/// Takes the mark of an immediate print off the name.
bool takeMark(QString& layout)
{
    const bool marked = layout.startsWith('!') || layout.startsWith('\\');
    layout = layout.mid(marked ? 1 : 0).trimmed();
    return marked;
}

/// What is printed has mostly been stored already, so a failed print is reported and the command goes on.
void reportingFailure(const Zq& zq, const std::function<void()>& print)
{
    zq.attempt(print);
    zq.leaveIfEnded();
}

} // namespace

void tiskw(Books& books, const QString& layout, Dataset rows, report::Values values, report::Tables tables)
{
    tiskw(books, {report::Document{layout, std::move(rows), std::move(values), std::move(tables)}});
}

void tiskw(Books& books, std::vector<report::Document> documents)
{
    books.zq.clearWait();
    if (documents.empty())
        return;
    const bool atOnce = takeMark(documents.front().layout);
    for (report::Document& document : documents)
        takeMark(document.layout);

    const PrintJob job(books, std::move(documents));
    if (atOnce)
        reportingFailure(books.zq, [&] { job.print(job.mainLayout(), books.station.currentPrinter); });
    else
        fm_tiskw(job);
}

void exportReport(Books& books, report::Document document, const QString& path)
{
    const PrintJob job(books, {std::move(document)});
    job.exportTo(job.mainLayout(), path);
}

bool layoutExists(const Books& books, const QString& layout)
{
    return !report::findLayout(layout, books.station.searchFolders()).isEmpty();
}

QString programFooter(int language, const QString& version)
{
    const char* const made = language == 1   ? "Erstellt mit OBRIX, Version "
                             : language == 2 ? "Produced by OBRIX, version "
                                             : "Zpracováno programem OBRIX, verze ";
    return made + version;
}

void printText(Books& books, const QString& text, const QString& printer, PageLength length)
{
    Station& station = books.station;
    station.currentPrinter.clear();
    if (text.isEmpty())
        return;

    formats::PrinterSetup setup{.characterSet = station.cftko, .deviceCopy = station.cft98};
    if (length == PageLength::Shortened) {
        setup.startCodes = station.cftdp;
        setup.endCodes = station.cftds;
    }
    reportingFailure(books.zq, [&] {
        Printers& printers = printersOf(station);
        printers.printRaw(station.cft98 ? QString() : printers.find(printer), formats::printerJob(text, setup));
    });
}

} // namespace obrix::ui
