#pragma once

#include "vat/rules/tax_return.h"

namespace obrix::vat {

/// `t6danew`, `t5danew`: the pages on which a return is checked and completed, and from which it is printed and filed.
void showReturn(Books& books, TaxReturn& taxReturn);

} // namespace obrix::vat
