#pragma once

#include "framework/data/document_keys.h"
#include "framework/values/period.h"

namespace obrix::inline data {
class Books;
}

// The step "Banka": the old year's bank items of the new year's periods start the new year unposted.
namespace obrix::novyr {

/// Replaces the new folder's bank items by the carried ones followed by its own of the new year. An item that the new
/// folder holds already, by its ID or, where the old one has none, by its key, stays as it is there. Registers every
/// carried item in `keys`. Runs within the caller's transaction.
void carryBankItems(Books& fresh, const QString& oldFolder, Period firstPeriod, DocumentKeys& keys);

} // namespace obrix::novyr
