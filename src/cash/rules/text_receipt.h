#pragma once

#include "cash/rules/receipt.h"

// Receipts for a tractor printer: 72 columns, with CR LF between the lines.
namespace obrix::cash {

/// The receipt of one row. It begins with a line break and ends without one.
QString r0pokld(Books& books, const Receipt& receipt);

/// The voucher of a bulk payment.
QString r0poklh(Books& books, const Receipt& receipt);

/// The voucher of a summary expense.
QString r0pokls(Books& books, const Receipt& receipt);

/// Receipts of single rows as one text, three to a page.
QString receiptBatch(Books& books, const std::vector<Receipt>& receipts);

} // namespace obrix::cash
