#pragma once

#include "posting/rules/closing.h"

// The monthly closing of the cash desks and of the bank accounts. Each function changes everything or nothing, and
// refuses while another station holds one of the desks or accounts.
namespace obrix::posting {

/// Refuses while a split document of those desks is not covered by its lines.
void requireSplitDocuments(Books& books, const ClosedCodes& desks);

/// Ends `month`, the open period of the book: moves what is unposted to the interim accounts, locks the journal lines
/// and opens the next month. `codes` is given where the company keeps a period for each desk or account; the book then
/// stands at the lowest of them. Refuses when another station has closed the month meanwhile.
void closePayments(Books& books, Book book, Period month, const ClosedCodes& codes,
                   const std::function<void(const Payment&)>& onPayment = {});

/// Lets those desks or accounts take documents of the month after their accounting period. Gives the codes that are no
/// longer in the register.
QStringList closeEntryPeriods(Books& books, Book book, const QStringList& codes);

} // namespace obrix::posting
