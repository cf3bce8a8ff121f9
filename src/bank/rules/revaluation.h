#pragma once

#include "posting/rules/numbering.h"
#include "posting/rules/revaluation.h"

namespace obrix::bank {

/// The line of every exchange difference: it belongs to no statement.
constexpr int differenceLine = posting::revaluationLine;

/// Stores the exchange difference of an account as an item without a currency amount.
posting::Payment writeDifference(Books& books, const posting::Revaluation& revaluation,
                                 const posting::PostingLocks& locks);

} // namespace obrix::bank
