#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// Whether a bank item in `currency` may lie on the account: one kept in a currency sums its items' amounts in that
/// currency, and an item in another one would add, say, dollars to its euros. A crown account takes any currency.
/// Codes compare trimmed, in any letter case.
bool takesCurrency(const Uctyb& account, const QString& currency);

} // namespace obrix::posting
