#include "cash/commands.h"

#include "cash/forms/balances.h"
#include "cash/forms/book_prints.h"
#include "cash/forms/browser.h"
#include "cash/forms/cashbook_import.h"
#include "cash/forms/deferred_list.h"
#include "cash/forms/desk_register.h"
#include "cash/forms/entry_form.h"
#include "cash/forms/exchange.h"
#include "cash/forms/reprint_form.h"
#include "cash/forms/till_import.h"
#include "cash/rules/desk_balances.h"
#include "cash/rules/desk_continuity.h"
#include "cash/rules/revaluation.h"
#include "cash/rules/row_writer.h"
#include "framework/data/access.h"
#include "framework/ui/messages.h"
#include "posting/forms/payment_closing.h"
#include "posting/forms/posting_check_report.h"
#include "posting/forms/revaluation_form.h"

namespace obrix::cash {

namespace {

/// Enters documents into one desk, which no other station can enter into meanwhile.
void vstpokl(Books& books)
{
    prginit(books, 'P', 'V');
    books.open(books.dod, books.pokl, books.dandok, books.drufakt, books.afm, books.syucty, books.anucty, books.meny,
               books.str, books.uzakaz, books.faktury, books.pokladna, books.hlaknif, books.plafa);
    auto desk = vyberp(books);
    if (!desk)
        return;
    if (!grantsDesk(books.station.rights, desk->drupo))
        throw Refusal("Nemáte právo přístupu k této pokladně");
    const Lock lock = books.pokl.lock(*desk);
    for (const Discontinuity& found : discontinuitiesOf(books, *desk))
        if (ui::jistota(books, found.question, true))
            books.pokl.edit(*desk, found.mend);
    // The number shown, and printed on a receipt before the document is stored, is the one it will be stored under.
    books.pokl.edit(*desk, [&](Pokl& row) { passStoredRows(books, row); });
    avpoklw(books, CashEntry::first(books, *desk));
}

/// Prints the receipts of stored documents again.
void t0podokl(Books& books)
{
    prginit(books, 'P', 'K');
    books.open(books.dod, books.pokl, books.dandok, books.pokladna, books.hlaknif);
    showReprint(books);
}

/// Posts and pairs the documents that were stored unposted.
void uctpo(Books& books)
{
    prginit(books, 'P', 'U');
    books.open(books.pokl, books.dod, books.pokladna, books.faktury, books.hlaknif, books.plafa);
    showUnpostedDocuments(books);
}

/// Closes a month of the desks.
void uzaverp(Books& books)
{
    prginit(books, 'P', 'V');
    books.open(books.dod, books.pokladna, books.pokl, books.hlaknif);
    posting::runPaymentClosing(books, posting::Book::Cash);
}

/// Revalues the foreign-currency desks.
void pkursyp(Books& books)
{
    prginit(books, 'P', 'U');
    books.open(books.dod, books.pokl, books.meny, books.hlaknif);
    posting::runRevaluation(books, {.book = posting::Book::Cash,
                                    .question = "Přejete si přepočítat kursové rozdíly v pokladnách",
                                    .title = "VALUTOVÁ POKLADNA - Přepočet kursů",
                                    .caption = "Pokladna:",
                                    .skipQuestion = "Přeskočti přepočet pokladny ?",
                                    .holdings = " valutových pokladen ",
                                    .textWidth = Pokladna::Nazpo.field().width,
                                    .rowNumber = differenceRow,
                                    .write = writeDifference});
}

void requireDocuments(Books& books)
{
    if (!books.pokladna.all().exists())
        throw Refusal("Není zadána žádná položka");
}

/// Browses and corrects the stored documents.
void hledpo(Books& books)
{
    prginit(books, 'P', 'U');
    books.open(books.dod, books.dodf, books.pokl, books.pokladna, books.faktury, books.hlaknif, books.plafa, books.afm);
    showCashBook(books);
}

/// Prints the cash books.
void t0pokl(Books& books)
{
    prginit(books, 'P', 'K');
    books.open(books.dod, books.pokl, books.afm, books.pokladna, books.hlaknif);
    requireDocuments(books);
    printCashBooks(books);
}

/// Prints the payments to natural persons.
void t0fyzic(Books& books)
{
    prginit(books, 'P', 'K');
    books.open(books.dod, books.pokl, books.afm, books.pokladna);
    requireDocuments(books);
    printPaymentsToPersons(books);
}

/// Shows the balances of the desks.
void zupokl(Books& books)
{
    prginit(books, 'P', 'K');
    books.open(books.pokl, books.dod);
    if (!books.pokl.all().exists())
        throw Refusal("Není definována žádná pokladna", Refusal::Style::Passing);
    showCrownsAsCurrency(books);
    showBalances(books);
}

/// Keeps the register of desks.
void ppokl(Books& books)
{
    prginit(books, 'P', 'U');
    books.open(books.pokl, books.dod, books.anucty, books.syucty, books.str, books.meny);
    showDeskRegister(books);
}

/// Checks the documents against the journal.
void kontrp(Books& books)
{
    prginit(books, 'P', 'K');
    if (ui::jistota(books, "Provést kontrolu zaúčtování pokladen ?"))
        posting::printPostingCheck(books, posting::Book::Cash, "r0kontrp");
}

/// Opens what the exchange of a desk's month reads and writes.
void openExchange(Books& books)
{
    prginit(books, 'P', 'V');
    books.open(books.dod, books.pokl, books.dandok, books.afm, books.syucty, books.anucty, books.str, books.pokladna,
               books.hlaknif, books.nastimp);
}

/// Takes a desk's new rows from the VUKw program's cash book.
void importCashBook(Books& books)
{
    prginit(books, 'P', 'V');
    books.open(books.dod, books.pokl, books.dandok, books.afm, books.syucty, books.anucty, books.str, books.pokladna,
               books.hlaknif, books.nastimp, books.faktury, books.plafa);
    imppoklp(books);
}

/// Takes the till closings of the Vendix program as receipts of a desk.
void importTakings(Books& books)
{
    prginit(books, 'P', 'V');
    books.open(books.dod, books.pokl, books.dandok, books.afm, books.syucty, books.anucty, books.str, books.pokladna,
               books.hlaknif, books.nastimp);
    imppo_vendix(books);
}

} // namespace

void addCommands(Commands& commands)
{
    commands["vstpokl"] = vstpokl;
    commands["t0podokl"] = t0podokl;
    commands["uctpo"] = uctpo;
    commands["uzaverp"] = uzaverp;
    commands["pkursyp"] = pkursyp;
    commands["hledpo"] = hledpo;
    commands["t0pokl"] = t0pokl;
    commands["t0fyzic"] = t0fyzic;
    commands["zupokl"] = zupokl;
    commands["ppokl"] = ppokl;
    commands["kontrp"] = kontrp;
    commands["exppokl"] = [](Books& books) {
        openExchange(books);
        exppokl(books);
    };
    commands["imppokl"] = [](Books& books) {
        openExchange(books);
        imppokl(books);
    };
    commands["imppoklp"] = importCashBook;
    commands["imppo_vendix"] = importTakings;
    commands["imppokl(true)"] = [](Books& books) {
        openExchange(books);
        imppokl(books, true);
    };
}

} // namespace obrix::cash
