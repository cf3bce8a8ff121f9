#pragma once

#include "cash/rules/document_lines.table.h"
#include "framework/data/books.h"
#include "posting/rules/posting_locks.h"

namespace obrix::cash {

Decimal totalOf(const std::vector<Doklph>& lines);

/// Fills the line from the first open customer invoice with its number, and offers the remainder in tenths of a crown.
/// When there is none it pays no invoice. Refuses a number that another of `lines` has; `place` is the line's own.
void linkInvoice(Books& books, Doklph& line, const std::vector<Doklph>& lines, int place);

/// Takes a partner's number typed in place of the name for that partner.
void resolvePartner(Books& books, Doklph& line);

/// Stores each line with an amount as an invoice payment, paired where it can be. `document` gives the desk, the
/// period, the date and the driver.
void vstpoklh(Books& books, const Pokladna& document, const std::vector<Doklph>& lines,
              const posting::PostingLocks& locks);

} // namespace obrix::cash
