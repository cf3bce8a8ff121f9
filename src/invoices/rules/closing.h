#pragma once

#include "posting/rules/closing.h"

namespace obrix::invoices {

/// Refuses while an invoice of the book up to `month` is unposted, unless the company does without that test.
void requirePostedUpTo(Books& books, posting::Book book, Period month);

/// Refuses when the book is past `month` already.
void requireOpenIn(Books& books, posting::Book book, Period month);

/// Closes `month`, which must still be the lowest open month of the books, for a whole invoice book, or for some of its
/// types: locks the journal lines and moves the open periods on. Closing by types leaves the saldo lines unlocked.
void closeInvoiceBook(Books& books, posting::Book book, Period month, const posting::ClosedCodes& types,
                      const posting::PostingLocks& locks);

} // namespace obrix::invoices
