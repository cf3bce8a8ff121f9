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

CrownsAndCurrency accountBalance(const Uctyb& account, const Table<Platby>& items, Period first, Period last)
{
    CrownsAndCurrency balance{account.poc_rok, account.poc_rokm};
    if (items.exists())
        items.where(Platby::Banpl == account.druuc && between(Platby::Obdpl, first, last))
            .forEach([&](const Platby& item) {
                balance.crowns += item.caspl;
                if (item.cizmpl)
                    balance.currency += item.casplm;
            });
    if (!account.cizmuc)
        balance.currency = balance.crowns;
    return balance;
}

DeskRecount rechainDesk(Table<Pokladna>& documents, const Pokl& desk, const CrownsAndCurrency& opening, Period first,
                        Period last)
{
    DeskRecount recount{.balance = {opening.crowns, desk.cizmpo ? opening.currency : opening.crowns}};
    Decimal& crowns = recount.balance.crowns;
    Decimal& currency = recount.balance.currency;
    std::vector<std::pair<RecordNumber, CrownsAndCurrency>> moved;
    if (documents.exists())
        documents.where(Pokladna::Oznpo == desk.drupo && between(Pokladna::Obdpo, first, last) && Pokladna::Idh == "")
            .forEach([&](const Pokladna& document) {
                if (document.caspoz != crowns || document.caspozm != currency)
                    moved.emplace_back(document.recno, recount.balance);
                crowns += document.caspop - document.caspov;
                currency = desk.cizmpo ? currency + document.caspopm - document.caspovm : crowns;
                recount.overdrawn += crowns < 0 || currency < 0;
            });
    for (const auto& [recno, before] : moved)
        documents.edit(recno, [&](Pokladna& document) {
            document.caspoz = before.crowns;
            document.caspozm = before.currency;
        });
    return recount;
}

} // namespace obrix::inline data
