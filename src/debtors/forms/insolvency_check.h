#pragma once

#include "framework/data/books.h"

namespace obrix::debtors {

/// `fminsolv`: takes a page copied from the insolvency register and prints its proceedings with the debts found.
void showInsolvencyCheck(Books& books);

} // namespace obrix::debtors
