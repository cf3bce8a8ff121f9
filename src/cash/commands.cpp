#include "cash/commands.h"

#include "cash/forms/deferred_list.h"
#include "cash/forms/entry_form.h"
#include "cash/forms/reprint_form.h"
#include "cash/rules/desk_continuity.h"
#include "cash/rules/revaluation.h"
#include "framework/data/access.h"
#include "framework/ui/messages.h"
#include "posting/forms/payment_closing.h"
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

} // namespace

void addCommands(Commands& commands)
{
    commands["vstpokl"] = vstpokl;
    commands["t0podokl"] = t0podokl;
    commands["uctpo"] = uctpo;
    commands["uzaverp"] = uzaverp;
    commands["pkursyp"] = pkursyp;
}

} // namespace obrix::cash
