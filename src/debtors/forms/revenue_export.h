#pragma once

#include "framework/data/books.h"

namespace obrix::debtors {

/// `rb_vynos`: exports the revenue of a cost centre for a range of days, as often as asked.
void showRevenueExport(Books& books);

} // namespace obrix::debtors
