/*
 * Supplies what the reminder forms share: the grid columns of the invoices, and the printing of
 * reminders and confirmation letters. Both kinds of letter start from the same values about the
 * firm, add their own texts and pass everything to a layout. Only the reminder reports whether it
 * was printed, since its callers record reminders on that answer.
 */
#include "debtors/forms/reminder_print.h"

#include "framework/data/books.h"
#include "framework/report/report.h"
#include "framework/ui/printing.h"

namespace obrix::debtors {
namespace {

// The date is passed in because a reminder takes it from its caller and a confirmation from the
// station's working date.
report::Values firmValues(Books& books, bool ownAddress, QDate printed)
{
    const Dod firm = books.dod.row();
    return {{"ihlav", ownAddress}, {"lldat", printed},  {"dna1", firm.dna1}, {"dna2", firm.dna2},
            {"duli", firm.duli},   {"dpsc", firm.dpsc}, {"dobe", firm.dobe}, {"dnpp", firm.dnpp.trimmed()}};
}

} // namespace

ui::GridColumn<ReminderLine> reminderColumns(const ui::Grid<ReminderLine>& grid, Column<ReminderLine, bool> tick)
{
    // Kept so that the caller can go on setting up the tick column.
    const auto ticks = grid.column("Vyber", tick).editable();
    grid.column("Up.", ReminderLine::Cupfa);
    grid.column("Splatná", ReminderLine::Datfa);
    grid.column("Dnů po", ReminderLine::Pospl);
    grid.column("K úhradě", ReminderLine::Zbyfa, "999 999 999.99");
    grid.column("Původně", ReminderLine::Casfa, "999 999 999.99");
    grid.column("Odběratel", ReminderLine::Ad1fa);
    return ticks;
}

bool printReminder(Books& books, const std::vector<ReminderLine>& lines, const ReminderPrint& how)
{
    const Udod texts = books.udod.row();
    report::Values values = firmValues(books, how.ownAddress, how.printed);
    // Headings are texts 1 to 3 and closings 4 to 6, so a reminder of level 2 takes texts 2 and 5.
    values.insert(
        {{"iupom", how.level}, {"uhlav", dodupom(texts, how.level)}, {"upat", dodupom(texts, how.level + 3)}});
    const QString layout = reminderLayout(how.level, ui::layoutExists(books, "UPOMINKA3"));
    // Built once, so the trial reading of a user's layout and the print itself work on the same
    // rows.
    const Dataset rows = reminderRows(books, lines);
    // A user's layout that does not read is refused here, before anything can be recorded as printed.
    if (layout != "r0upomw")
        report::Report(report::Document{layout, rows, values}, {.folders = books.station.searchFolders()});
    return ui::tiskw(books, layout, rows, values);
}

void printConfirmation(Books& books, const QString& layout, const Dataset& rows, bool ownAddress,
                       const report::Values& values)
{
    const Udod texts = books.udod.row();
    report::Values given = firmValues(books, ownAddress, books.station.datum);
    given.insert({{"inv_nadpis", texts.inv_nadpis}, {"inv_hlav", texts.inv_hlav}, {"inv_pat", texts.inv_pat}});
    // Adds the caller's own values, such as the due dates that the list letter states.
    given.insert(values.begin(), values.end());
    ui::tiskw(books, layout, rows, given);
}

} // namespace obrix::debtors
