#pragma once

#include "framework/data/books.h"

namespace obrix::bank {

/// The form of a pre-assignment rule. Stores it, at the end of the list when it has no record number yet, and gives it
/// as stored. No value when the user cancels.
std::optional<Predkb> predkbn(Books& books, Predkb rule);

} // namespace obrix::bank
