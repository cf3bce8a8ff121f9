#pragma once

#include "framework/data/books.h"
#include "posting/rules/payment.h"

namespace obrix::posting {

/// After the repair of a payment: when its note, its direction or a bank item's variable symbol has changed, all its
/// journal lines get them anew. Their amounts, accounts and periods stay. `announce` precedes that.
void relabelLines(Books& books, const Payment& before, const Payment& after,
                  const std::function<void()>& announce = {});

} // namespace obrix::posting
