#pragma once

#include "framework/data/books.h"

namespace obrix::books {

/// `t0hosp` and `t1hosp`: the costs and revenues of the firm, or by cost centre, against a comparison range.
void showCosts(Books& books, bool byCentres);

} // namespace obrix::books
