/*
 * Registers the bank commands and prepares the ground for each of them. A command first calls
 * prginit for its kind of work, opens the tables it needs and then hands over to a form or to the
 * posting code shared with other books. The forms rely on those tables being open, so a form that
 * starts reading another table needs it added to the open call of every command that leads there.
 * Refusals are thrown as exceptions and end the command.
 */
#include "bank/commands.h"

#include "bank/forms/account_list.h"
#include "bank/forms/browser.h"
#include "bank/forms/deferred_list.h"
#include "bank/forms/entry_form.h"
#include "bank/forms/rule_list.h"
#include "bank/forms/statement_prints.h"
#include "bank/rules/accounts.h"
#include "bank/rules/revaluation.h"
#include "framework/data/access.h"
#include "framework/ui/messages.h"
#include "posting/forms/payment_closing.h"
#include "posting/forms/posting_check_report.h"
#include "posting/forms/revaluation_form.h"

namespace obrix::bank {

namespace {

/// Enters the items of bank statements by hand.
void vstbank(Books& books)
{
    prginit(books, 'B', 'V');
    books.open(books.dod, books.uctyb, books.faktury, books.platby, books.hlaknif, books.plafa);
    auto account = vyberb(books);
    // Leaving the choice without an account ends the command quietly.
    if (!account)
        return;
    // The right can be tested only once the account is known. The refusal comes before the lock,
    // so a user without access never holds the account.
    if (!grantsBankAccount(books.station.rights, account->druuc))
        throw Refusal("Nemáte právo přístupu k tomuto účtu");
    // The lock has a name so that it lasts until the function returns and covers the whole entry
    // of items; as an unnamed temporary it would be gone before avbankw starts.
    const Lock lock = books.uctyb.lock(*account);
    avbankw(books, BankEntry::first(books, *account));
}

/// Browses the bank items.
void hledpl(Books& books)
{
    prginit(books, 'B', 'U');
    books.open(books.dod, books.dodf, books.uctyb, books.platby, books.faktury, books.hlaknif, books.plafa);
    showItems(books);
}

/// Keeps the pre-assignment rules.
void ppredkb(Books& books)
{
    prginit(books, 'B', 'V');
    books.open(books.dod, books.afm, books.dandok, books.predkb);
    predkb1(books);
}

/// Keeps the register of bank accounts.
void puctb(Books& books)
{
    prginit(books, 'B', 'V');
    books.open(books.uctyb, books.dod, books.anucty, books.meny);
    showAccounts(books);
}

/// Prints the statement book and the daily turnovers.
void t0bank(Books& books)
{
    prginit(books, 'B', 'K');
    books.open(books.dod, books.uctyb, books.meny, books.platby, books.hlaknif);
    askStatementPrint(books);
}

/// Shows the balances of the accounts.
void zuucty(Books& books)
{
    prginit(books, 'B', 'K');
    books.open(books.dod, books.uctyb);
    // Deleted accounts count as well, so a register whose accounts are all deleted still opens the
    // form, and only one without a single row is refused.
    if (!books.uctyb.all().withDeleted().exists())
        throw Refusal("Není definován žádný bankovní účet", Refusal::Style::Passing);
    // Has to come before the form, whose grid shows the balances as they are stored.
    mirrorBalances(books);
    showBalances(books);
}

/// Checks the bank items against the journal.
void kontrb(Books& books)
{
    prginit(books, 'B', 'K');
    // The question comes before any table is opened, so a refusal has nothing to undo.
    if (!ui::jistota(books, "Provést kontrolu zaúčtování banky ?"))
        return;
    books.open(books.dod, books.uctyb, books.platby, books.hlaknif);
    posting::printPostingCheck(books, posting::Book::Bank, "r0kontrb");
}

/// Posts and pairs the items that were stored unposted.
void uctbank(Books& books)
{
    prginit(books, 'B', 'U');
    // The same tables as for entry by hand, and predkb with the pre-assignment rules in addition.
    books.open(books.dod, books.uctyb, books.faktury, books.platby, books.hlaknif, books.plafa, books.predkb);
    showUnpostedItems(books);
}

/// Closes a month of the bank accounts.
void uzaverb(Books& books)
{
    prginit(books, 'B', 'V');
    books.open(books.dod, books.platby, books.uctyb, books.hlaknif);
    // The closing is shared code; Book::Bank tells it which book to work on.
    posting::runPaymentClosing(books, posting::Book::Bank);
}

/// Revalues the foreign-currency accounts.
void pkursyb(Books& books)
{
    prginit(books, 'B', 'U');
    books.open(books.dod, books.uctyb, books.meny, books.hlaknif);
    // The shared revaluation gets everything particular to the bank here: its texts, the width of
    // the Adrpl field for the text of an item, and writeDifference to store the result. The row
    // number ignores its arguments, so every difference is written under the same differenceLine.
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

// The functions above are local to this file, so this map is the only way to reach them. Assigning
// through the index replaces an entry of the same name, so a name must not be shared with other
// commands put into the same map.
void addCommands(Commands& commands)
{
    commands["vstbank"] = vstbank;
    commands["hledpl"] = hledpl;
    commands["ppredkb"] = ppredkb;
    commands["puctb"] = puctb;
    commands["t0bank"] = t0bank;
    commands["zuucty"] = zuucty;
    commands["kontrb"] = kontrb;
    commands["uctbank"] = uctbank;
    commands["uzaverb"] = uzaverb;
    commands["pkursyb"] = pkursyb;
}

} // namespace obrix::bank
