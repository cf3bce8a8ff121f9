#include "books/commands.h"

#include "books/forms/account_movements_form.h"
#include "books/forms/amount_search_form.h"
#include "books/forms/costs_form.h"
#include "books/forms/graphs_form.h"
#include "books/forms/history_form.h"
#include "books/forms/job_costs_form.h"
#include "books/forms/ledger_book_form.h"
#include "books/forms/monthly_export_form.h"
#include "books/forms/movements_form.h"
#include "books/forms/pairing_form.h"
#include "books/forms/statistics_form.h"
#include "books/forms/trial_balance_form.h"

namespace obrix::books {

namespace {

void openLedger(Books& books)
{
    prginit(books, 'U', 'K');
    books.open(books.dod, books.kniha, books.hlaknif, books.syucty, books.anucty, books.str);
}

/// Prints the general ledger book.
void t0hkniha(Books& books)
{
    openLedger(books);
    books.open(books.idoklady, books.pokladna, books.platby, books.faktury);
    showLedgerBook(books);
}

/// Prints the trial balance.
void t0predv(Books& books)
{
    openLedger(books);
    showTrialBalance(books);
}

/// Prints the movements on an account.
void t0pohyb(Books& books)
{
    openLedger(books);
    books.open(books.uzakaz);
    showAccountMovements(books);
}

/// Finds the lines of an amount.
void t1pohyb(Books& books)
{
    openLedger(books);
    showAmountSearch(books);
}

/// Pairs the debits and credits of an account that cancel each other.
void t2pohyb(Books& books)
{
    openLedger(books);
    showAgreement(books);
}

/// Pairs the lines of an account by their marks.
void t3pohyb(Books& books)
{
    openLedger(books);
    books.open(books.faktury);
    showPairing(books);
}

/// Shows the lines of an account with their documents and pairing marks.
void pohyby_uct(Books& books)
{
    openLedger(books);
    books.open(books.dodn, books.uzakaz, books.idoklady, books.faktury, books.platby, books.pokladna);
    showMovements(books);
}

/// Prints the lines of accounts across the fiscal years.
void hist_zak(Books& books)
{
    prginit(books, 'U', 'K');
    books.open(books.dod, books.syucty, books.anucty, books.str);
    showHistory(books);
}

/// Prints the costs and revenues of the firm.
void t0hosp(Books& books)
{
    prginit(books, 'U', 'K');
    books.open(books.dod, books.kniha, books.hlaknif, books.syucty, books.anucty);
    showCosts(books, false);
}

/// Prints the costs and revenues by cost centre.
void t1hosp(Books& books)
{
    prginit(books, 'U', 'K');
    books.open(books.dod, books.kniha, books.hlaknif, books.syucty, books.anucty, books.str);
    showCosts(books, true);
}

/// Prints the costs and revenues of jobs across the fiscal years.
void t0zak(Books& books)
{
    prginit(books, 'U', 'K');
    books.open(books.dod, books.pokladna, books.faktury, books.platby, books.idoklady, books.kniha, books.hlaknif,
               books.syucty, books.anucty, books.uzakaz);
    showJobCosts(books);
}

/// Writes the month-by-month amounts of the fiscal year into a workbook.
void exporty(Books& books)
{
    openLedger(books);
    showMonthlyExport(books);
}

/// Prints how many documents each book holds.
void info(Books& books)
{
    prginit(books, 'U', 'V');
    books.open(books.dod, books.kniha, books.pokladna, books.platby, books.faktury, books.hlaknif, books.drufakt,
               books.pokl, books.uctyb);
    showStatistics(books);
}

/// Draws accounts or indicator groups month by month.
void grafy(Books& books)
{
    openLedger(books);
    showGraphs(books);
}

} // namespace

void addCommands(Commands& commands)
{
    commands["t0hkniha"] = t0hkniha;
    commands["t0predv"] = t0predv;
    commands["t0pohyb"] = t0pohyb;
    commands["t1pohyb"] = t1pohyb;
    commands["t2pohyb"] = t2pohyb;
    commands["t3pohyb"] = t3pohyb;
    commands["pohyby_uct"] = pohyby_uct;
    commands["hist_zak"] = hist_zak;
    commands["t0hosp"] = t0hosp;
    commands["t1hosp"] = t1hosp;
    commands["t0zak"] = t0zak;
    commands["exporty"] = exporty;
    commands["info"] = info;
    commands["grafy"] = grafy;
}

} // namespace obrix::books
