#pragma once

#include "framework/data/books.h"

namespace obrix::ledger {

/// `puzaver`: opens this year with the balances of the previous one and, unless `preliminary`, closes that year too.
void puzaver(Books& books, bool preliminary);

} // namespace obrix::ledger
