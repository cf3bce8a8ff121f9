#include "bank/commands.h"

#include "bank/forms/deferred_list.h"
#include "bank/rules/revaluation.h"
#include "posting/forms/payment_closing.h"
#include "posting/forms/revaluation_form.h"

namespace obrix::bank {

namespace {

/// Posts and pairs the items that were stored unposted.
void uctbank(Books& books)
{
    prginit(books, 'B', 'U');
    books.open(books.dod, books.uctyb, books.faktury, books.platby, books.hlaknif, books.plafa, books.predkb);
    showUnpostedItems(books);
}

/// Closes a month of the bank accounts.
void uzaverb(Books& books)
{
    prginit(books, 'B', 'V');
    books.open(books.dod, books.platby, books.uctyb, books.hlaknif);
    posting::runPaymentClosing(books, posting::Book::Bank);
}

/// Revalues the foreign-currency accounts.
void pkursyb(Books& books)
{
    prginit(books, 'B', 'U');
    books.open(books.dod, books.uctyb, books.meny, books.hlaknif);
    posting::runRevaluation(books, {.book = posting::Book::Bank,
                                    .question = "Přejete si přepočítat kursové rozdíly na bankovních účtech",
                                    .title = "DEVIZOVÝ ÚČET - Přepočet kursů",
                                    .caption = "Deviz.účet:",
                                    .skipQuestion = "Přeskočti přepočet tohoto účtu ?",
                                    .holdings = " devizových účtů ",
                                    .textWidth = Platby::Adrpl.field().width,
                                    .rowNumber = [](auto&&...) { return differenceLine; },
                                    .write = writeDifference});
}

} // namespace

void addCommands(Commands& commands)
{
    commands["uctbank"] = uctbank;
    commands["uzaverb"] = uzaverb;
    commands["pkursyb"] = pkursyb;
}

} // namespace obrix::bank
