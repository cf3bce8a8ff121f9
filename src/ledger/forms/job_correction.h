#pragma once

#include "framework/data/books.h"

namespace obrix::ledger {

/// Lists the lines of the general ledger and lets the user change their jobs. Each change is stored at once.
void correctJobs(Books& books);

} // namespace obrix::ledger
