#include "debtors/commands.h"

#include "debtors/forms/debtors_overview.h"
#include "debtors/forms/insolvency_check.h"
#include "debtors/forms/packaging_deposits.h"
#include "debtors/forms/payment_delays.h"
#include "debtors/forms/penalties.h"
#include "debtors/forms/receivable_assignment.h"
#include "debtors/forms/receivable_blocks.h"
#include "debtors/forms/reminder_bulk.h"
#include "debtors/forms/reminder_single.h"
#include "debtors/forms/reminder_texts.h"
#include "debtors/forms/reserve_groups.h"
#include "debtors/forms/revenue_export.h"
#include "framework/data/access.h"
#include "framework/ui/messages.h"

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

/// Lists the customers who owe, under conditions.
void t0nepl(Books& books)
{
    prginit(books, 'O', 'K');
    books.open(books.dod, books.afm, books.str, books.faktury);
    if (!books.faktury.all().exists())
        return ui::oznam(books, "Soubor faktur neobsahuje data");
    showDebtorsOverview(books);
}

/// Keeps the code list of receivable blocks.
void pbl_poh(Books& books)
{
    prginit(books, 'C', 'U');
    books.open(books.blokypoh, books.dod);
    showReceivableBlocks(books);
}

/// Sorts the unsettled customer invoices into the groups of bad-debt reserves.
void bloky_pohl(Books& books)
{
    prginit(books, 'O', 'K');
    books.open(books.dod, books.drufakt, books.faktury, books.hlaknif, books.afm, books.blokypoh);
    showReserveGroups(books);
}

/// Checks the debtors against a page copied from the insolvency register.
void insolv(Books& books)
{
    prginit(books, 'O', 'K');
    books.open(books.dod, books.drufakt, books.faktury, books.afm);
    showInsolvencyCheck(books);
}

/// Prepares the receivables that the firm is going to assign.
void t0post(Books& books)
{
    prginit(books, 'O', 'K');
    books.open(books.dod, books.afm, books.str, books.faktury);
    showReceivableAssignment(books);
}

/// Exports the revenue of a cost centre. It shows customer invoices and their postings, so it asks for the right to
/// their reports, as the other lists of debtors do.
void rb_vynos(Books& books)
{
    prginit(books, 'O', 'K');
    showRevenueExport(books);
}

/// Lists the open customer invoices with the packaging deposits posted with them.
void t0neplz(Books& books)
{
    prginit(books, 'O', 'K');
    books.open(books.dod, books.afm, books.str, books.faktury, books.hlaknif);
    showPackagingDeposits(books);
}

/// Measures how late the customers pay.
void t0prum(Books& books)
{
    prginit(books, 'O', 'K');
    books.open(books.dod, books.afm, books.str, books.faktury, books.plafa);
    showPaymentDelays(books);
}

} // namespace

void addCommands(Commands& commands)
{
    commands["udod"] = udod;
    commands["t0upom(true)"] = t0upom;
    commands["eml_upom"] = eml_upom;
    commands["t3spar('O')"] = [](Books& books) { t3spar(books, 'O'); };
    commands["t3spar('D')"] = [](Books& books) { t3spar(books, 'D'); };
    commands["bloky_pohl"] = bloky_pohl;
    commands["insolv"] = insolv;
    commands["pbl_poh"] = pbl_poh;
    commands["rb_vynos"] = rb_vynos;
    commands["t0nepl"] = t0nepl;
    commands["t0neplz"] = t0neplz;
    commands["t0post"] = t0post;
    commands["t0prum"] = t0prum;
}

} // namespace obrix::debtors
