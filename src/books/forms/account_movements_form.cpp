/*
 * Asks for the period, centre, job and account of a movements report, then prints it or writes it
 * to a workbook. The form's rows write straight into the conditions and the monthly flag, and the
 * report bar hands these to tiskni, which fetches the lines, sums them by month if asked, and
 * sends them to the printer or the file.
 */
#include "books/forms/account_movements_form.h"

#include "books/rules/account_movements.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"
#include "framework/values/projection.h"
#include "framework/values/text.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/account_names.h"
#include "masterdata/rules/accounts.h"
#include "posting/forms/report_conditions.h"

namespace obrix::books {

using namespace ui;
using namespace masterdata;

namespace {

// An account that isn't found gives an empty record, so the heading is still built, only without a
// proper name.
report::Values headingOf(Books& books, const MovementConditions& conditions)
{
    const Station& station = books.station;
    posting::LedgerSelection selection = movementSelection(station, conditions);
    // Takes the account out of the selection and widens it to all accounts in one step. The
    // heading shows the account in fields of its own, so conditionsText below must no longer see
    // it as a condition; the exchange has to come first.
    const int account = std::exchange(selection.accounts, posting::allAccounts).first;
    return {
        {"qpucet", conditions.analytic ? accountText(station, account) : zeroFilled(conditions.syntheticAccount, 3)},
        {"nazev", conditions.analytic ? txanazev(station, findAccount(books, account).value_or(Anucty{}))
                                      : txsnazev(station, syntheticOf(books, account).value_or(Syucty{}))},
        {"qqood", conditions.qqood},
        {"qqodo", conditions.qqodo},
        {"_pstr", conditions._pstr},
        {"qzak", conditions.qzak},
        {"cfstr", station.cfstr},
        {"cfzak", station.cfzak},
        {"podminky", posting::conditionsText(station, selection)}};
}

bool tiskni(Books& books, const MovementConditions& conditions, bool monthly, const QString& file)
{
    auto items = accountMovements(books, conditions);
    // Without monthly sums the lines are moved into the dataset, so items must not be used after
    // this.
    const Dataset rows = monthly ? Dataset::of(monthlySums(items)) : Dataset::of(std::move(items));
    // An empty file name means printing; otherwise the result of writing the workbook is returned.
    if (!file.isEmpty()) {
        // Only the single lines are cut down to these columns; monthly sums go out with the
        // columns they have.
        const QStringList columns{"obdobi", "dtyp", "ddruh", "dintcis", "ucet", "md", "dal", "pozn", "zak"};
        return copytoxls(books, masterdata::withAccountTexts(books.station, monthly ? rows : projection(rows, columns)),
                         file);
    }
    tiskw(books, monthly ? "r0pohow" : "r0pohw", rows, headingOf(books, conditions));
    return true;
}

} // namespace

void showAccountMovements(Books& books)
{
    const Station& station = books.station;
    // The form and its lambdas keep references to these conditions and to monthly, so both must
    // outlive the form.
    MovementConditions conditions(books);
    bool monthly = false;

    Form form(books, posting::withFiscalYear(station, "Tisk pohybu na účtu"));
    form.translated();
    form.row("Období:", periodRange(conditions.qqood, conditions.qqodo, {station.urok1, station.urok2, station.urokp}));
    form.row("Středisko:", centreBox(books, conditions._pstr).enabledIf(station.cfstr));
    form.row("Zakázka:", jobBox(books, conditions.qzak).enabledIf(station.cfzak),
             check(conditions.openJobsOnly, "Jen otevřené").enabledIf(station.cfzak));
    form.row("Výběr:", options(conditions.analytic, {"Syntetický účet", "Analytický účet"}).across());
    form.row("Synt.účet:",
             number(conditions.syntheticAccount, 3).zeroFilled().enabledIf([&] { return !conditions.analytic; }));
    form.row("Anal.účet:", aucet(books, conditions.analyticAccount).enabledIf([&] { return conditions.analytic; }));
    form.row("", check(monthly, "Pouze měsíční obraty"));
    // Runs when a report is asked for, so it sees the values as they stand in the form at that
    // moment.
    form.row(posting::reportBar(books, [&](const QString& file) { return tiskni(books, conditions, monthly, file); }));
    form.run();
}

} // namespace obrix::books
