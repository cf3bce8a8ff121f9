#pragma once

#include "posting/rules/revaluation.h"

namespace obrix::cash {

/// The row that the exchange difference gets: a gain is a receipt, a loss an expense.
int differenceRow(Books& books, const posting::Revaluation& revaluation);

/// Stores the exchange difference of a desk as a document without a currency amount.
posting::Payment writeDifference(Books& books, const posting::Revaluation& revaluation,
                                 const posting::PostingLocks& locks);

} // namespace obrix::cash
