#pragma once

#include "framework/data/books.h"
#include "posting/rules/posting_locks.h"

namespace obrix::posting {

inline constexpr char accountChanged[] = "Bankovní účet mezitím změnil jiný uživatel. Položka nebyla uložena.";

/// Appends an unposted bank item as the next line of its statement, and moves the balance of its account. Refuses the
/// item when another station has since given the account another ledger account or currency; the centre is the
/// account's as the company keeps centres now.
Platby vstbankp(Books& books, Platby item, int statement, const PostingLocks& locks);

} // namespace obrix::posting
