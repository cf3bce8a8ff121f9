#pragma once

#include "framework/data/books.h"

namespace obrix::saldo {

/// Brings the invoices carried into this year up to date with the previous year's register, after asking.
void updateFromPreviousYear(Books& books);

} // namespace obrix::saldo
