#pragma once

#include "invoices/rules/slips.h"

namespace obrix::invoices {

/// The slips as text for a tractor printer: 72 characters wide, three on a page.
QString r0faktk(Books& books, const std::vector<Slip>& slips);

} // namespace obrix::invoices
