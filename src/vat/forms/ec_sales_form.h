#pragma once

#include "framework/data/books.h"
#include "vat/rules/tax_period.h"

namespace obrix::vat {

/// The form of the EC sales list, in which it is completed, printed and filed.
void hlas_eu(Books& books, const TaxPeriod& range);

} // namespace obrix::vat
