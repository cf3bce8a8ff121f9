#pragma once

#include "framework/data/books.h"

namespace obrix::ledger {

/// `uzaver`: closes the lowest open month of the four books together.
void closePeriodOfBooks(Books& books);

/// `obdfin`: unlocks the journal lines of a book from a month on, or locks them up to a month.
void obdfin(Books& books);

} // namespace obrix::ledger
