#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// Puts rows into the order in which they were stored, but the lines of a split document under its header, in their own
/// order. The header need not be among the rows; a line that has none keeps its place.
std::vector<Pokladna> inBookOrder(Books& books, std::vector<Pokladna> rows);

/// The same for one desk after another.
std::vector<Pokladna> inDeskOrder(Books& books, std::vector<Pokladna> rows);

/// The header of a split document, given itself or one of its lines. No value for any other row.
std::optional<Pokladna> headerOf(Books& books, const Pokladna& row);

/// Partner name and description as one text, in which conditions search.
QString searchedText(const Pokladna& row);

} // namespace obrix::cash
