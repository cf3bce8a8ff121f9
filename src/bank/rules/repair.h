#pragma once

#include "framework/data/books.h"
#include "posting/rules/repair_copy.h"

namespace obrix::bank {

using posting::repairCopyOf;

/// Rewrites an item that was read under its record lock, and moves its account's balance by the change of the amount.
/// The journal lines get the new text, symbol and direction, but keep their amounts. Pairings stay as they are.
/// `units`, those of the currency that the form worked the crowns out under, refuses the repair when the list quotes
/// the rate for others by then.
void storeRepair(Books& books, const Platby& stored, Platby repaired, std::optional<int> units = {});

} // namespace obrix::bank
