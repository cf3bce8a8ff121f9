#pragma once

#include "framework/data/books.h"

namespace obrix::debtors {

/// `t0post`: the choice of receivables to assign, exported as often as asked.
void showReceivableAssignment(Books& books);

} // namespace obrix::debtors
