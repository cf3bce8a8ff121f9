#pragma once

#include "framework/data/books.h"

namespace obrix::debtors {

/// The condition form of the list of debtors, which prints or exports the list as often as asked.
void showDebtorsOverview(Books& books);

} // namespace obrix::debtors
