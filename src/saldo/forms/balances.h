#pragma once

#include "framework/data/books.h"

namespace obrix::saldo {

/// The form of the saldo balances, with their print and export.
void printBalances(Books& books);

} // namespace obrix::saldo
