#pragma once

#include "framework/data/books.h"

// How the joinery chases what its customers owe: the texts of its reminders, the blocks its receivables are sorted
// into, and the reminders of each month's end.
namespace obrix::test {

/// The reminder texts, the blocks of debtors in insolvency and of claims in court, and Dřevostav's wish to be
/// reminded by e-mail.
void setUpDebtCollection(Books& books);

/// What the bookkeeper does about overdue invoices on the last day of `month`, once the bank has paid.
void chaseDebtors(Books& books, Period month);

} // namespace obrix::test
