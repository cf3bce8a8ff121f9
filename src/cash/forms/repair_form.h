#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// Lets the user repair a stored document outside the rules of entry, and stores the result.
void oprav(Books& books, const Pokladna& document);

} // namespace obrix::cash
