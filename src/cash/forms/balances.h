#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// Lists the balances of the desks, and offers to count a till.
void showBalances(Books& books);

} // namespace obrix::cash
