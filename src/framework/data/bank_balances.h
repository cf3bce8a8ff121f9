#pragma once

#include "framework/data/aliases.h"
#include "framework/store/table.h"

#include <map>

namespace obrix::inline data {

/// An amount on a bank account, in crowns and in the account's currency.
struct BankBalance {
    Decimal crowns, currency;
};

/// What the items of the periods from `first` on moved on each account. A crown item moves no balance in the
/// account's currency. A folder without bank items moved nothing.
std::map<QString, BankBalance> bankMovementsFrom(const Table<Platby>& items, Period first);

/// The balance an account of last year's folder ended that year with: its current balance less what the items of the
/// new year's periods, which that folder holds as well and which come over as items of the new year, moved on it.
/// A crown account's balance in its currency is its crown one.
BankBalance yearEndBalance(const Uctyb& oldAccount, const std::map<QString, BankBalance>& newYearMovements);

} // namespace obrix::inline data
