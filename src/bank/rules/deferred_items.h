#pragma once

#include "framework/data/books.h"
#include "posting/rules/partial_amount.h"
#include "posting/rules/posting_locks.h"
#include "posting/rules/pre_posting.h"

namespace obrix::bank {

/// The items that still have something to post, in the order of their entry. `filter` is a sorting letter, "-" for
/// items without one, ">0" for receipts or "<0" for payments; anything else means all.
Query<Platby> unpostedItems(Books& books, const QString& filter = {});

/// Stores the type: blank, "U", "F" or "D", and always "D" for an item for which a tax document was issued. Refuses any
/// other. Gives the item as stored.
Platby retype(Books& books, const Platby& item, const QString& type);
/// Stores what the rule just learned from the item gives it: partner, the rule's own type and, for a tax document, the
/// VAT split. Unlike a rule found for another item, a tax-document rule that fits any amount keeps its VAT here, since
/// its split was made for this very amount.
Platby takeLearnedRule(Books& books, const Platby& item, const Predkb& rule);
/// Stores the sorting letter "X", "O", "D" or "Z"; anything else clears it.
Platby setSortingLetter(Books& books, const Platby& item, const QString& letter);

/// How the lines of a posting came about: through the posting editor, or unseen by the user.
enum class PostedLines { Edited, Unseen };

/// Posts a part of an item as posting::postDeferred() does. Inside its transaction, on rows read again, it refuses
/// what the list and the editor would refuse now: an account no longer in the register, an item that another station
/// has posted or changed meanwhile, and lines that can no longer be posted: edited ones as the posting editor checks
/// them, unseen ones when an account with an amount is gone from the chart.
void postItemPart(Books& books, const posting::Payment& payment, const posting::PrePosting& lines,
                  const posting::PartialAmount& part, const posting::PostingLocks& locks, PostedLines made);

enum class UnpostedLayout { ByPeriod = 1, ByAccount, ByCurrency };

/// `POMBANK`: the items in the order of the layout, with `recn`, `konto`, the statement line `vypis` and the account's
/// name `banka`.
Dataset unpostedReport(Books& books, const Query<Platby>& items, UnpostedLayout layout);

} // namespace obrix::bank
