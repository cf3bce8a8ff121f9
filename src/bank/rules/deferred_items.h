#pragma once

#include "framework/data/books.h"

namespace obrix::bank {

/// The items that still have something to post, in the order of their entry. `filter` is a sorting letter, "-" for
/// items without one, ">0" for receipts or "<0" for payments; anything else means all.
Query<Platby> unpostedItems(Books& books, const QString& filter = {});

/// Stores the type: blank, "U", "F" or "D", and always "D" for an item for which a tax document was issued. Refuses any
/// other, and an item that another station has deleted. Gives the item as stored.
Platby retype(Books& books, const Platby& item, const QString& type);
/// Whether any base, VAT or advance of the split has been filled in.
bool hasSplit(const VatSplit& split);
/// Stores what the rule just learned from the item gives it: partner, the rule's own type and, for a tax document, the
/// VAT split. Unlike a rule found for another item, a tax-document rule that fits any amount keeps its VAT here, since
/// its split was made for this very amount. Without a split, one of any amount posts it as a universal document, as it
/// does every other; a split that does not make up the item's amount is refused, and the item stays as it was.
Platby takeLearnedRule(Books& books, const Platby& item, const Predkb& rule);
/// Stores the sorting letter "X", "O", "D" or "Z"; anything else clears it. Refuses an item deleted meanwhile.
Platby setSortingLetter(Books& books, const Platby& item, const QString& letter);

enum class UnpostedLayout { ByPeriod = 1, ByAccount, ByCurrency };

/// `POMBANK`: the items in the order of the layout, with `recn`, `konto`, the statement line `vypis` and the account's
/// name `banka`.
Dataset unpostedReport(Books& books, const Query<Platby>& items, UnpostedLayout layout);

} // namespace obrix::bank
