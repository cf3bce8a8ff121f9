/*
 * Loads one run of rows for one desk from a pair of DBF files and then marks what was taken.
 * Everything that can be refused without the user is checked first; the question comes next, and
 * the rows are stored only after it. Each refusal is thrown and ends the import.
 */
#include "cash/forms/cashbook_import.h"

#include "cash/forms/locking.h"
#include "cash/rules/cashbook_import.h"
#include "cash/rules/exchange_files.h"
#include "cash/rules/row_writer.h"
#include "framework/data/drives.h"
#include "framework/ui/messages.h"

#include <QFileInfo>

namespace obrix::cash {

void imppoklp(Books& books)
{
    const auto settings = exchangeSettings(books);
    const QString folder = settings ? exchangeFolder(books.station, settings->soubvf) : QString();
    // The missing settings must be tested first, because the next condition dereferences them.
    if (!settings || settings->soubvf.trimmed().isEmpty() || isDataFolder(books.zq, folder))
        throw Refusal("Nastavte cestu importu pokladny. ");
    const QString rowFile = fileIn(folder, "POKLADNA.DBF");
    const QString kindFile = fileIn(folder, "POKLD.DBF");
    if (!QFileInfo(rowFile).isFile() || !QFileInfo(kindFile).isFile())
        throw Refusal("Nenašel jsem soubor pokladny");

    const ForeignCashBook book = readForeignCashBook(rowFile, kindFile);
    const auto run = nextRun(books, book);
    if (!run) {
        // Rows that a run stored but could not mark are marked now.
        markTakenRows(books, book);
        throw Refusal("Nenašel jsem žádné nové pohyby v pokladně.");
    }
    requireNotLoaded(books, book, *run);
    requireRowsInDeskCurrency(requireDesk(books, run->desk), "Kč", book.rowFile);
    // Taken before the question and held to the end of the function, so the desk stays locked
    // through storing and marking.
    const Lock desk = lockDesk(books, run->desk);
    if (!ui::jistota(books, "Přejete si nahrát pokladnu " + run->desk + " za období " + run->period.toString(), true))
        throw Refusal("Pokladna nemohla být nahrána.");
    {
        // Taken only after the user agrees, so these locks are not held while the question waits.
        // The block releases them before the marking.
        const posting::PostingLocks locks = lockDocuments(books, "PF", "Import nebyl proveden.");
        ui::ProgressWindow window(books, "Import pokladny - VUKw");
        storeCashBookRun(books, book, *run, locks, [&](const Pokladna& row) {
            window.setText("Pokladna " + run->desk + " řádek " + QString::number(row.cvupo));
        });
    }
    markTakenRows(books, book);
}

} // namespace obrix::cash
