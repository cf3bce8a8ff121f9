#pragma once

#include "framework/data/books.h"

namespace obrix::ledger {

/// `ns_export`: writes the totals of a period for the parent unit, period after period.
void ns_export(Books& books);

/// `ns_import`: keeps a unit's period, read from its file, as an internal document.
void ns_import(Books& books);

} // namespace obrix::ledger
