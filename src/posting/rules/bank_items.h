#pragma once

#include "framework/data/books.h"
#include "posting/rules/posting_locks.h"

namespace obrix::posting {

/// Appends an unposted bank item as the next line of its statement, and moves the balance of its account. Shared by
/// the hand entry and the statement import.
Platby vstbankp(Books& books, Platby item, int statement, const PostingLocks& locks);

} // namespace obrix::posting
