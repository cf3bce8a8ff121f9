#pragma once

#include "cash/rules/document_lines.table.h"
#include "framework/data/books.h"
#include "posting/rules/posting_locks.h"

namespace obrix::cash {

Decimal totalOf(const std::vector<Doklph>& lines);

/// The invoices of either side with the symbol, in record order: a few rows, sought through the symbol's index.
Query<Faktury> invoicesOfSymbol(Books& books, qint64 symbol);
/// The first issued invoice of the symbol that is not settled. The side and the mark are tested on the symbol's rows:
/// in the statement they would lead SQLite to their own index, through nearly all of a year's invoices.
std::optional<Faktury> openIssuedInvoice(Books& books, qint64 symbol);

/// Fills the line from the first open customer invoice with its number, and offers the remainder in tenths of a crown.
/// When there is none it pays no invoice. Refuses a number that another of `lines` has; `place` is the line's own.
void linkInvoice(Books& books, Doklph& line, const std::vector<Doklph>& lines, int place);

/// Takes a partner's number typed in place of the name for that partner.
void resolvePartner(Books& books, Doklph& line);

/// Stores each line with an amount as an invoice payment, paired where it can be. `document` gives the desk, the
/// period, the date and the driver. A desk kept in a foreign currency is refused: the lines are in CZK. So is the whole
/// run when another station has changed an invoice since a line took it.
void vstpoklh(Books& books, const Pokladna& document, const std::vector<Doklph>& lines,
              const posting::PostingLocks& locks);

} // namespace obrix::cash
