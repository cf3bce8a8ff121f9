#pragma once

#include "framework/data/books.h"
#include "posting/rules/repair_copy.h"

namespace obrix::bank {

using posting::repairCopyOf;

/// Rewrites an item that was read under its record lock, and moves its account's balance by the change of the amount.
/// The journal lines get the new text, symbol and direction, but keep their amounts. Pairings stay as they are.
void storeRepair(Books& books, const Platby& stored, Platby repaired);

} // namespace obrix::bank
