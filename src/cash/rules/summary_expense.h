#pragma once

#include "cash/rules/document_lines.table.h"
#include "framework/data/books.h"
#include "posting/rules/posting_locks.h"

namespace obrix::cash {

/// The values of `styp`.
constexpr int taxItem = 1, universalItem = 2;

Decimal totalOf(const std::vector<Doklps>& items);

/// Names the item after the partner of its number, or else after the first one with that company number.
void resolvePartner(Books& books, Doklps& item);

/// Stores each item with an amount as an expense, posted where it has an account. `document` gives the desk, the
/// period, the date and the worker. A desk kept in a foreign currency is refused: the items are in CZK.
void vstpokls(Books& books, const Pokladna& document, const std::vector<Doklps>& items,
              const posting::PostingLocks& locks);

} // namespace obrix::cash
