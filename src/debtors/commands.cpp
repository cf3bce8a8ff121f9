#include "debtors/commands.h"

#include "debtors/forms/penalties.h"
#include "debtors/forms/reminder_bulk.h"
#include "debtors/forms/reminder_single.h"
#include "debtors/forms/reminder_texts.h"
#include "framework/data/access.h"

namespace obrix::debtors {

namespace {

// Reminders and penalties.

/// Edits the texts of reminders. No reminder can be printed meanwhile, so none prints half-edited texts.
void udod(Books& books)
{
    prginit(books, 'O', 'K');
    books.open(books.udod);
    const Lock texts = books.udod.exclusive();
    editReminderTexts(books);
}

/// Reminders one customer at a time.
void t0upom(Books& books)
{
    prginit(books, 'O', 'K');
    books.open(books.dod, books.udod, books.afm, books.faktury);
    remindCustomers(books);
}

/// Reminders from the list of customers, on paper and by e-mail.
void eml_upom(Books& books)
{
    prginit(books, 'O', 'K');
    books.open(books.dod, books.udod, books.afm, books.faktury);
    remindFromList(books);
}

/// The penalties of late payments of one side.
void t3spar(Books& books, char side)
{
    prginit(books, side, 'K');
    books.open(books.dod, books.afm, books.plafa);
    printPenalties(books, QString(side));
}

} // namespace

void addCommands(Commands& commands)
{
    commands["udod"] = udod;
    commands["t0upom(true)"] = t0upom;
    commands["eml_upom"] = eml_upom;
    commands["t3spar('O')"] = [](Books& books) { t3spar(books, 'O'); };
    commands["t3spar('D')"] = [](Books& books) { t3spar(books, 'D'); };
}

} // namespace obrix::debtors
