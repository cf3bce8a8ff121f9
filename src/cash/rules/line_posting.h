#pragma once

#include "posting/rules/allocation.h"
#include "posting/rules/posting_locks.h"

// What becomes of a line of a split, bulk or summary document once it is stored as a row. Nobody is asked: a line that
// cannot be finished waits for the deferred posting.
namespace obrix::cash {

/// Posts the row with its VAT, unless the account is 0.
void postLine(Books& books, const Pokladna& row, const posting::Allocation& counter,
              const posting::PostingLocks& locks);

/// Settles the invoice when it is still open, the periods of the two books allow it, the amounts agree within the
/// tolerance of automatic pairing, and the settings name the accounts that the pairing posts to.
void pairLine(Books& books, const Pokladna& row, const Faktury& invoice, const posting::PostingLocks& locks);

} // namespace obrix::cash
