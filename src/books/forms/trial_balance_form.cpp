/*
 * Collects the conditions in one form and passes them to a single routine that either prints the
 * trial balance or writes it to a spreadsheet. The fields are bound to one conditions object that
 * the report bar's handler captures by reference, so each run uses the values as they stand at
 * that moment. The rows are computed anew for each output.
 */
#include "books/forms/trial_balance_form.h"

#include "books/rules/trial_balance.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"
#include "masterdata/forms/boxes.h"
#include "posting/forms/report_conditions.h"

namespace obrix::books {

using namespace ui;
using namespace masterdata;

namespace {

// An empty file name means print. Only the export can report failure; the print branch returns
// true whatever happens in the viewer.
bool tiskni(Books& books, const TrialConditions& conditions, const QString& file)
{
    const Station& station = books.station;
    std::vector<TrialRow> rows = trialBalance(books, conditions);
    if (!file.isEmpty())
        return copytoxls(books, trialBalanceSheet(station, std::move(rows), conditions), file);
    // Two switches give four report layouts: a monthly analytic balance, for example, prints with
    // "r0aumesw".
    const char* const synthetic = conditions.monthly ? "r0sumesw" : "r0surokw";
    const char* const analytic = conditions.monthly ? "r0aumesw" : "r0aurokw";
    tiskw(books, conditions.analytic ? analytic : synthetic, Dataset::of(std::move(rows)),
          {{"qqobd", conditions.qqobd},
           {"podminky", posting::conditionsText(station, trialSelection(station, conditions))}});
    return true;
}

} // namespace

void showTrialBalance(Books& books)
{
    const Station& station = books.station;
    TrialConditions conditions(books);

    Form form(books, posting::withFiscalYear(station, "Obratová předvaha"));
    form.translated();
    form.row("Období:", period(conditions.qqobd, posting::fiscalMonths(station)));
    form.row("Tvar:", options(conditions.analytic, {"Syntetické účty", "Analytické účty"}).across(false));
    form.row("Výběr:", options(conditions.monthly, {"Od začátku roku", "Za měsíc"}).across(false));
    form.row("Pro účty:", accountBox(books, conditions.qqucet1), "-", accountBox(books, conditions.qqucet2));
    // Centre and job can be edited only in a company that keeps them.
    form.row("Středisko:", centreBox(books, conditions._pstr).enabledIf(station.cfstr));
    form.row("Zakázka:", jobBox(books, conditions.qzak).enabledIf(station.cfzak));
    form.row("", check(conditions.irozvrh, "Kompletní účtová osnova"));
    form.row("", check(conditions.irozdil, "Do počátečního stavu uvést rozdíl"));
    form.row(posting::reportBar(books, [&](const QString& file) { return tiskni(books, conditions, file); }));
    form.run();
}

} // namespace obrix::books
