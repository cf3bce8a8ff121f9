#pragma once

#include "cash/rules/cash_entry.h"

namespace obrix::cash {

/// The desk picker.
std::optional<Pokl> vyberp(Books& books);

/// The entry form: takes one document after another, starting with `entry`, until the user leaves it. The caller holds
/// the desk's record lock.
void avpoklw(Books& books, CashEntry entry);

} // namespace obrix::cash
