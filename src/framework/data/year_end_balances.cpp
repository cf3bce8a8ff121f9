#include "framework/data/year_end_balances.h"

namespace obrix::inline data {

std::map<QString, CrownsAndCurrency> bankMovementsFrom(const Table<Platby>& items, Period first)
{
    std::map<QString, CrownsAndCurrency> moved;
    if (!items.exists())
        return moved;
    items.where(Platby::Obdpl >= first).forEach([&](const Platby& item) {
        CrownsAndCurrency& account = moved[item.banpl];
        account.crowns += item.caspl;
        if (item.cizmpl)
            account.currency += item.casplm;
    });
    return moved;
}

CrownsAndCurrency yearEndBalance(const Uctyb& oldAccount, const std::map<QString, CrownsAndCurrency>& newYearMovements)
{
    const auto found = newYearMovements.find(oldAccount.druuc);
    const CrownsAndCurrency moved = found == newYearMovements.end() ? CrownsAndCurrency() : found->second;
    const Decimal crowns = oldAccount.zustuc - moved.crowns;
    return {crowns, oldAccount.cizmuc ? oldAccount.zustmuc - moved.currency : crowns};
}

CrownsAndCurrency yearEndBalance(const Pokl& oldDesk, const Table<Pokladna>& oldDocuments, Period first)
{
    CrownsAndCurrency moved;
    if (oldDocuments.exists())
        oldDocuments.where(Pokladna::Oznpo == oldDesk.drupo && Pokladna::Obdpo >= first && Pokladna::Idh == "")
            .forEach([&](const Pokladna& document) {
                moved.crowns += document.caspop - document.caspov;
                moved.currency += document.caspopm - document.caspovm;
            });
    const Decimal crowns = oldDesk.zustpo - moved.crowns;
    return {crowns, oldDesk.cizmpo ? oldDesk.zustmpo - moved.currency : crowns};
}

} // namespace obrix::inline data
