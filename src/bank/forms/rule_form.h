#pragma once

#include "framework/data/books.h"

namespace obrix::bank {

/// The form of a pre-assignment rule. Stores it, at the end of the list when it has no record number yet, and gives it
/// as stored. No value when the user cancels. `learnedFrom`, the amount of the item that a new rule is learned from,
/// which a tax-document rule of any amount gives its VAT split to.
std::optional<Predkb> predkbn(Books& books, Predkb rule, std::optional<Decimal> learnedFrom = {});

} // namespace obrix::bank
