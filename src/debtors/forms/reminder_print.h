#pragma once

#include "debtors/rules/reminders.h"
#include "framework/report/document.h"
#include "framework/ui/grid.h"

namespace obrix::debtors {

/// How a reminder is printed.
struct ReminderPrint {
    int level = 1;
    /// The firm's own address stands above the customer's.
    bool ownAddress = true;
    QDate printed;
};

/// The columns of a reminder's invoices, of which the one ticked by `tick` alone is edited. Gives that one.
ui::GridColumn<ReminderLine> reminderColumns(const ui::Grid<ReminderLine>& grid, Column<ReminderLine, bool> tick);

/// Prints a reminder over the lines, a letter for each customer, with the texts of its level. False when it went to no
/// printer and into no file, so that nothing may be recorded as reminded.
bool printReminder(Books& books, const std::vector<ReminderLine>& lines, const ReminderPrint& how);

/// Prints a receivables-confirmation letter: with `layout` "invpohl1" a letter for each customer of the list with its
/// total, with "invpohl2" one for each customer of the lines listing the invoices. Without `ownAddress` the letter is
/// for the firm's own letter paper, as a reminder is. `values` adds to what the letter is given.
void printConfirmation(Books& books, const QString& layout, const Dataset& rows, bool ownAddress,
                       const report::Values& values = {});

} // namespace obrix::debtors
