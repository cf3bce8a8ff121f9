#pragma once

#include "framework/data/books.h"

namespace obrix::bank {

/// The register of the firm's bank accounts.
void showAccounts(Books& books);
/// The current balances of all accounts.
void showBalances(Books& books);

} // namespace obrix::bank
