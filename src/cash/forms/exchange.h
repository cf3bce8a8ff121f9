#pragma once

#include "framework/data/books.h"

// The exchange of a desk's month with another installation.
namespace obrix::cash {

/// Writes the pair of each desk of a month, closes what is open there, and mails the pairs when that is set.
void exppokl(Books& books);
/// Reads one pair into its desk; with `settings`, edits the folders of the exchange instead.
void imppokl(Books& books, bool settings = false);

} // namespace obrix::cash
