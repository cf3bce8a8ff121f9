#pragma once

#include "framework/data/books.h"

namespace obrix::debtors {

/// `fmbloky`: prints or exports the unsettled customer invoices by the groups of bad-debt reserves.
void showReserveGroups(Books& books);

} // namespace obrix::debtors
