#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// Asks for a desk and row numbers, and prints the receipts of those documents again.
void showReprint(Books& books);

} // namespace obrix::cash
