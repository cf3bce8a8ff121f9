#pragma once

#include "cash/rules/receipt.h"

// The receipts of stored documents that take up several rows.
namespace obrix::cash {

/// Whether the row is the first of a bulk payment or of a summary expense.
bool startsRun(const Pokladna& row);

/// The lines of a split document, each with its journal lines. The form with a copy, which goes to the other party,
/// leaves out those on the desk's own accounts.
Receipt splitCopy(Books& books, const Pokladna& header, ReceiptForm form);

Receipt bulkCopy(Books& books, const Pokladna& first);
Receipt summaryCopy(Books& books, const Pokladna& first);

} // namespace obrix::cash
