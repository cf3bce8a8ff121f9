#pragma once

#include "posting/rules/partial_amount.h"

namespace obrix::posting {

/// Asks how much of a remainder to post: `ccastkaw` in CZK, `ccastkam` for a foreign-currency document. No value when
/// the user leaves the dialog or gives no CZK amount.
std::optional<PartialAmount> askPartialAmount(Books& books, const QString& title, PartialAmount part);

} // namespace obrix::posting
