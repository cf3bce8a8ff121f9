#pragma once

#include "bank/rules/entry.h"

namespace obrix::bank {

/// The choice of the account to enter into.
std::optional<Uctyb> vyberb(Books& books);

/// The entry form. It takes one item after another, until the user leaves it.
void avbankw(Books& books, BankEntry entry);

} // namespace obrix::bank
