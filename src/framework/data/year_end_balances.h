#pragma once

#include "framework/data/aliases.h"
#include "framework/store/table.h"

#include <map>

// Last year's data folder holds the cash documents and bank items of the new year's periods that were entered there
// before the turn of the year, and the balances of its desks and accounts hold them too. They come over as documents
// of the new year, so what the old year ended with leaves them out.
namespace obrix::inline data {

/// An amount in crowns and in the currency of a desk or an account.
struct CrownsAndCurrency {
    Decimal crowns, currency;
};

/// What the bank items of the periods from `first` on moved on each account. A crown item moves no balance in the
/// account's currency. A folder without bank items moved nothing.
std::map<QString, CrownsAndCurrency> bankMovementsFrom(const Table<Platby>& items, Period first);

/// The balance an account of last year's folder ended that year with: its current balance less what the items of the
/// new year's periods moved on it. A crown account's balance in its currency is its crown one.
CrownsAndCurrency yearEndBalance(const Uctyb& oldAccount, const std::map<QString, CrownsAndCurrency>& newYearMovements);

/// The balance a desk of last year's folder ended that year with: its current balance less the documents of the
/// periods from `first` on. The lines of a split document move no balance; their header does. A crown desk's balance
/// in its currency is its crown one.
CrownsAndCurrency yearEndBalance(const Pokl& oldDesk, const Table<Pokladna>& oldDocuments, Period first);

} // namespace obrix::inline data
