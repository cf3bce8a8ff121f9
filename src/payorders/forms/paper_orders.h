#pragma once

#include "payorders/rules/run.h"

namespace obrix::payorders {

/// The print branch of the export: asks for the payer's account, bank and copies, and prints the payment list as
/// paper payment orders, a page for each payment date and at most 15 items. False when no page was printed.
bool printPaperOrders(Books& books, PaymentRun& run, const std::vector<Uhradyo>& payments);

} // namespace obrix::payorders
