/*
 * Shows the synthetic and the analytic accounts as lists whose rows open a detail form for
 * editing. Each list sets its columns, hooks in the form and the printing, and then runs. Both
 * print the same chart of accounts.
 */
#include "masterdata/forms/account_lists.h"

#include "framework/ui/code_list.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "masterdata/forms/account_form.h"
#include "masterdata/rules/accounts.h"

namespace obrix::masterdata {

using namespace ui;

namespace {

/// The synthetic account's detail form.
void psuctp(Books& books, Syucty& account)
{
    Form form(books, "Syntetický účet");
    form.translated();
    // Binds the form to the caller's row, so that edits go to the table as well. The account
    // number itself is read-only, since it identifies the row.
    form.writeThrough(books.syucty, account);
    form.row("Syntetický účet:", number(account.sucet).zeroFilled().readOnly(), text(account.snazev).wide());
    form.row("Deutsch:", text(account.snazevn).wide());
    form.row("English:", text(account.snazeva).wide());
    form.row("", check(account.sstred, "Účtovat na střediska"));
    form.row("", check(account.szakaz, "Účtovat na zakázky"));
    form.buttons(closeButton());
    form.run();
}

// Takes no account of which list it was called from: the chart is built from the books as a whole.
void printChart(Books& books)
{
    tiskw(books, "r0rozw", chartOfAccounts(books));
}

} // namespace

void showSyntheticAccounts(Books& books)
{
    CodeList list(books, "Oprava syntetických účtů", books.syucty);
    list.column("Č.SU", Syucty::Sucet).zeroFilled();
    list.columns({{"Název účtu", Syucty::Snazev}, {"Střediska", Syucty::Sstred}, {"Zakázky", Syucty::Szakaz}});
    list.onEdit([&](Syucty& account) { psuctp(books, account); });
    list.onPrint([&] { printChart(books); });
    list.run();
}

void showAnalyticAccounts(Books& books)
{
    CodeList list(books, "Oprava analytických účtů", books.anucty);
    list.column("Č.účtu", Anucty::Aucet, books.station.cfpic).zeroFilled();
    list.column("Název účtu", Anucty::Anazev);
    // The row numbers are shown with a mark that depends on the account's own setting being in
    // force. A correction column uses the flag of its balance sheet, R1 or R2, as it has none of
    // its own.
    list.column("Vysl.P", Anucty::V1r).markIf(Anucty::V1);
    list.column("Vysl.Z", Anucty::V2r).markIf(Anucty::V2);
    list.column("Rozv.P", Anucty::R1r).markIf(Anucty::R1);
    list.column("Kor.P", Anucty::K1r).markIf(Anucty::R1);
    list.column("Rozv.Z", Anucty::R2r).markIf(Anucty::R2);
    list.column("Kor.Z", Anucty::K2r).markIf(Anucty::R2);
    list.column("CF1", Anucty::Cf1r).markIf(Anucty::Cf);
    list.column("CF2", Anucty::Cf2r).markIf(Anucty::Cf);

    // Lives as long as the list, so the last picked rows carry over from one account's form to the
    // next and are forgotten when the list closes.
    PickedRows picked;
    list.onEdit([&](Anucty& account) { pauctp(books, account, picked); });
    list.onPrint([&] { printChart(books); });
    list.run();
}

} // namespace obrix::masterdata
