#pragma once

#include "framework/data/books.h"

namespace obrix::debtors {

/// The code list of receivable blocks, edited in place.
void showReceivableBlocks(Books& books);

} // namespace obrix::debtors
