#pragma once

#include "payorders/rules/run.h"

namespace obrix::payorders {

/// The form `ppriks`: the three pages of a payment-order run. Sets `run.dotaz` to how it ended.
void showRun(Books& books, PaymentRun& run);

} // namespace obrix::payorders
