/*
 * Works out what bank items moved on each account from a given period on, and takes that off an
 * account's current balance to get back to the year's end.
 */
#include "framework/data/bank_balances.h"

namespace obrix::inline data {

std::map<QString, BankBalance> bankMovementsFrom(const Table<Platby>& items, Period first)
{
    std::map<QString, BankBalance> moved;
    if (!items.exists())
        return moved;
    items.where(Platby::Obdpl >= first).forEach([&](const Platby& item) {
        BankBalance& account = moved[item.banpl];
        account.crowns += item.caspl;
        if (item.cizmpl)
            account.currency += item.casplm;
    });
    return moved;
}

BankBalance yearEndBalance(const Uctyb& oldAccount, const std::map<QString, BankBalance>& newYearMovements)
{
    const auto found = newYearMovements.find(oldAccount.druuc);
    // An account without items in the new year is not in the map and moved nothing.
    const BankBalance moved = found == newYearMovements.end() ? BankBalance() : found->second;
    // With zustuc 1000 and 300 moved, the year ended at 700.
    const Decimal crowns = oldAccount.zustuc - moved.crowns;
    return {crowns, oldAccount.cizmuc ? oldAccount.zustmuc - moved.currency : crowns};
}

} // namespace obrix::inline data
