#pragma once

#include "debtors/rules/receivable_assignment.table.h"
#include "framework/data/books.h"

// The receivables that the firm is going to assign to a third party: the open customer invoices, of which the user
// ticks some and exports them with their debtors.
namespace obrix::debtors {

/// The open customer invoices, largest remainder first, none ticked.
std::vector<AssignedReceivable> assignableReceivables(Books& books);

/// The remainders of the ticked ones.
Decimal tickedTotal(const std::vector<AssignedReceivable>& rows);

/// The ticked receivables that another station has changed since the list was taken: each one's remainder is taken as
/// it is stored now, and one that has been settled, deleted or left with nothing to pay is unticked.
struct ChangedReceivables {
    std::vector<qint64> dropped, changed;
};
ChangedReceivables takeStoredRemainders(Books& books, std::vector<AssignedReceivable>& rows);
/// What the user is told of them; empty when nothing changed.
QString changedReceivablesMessage(const ChangedReceivables& changes);

/// Fills the debtor of each ticked one from the partner list, or else its name from the invoice.
void fillDebtors(Books& books, std::vector<AssignedReceivable>& rows);

/// The ticked ones as the export writes them: by company number and due date, or else in the order of the list.
Dataset assignmentExport(const std::vector<AssignedReceivable>& rows, bool byIco);

} // namespace obrix::debtors
