/*
 * Writes errors to a text file and, where there is one, to a table, and administrative events to
 * another table. The text entry is written at once; a row is filled at once too, but appending it
 * is left to the store for after the transaction. A failed append of an event becomes an error
 * entry, while a failed append of an error ends silently, so the two cannot call each other in
 * circles.
 */
#include "framework/data/logs.h"

#include "framework/data/books.h"
#include "framework/formats/code_page.h"
#include "framework/values/text.h"

#include <QFile>
#include <QFileInfo>

namespace obrix::inline data {

namespace {

void appendEntry(const Station& station, const QString& text)
{
    // The line break comes first, so an entry starts on a line of its own whatever the file ended
    // with. The time takes 19 characters, and padding to 20 leaves one space before the text.
    const QString entry = "\r\n" + padRight(station.clock.now().toString("dd.MM.yyyy-HH:mm:ss"), 20) + text;
    QFile log(station.path("chyby.!!!"));
    if (log.open(QIODevice::Append))
        log.write(formats::encode(entry, formats::CodePage::Windows1250));
}

void appendRow(Station& station, const Chyby& row)
{
    // A failure to open this table must not be logged into it.
    auto openingFailed = std::exchange(station.store.openingFailed, [](const QString&) {});
    try {
        Table<Chyby> errors(station.store.table(station.searchFolders(), "CHYBY"));
        if (errors.exists())
            errors.append(row);
    } catch (const std::exception&) {
        // The text file has the entry.
    }
    station.store.openingFailed = std::move(openingFailed);
}

void appendEvent(Station& station, Table<Akce> events, const QString& folder, Akce event)
{
    try {
        if (!events.exists()) {
            // A company folder that is not there cannot be reached, as on a drive that is not connected: a new folder
            // in its place would take the event where nobody looks for it.
            if (!QFileInfo(folder).isDir())
                throw Error("Složka " + folder + " není přístupná.");
            station.store.create(folder, events.name(), Akce::structure().fields(), indexesOf(Akce::structure()));
        }
        events.transaction([&] {
            // Deleted rows count too, so their numbers are not given again: if the highest is 7,
            // even on a deleted row, the next is 8. An empty table starts at 1.
            event.id = events.all().withDeleted().max(Akce::Id).value_or(0) + 1;
            events.append(event);
        });
    } catch (const std::exception& error) {
        logError(station, {ErrorNumber::file, loggedText(error), "uloz_akci"});
    }
}

} // namespace

void logError(Station& station, ErrorReport report)
{
    // Line breaks become spaces, which keeps an entry on one line of the log.
    for (QString* text : {&report.message, &report.program})
        *text = text->isEmpty() ? "Hlášení nepředáno" : text->replace('\r', ' ').replace('\n', ' ');
    // Added after the check for an empty message, so a report with nothing but a detail still gets
    // the substitute text in front of it.
    if (!report.detail.isEmpty())
        report.message += " (" + report.detail.replace('\r', ' ').replace('\n', ' ') + ")";
    appendEntry(station, "Chyba:" + padLeft(report.number, 5) + " - " + report.message + " PROGRAM: " + report.program);

    const Chyby row{.datum = station.clock.now(),
                    .cislo = report.number,
                    .text = report.message,
                    .program = report.program,
                    .uzivatel = station.uz_cislo,
                    .verze = station.zq_verze};
    station.store.afterTransaction([&station, row] { appendRow(station, row); });
}

void logErrorAnswer(const Station& station, bool goesOn)
{
    appendEntry(station, goesOn ? "POKRAČOVÁNÍ V PROGRAMU" : "PROGRAM UKONČEN");
}

void uloz_akci(Books& books, const QString& kind, const QString& text, const QString& attachment)
{
    Station& station = books.station;
    if (!station.ukladat_akce)
        return;
    const Akce event{.cas = station.clock.now(),
                     .uzivatel = station.uz_cislo,
                     .stanice = station.name,
                     .druh = kind,
                     .popis = text,
                     .priloha = attachment};
    // The work runs later, so it holds the table, folder and event itself and not `books`; the
    // station is held by reference and must still exist then.
    station.store.afterTransaction([&station, events = books.use<Akce>("AKCE"), folder = books.folder, event] {
        appendEvent(station, events, folder, event);
    });
}

} // namespace obrix::inline data
