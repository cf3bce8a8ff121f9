#pragma once

#include "vat/rules/tax_return.h"

namespace obrix::vat {

/// Prints a return in the shape of the official form.
void printReturn(Books& books, const TaxReturn& taxReturn);

} // namespace obrix::vat
