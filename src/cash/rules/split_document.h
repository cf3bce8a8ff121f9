#pragma once

#include "cash/rules/document_lines.table.h"
#include "framework/data/books.h"
#include "posting/rules/allocation.h"
#include "posting/rules/posting_locks.h"

namespace obrix::cash {

/// Receipt less expense.
Decimal amountOf(const Doklpr& line);
Decimal totalOf(const std::vector<Doklpr>& lines);
bool hasAmount(const Doklpr& line);

/// Drops the lines without an amount, and numbers the others from 1.
void renumber(std::vector<Doklpr>& lines);

/// The lines stored under a header, in their order.
std::vector<Doklpr> storedLinesOf(Books& books, const Pokladna& header);

/// Makes the line pay the first open invoice with its number, of either side. When there is none it pays no invoice.
void linkInvoice(Books& books, Doklpr& line);

/// What the split dialog refuses in a line that is posted to an account: an account, centre or job that cannot take
/// it. A line that pays an invoice, or has no account yet, passes.
std::optional<posting::AllocationFault> lineFault(Books& books, const Doklpr& line);

/// A tax line yet to be stored whose VAT split does not make up its amount to within a crown.
bool hasUnbalancedVat(Books& books, const Doklpr& line);

/// Stores a new split document: the header, which alone moves the desk, and its lines. A desk kept in a foreign
/// currency is refused: the lines are typed in CZK.
void uloz_poklr(Books& books, Pokladna header, const std::vector<Doklpr>& lines, const posting::PostingLocks& locks);

/// Stores those lines that have an amount and no ID yet under a stored header, posts or pairs each where it can, and
/// leaves the header what its lines do not cover. Refuses, and stores none, when one of them has a lineFault() or
/// an unbalanced VAT split, or pays an invoice that another station has changed since the line took it.
void addLines(Books& books, const Pokladna& header, const std::vector<Doklpr>& lines,
              const posting::PostingLocks& locks);

/// For a row of a split document: the header has left to post what neither its lines cover nor a closing has
/// already posted.
void recountHeader(Books& books, const Pokladna& row);

} // namespace obrix::cash
