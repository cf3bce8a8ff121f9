/*
 * Asks for a period, an account range, a centre and a job, then reads the matching account lines
 * across fiscal years and either prints them or writes them to a spreadsheet. The form edits one
 * conditions object in place, and the report bar's callback hands that object to `tiskni`, so a
 * run uses whatever the boxes hold at that moment. The list of years is read once, before the form
 * opens, and serves each run.
 */
#include "books/forms/history_form.h"

#include "books/rules/history.h"
#include "framework/ui/forms.h"
#include "framework/ui/messages.h"
#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"
#include "framework/values/projection.h"
#include "framework/values/text.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/accounts.h"
#include "posting/forms/report_conditions.h"

namespace obrix::books {

using namespace ui;
using namespace masterdata;

namespace {

// An empty `file` means print; otherwise a choice of columns is exported and the outcome of the
// export is returned. Problems met while reading are shown one by one first, but they do not end
// the run: the lines that were found still go out.
bool tiskni(Books& books, const HistoryConditions& conditions, const std::vector<HistoryYear>& years,
            const QString& file)
{
    History found = history(books, conditions, years);
    for (const QString& problem : found.problems)
        stop(books, problem, books.station.msgcap);
    const Dataset rows = Dataset::of(std::move(found.lines));
    if (!file.isEmpty())
        return copytoxls(
            books,
            masterdata::withAccountTexts(books.station, projection(rows, {"obdobi", "ucet", "str", "md", "dal", "pozn",
                                                                          "dtyp", "ddruh", "dintcis"})),
            file);
    tiskw(books, "r_histz1", rows,
          {{"qqobd1", conditions.qqobd1},
           {"qqobd2", conditions.qqobd2},
           {"qqucet1", conditions.qqucet1},
           {"qqucet2", conditions.qqucet2},
           {"qqstr", conditions.qqstr},
           {"qqzak", conditions.qqzak},
           {"cfstr", books.station.cfstr}});
    return true;
}

} // namespace

void showHistory(Books& books)
{
    const Station& station = books.station;
    HistoryConditions conditions(books);
    const std::vector<HistoryYear> years = historyYears(books);

    Form form(books, "Historie pohybů");
    form.translated();
    form.row(paragraph("Tisk historie pohybů (i v minulých letech):"));
    // The opening month 00 is offered by the default start alone; a typed month is one of 01 to 14.
    form.row("Období:", periodRange(conditions.qqobd1, conditions.qqobd2, PeriodBounds(1, 14), true));
    // The last account opens the picker at the first one while it begins with a 9, as the default of all nines does.
    const Box lastAccount = number(conditions.qqucet2, accountDigits(station)).zeroFilled().named("Do účtu");
    form.row("Pro účty:", accountBox(books, conditions.qqucet1), "-", lastAccount.onDoubleClick([&] {
        // The code is padded to full width before its first digit is tested. With six digits,
        // 999999 opens the picker at the first account and so does 912000, while 12000 becomes
        // 012000 and opens at itself.
        int account = zeroFilled(conditions.qqucet2, accountDigits(station)).startsWith('9') ? conditions.qqucet1
                                                                                             : conditions.qqucet2;
        if (pickAccount(books, account))
            conditions.qqucet2 = account;
    }));
    form.row("Středisko:", centreBox(books, conditions.qqstr).enabledIf(station.cfstr));
    form.row("Zakázka:", jobBox(books, conditions.qqzak).enabledIf(station.cfzak));
    form.row(posting::reportBar(books, [&](const QString& file) { return tiskni(books, conditions, years, file); }));
    form.run();
}

} // namespace obrix::books
