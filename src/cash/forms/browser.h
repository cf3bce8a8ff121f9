#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// Lists the documents of all desks, to look at, copy and correct them.
void showCashBook(Books& books);

} // namespace obrix::cash
