#include "ledger/commands.h"

#include "framework/ui/messages.h"
#include "ledger/forms/document_book.h"
#include "ledger/forms/document_kinds.h"
#include "ledger/forms/entry_form.h"
#include "ledger/forms/job_correction.h"
#include "ledger/forms/journal_browser.h"
#include "ledger/forms/journal_printing.h"
#include "ledger/forms/period_closing.h"
#include "ledger/forms/posting_import.h"
#include "ledger/forms/unit_exchange.h"
#include "ledger/forms/year_closing.h"
#include "ledger/rules/journal_sort.h"

namespace obrix::ledger {

namespace {

/// Enters an internal document, or the opening balance.
void poriz(Books& books, EntryMode mode)
{
    prginit(books, 'U', 'V');
    books.open(books.dod, books.drudokl, books.syucty, books.anucty, books.str, books.uzakaz, books.dandok, books.kniha,
               books.uzivatel);
    if (mode == EntryMode::Imported)
        books.open(books.nastimp);
    enterDocument(books, mode);
}

/// Keeps the settings of the automatic input of postings.
void nastimp(Books& books)
{
    prginit(books, 'U', 'V');
    books.open(books.nastimp);
    nimp(books);
}

/// Keeps the kinds of internal documents.
void pddokl(Books& books)
{
    prginit(books, 'U', 'V');
    books.open(books.drudokl, books.dod);
    showDocumentKinds(books);
}

/// Shows the book of internal documents.
void prehled(Books& books)
{
    prginit(books, 'U', 'V');
    books.open(books.dod, books.drudokl, books.kniha, books.idoklady, books.syucty, books.anucty, books.str,
               books.uzakaz, books.uzivatel, books.dandok, books.dane_id);
    prehledd(books);
}

/// Corrects the jobs on the lines of internal documents.
void oprzak(Books& books)
{
    prginit(books, 'U', 'V');
    books.open(books.dod, books.uzakaz, books.kniha);
    if (!books.kniha.all().exists())
        throw Refusal("Není nic zaúčtováno !");
    correctJobs(books);
}

/// The area of the journal checks the right of its book; all books need the right of periods.
QChar rightOf(QChar area)
{
    return area == u' ' ? u'F' : area;
}

/// Browses the journal of a book, or of all.
void browseJournal(Books& books, QChar area)
{
    prginit(books, rightOf(area), 'U');
    books.open(books.dod, books.anucty, books.syucty, books.str, books.uzakaz, books.hlaknif);
    hlakni(books, area);
}

/// Prints from the journal of a book, or of all.
void printJournal(Books& books, QChar area)
{
    prginit(books, rightOf(area), 'K');
    books.open(books.dod, books.anucty, books.syucty, books.str, books.uzakaz, books.hlaknif, books.pokladna);
    t0denik(books, area);
}

/// Puts the journal in the order of periods and documents.
void sdenik(Books& books)
{
    prginit(books, 'F', 'U');
    if (!ui::jistota(books, "Pro setřídění deníku je nutný výhradní přístup.\nNejdříve doporučujeme provést zálohu. "
                            "Pokračovat ?"))
        return ui::oznam(books, "Setřídění nebylo provedeno");
    if (!sortJournal(books))
        return ui::oznam(books, "Není co třídit.");
    ui::oznam(books, "Třídění souboru bylo ukončeno.");
}

/// Closes the lowest open month of the four books.
void uzaver(Books& books)
{
    prginit(books, 'F', 'V');
    books.open(books.dod, books.pokladna, books.pokl, books.platby, books.uctyb, books.faktury, books.drufakt,
               books.hlaknif, books.anucty, books.syucty, books.str, books.uzakaz);
    closePeriodOfBooks(books);
}

/// Unlocks and locks the journal lines of the books by month.
void obdfinCommand(Books& books)
{
    prginit(books, 'F', 'U');
    books.open(books.dod, books.hlaknif);
    obdfin(books);
}

/// Closes the previous year and opens this one.
void puzaverCommand(Books& books, bool preliminary)
{
    prginit(books, 'U', 'V');
    books.open(books.dod, books.syucty, books.anucty, books.str, books.uzivatel);
    puzaver(books, preliminary);
}

/// Writes a period's totals for the parent unit.
void nsExport(Books& books)
{
    prginit(books, 'U', 'K');
    books.open(books.dod, books.kniha, books.hlaknif, books.anucty);
    ns_export(books);
}

/// Keeps a unit's period as an internal document.
void nsImport(Books& books)
{
    prginit(books, 'U', 'K');
    books.open(books.dod, books.idoklady, books.kniha);
    ns_import(books);
}

} // namespace

void addCommands(Commands& commands)
{
    commands["poriz(1)"] = [](Books& books) { poriz(books, EntryMode::ByHand); };
    commands["poriz(2)"] = [](Books& books) { poriz(books, EntryMode::Imported); };
    commands["nastimp"] = nastimp;
    commands["poriz(3)"] = [](Books& books) { poriz(books, EntryMode::Opening); };
    commands["pddokl"] = pddokl;
    commands["prehled"] = prehled;
    commands["oprzak"] = oprzak;
    for (const char area : {' ', 'P', 'B', 'D', 'O'}) {
        const QString argument = QString("('%1')").arg(area);
        commands["hlakni" + argument] = [area](Books& books) { browseJournal(books, QChar(area)); };
        commands["t0denik" + argument] = [area](Books& books) { printJournal(books, QChar(area)); };
    }
    commands["sdenik"] = sdenik;
    commands["uzaver(' ')"] = uzaver;
    commands["obdfin"] = obdfinCommand;
    commands["puzaver(true)"] = [](Books& books) { puzaverCommand(books, true); };
    commands["puzaver"] = [](Books& books) { puzaverCommand(books, false); };
    commands["ns_export"] = nsExport;
    commands["ns_import"] = nsImport;
}

} // namespace obrix::ledger
