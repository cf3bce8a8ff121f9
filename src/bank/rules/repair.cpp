#include "bank/rules/repair.h"

#include "masterdata/rules/currency.h"
#include "posting/rules/account_currency.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/payment_repair.h"

namespace obrix::bank {

void storeRepair(Books& books, const Platby& stored, Platby repaired, std::optional<int> units)
{
    books.transaction([&] {
        // An item stored without an amount may keep it, but no repair makes one so.
        if (!stored.cizmpl && repaired.caspl.isZero() && !stored.caspl.isZero())
            throw Refusal("Částka nesmí být 0", Refusal::Style::Passing);
        if (stored.cizmpl && repaired.kurspl < 0)
            throw Refusal(masterdata::negativeRate);
        if (units && stored.cizmpl)
            posting::requireUnitsAsShown(books, repaired.menapl, *units, repaired.kurspl,
                                         {repaired.casplm, repaired.zbyplm});
        const auto account = books.uctyb.find(Uctyb::Druuc == stored.banpl);
        const bool isForeign = stored.cizmpl && account && account->cizmuc;
        // The account's balance in its currency is summed from its items' amounts in their currency: a repair keeps an
        // item in the account's currency, though it may bring back one that had left it.
        if (isForeign && !posting::takesCurrency(*account, repaired.menapl) &&
            repaired.menapl.trimmed().compare(stored.menapl.trimmed(), Qt::CaseInsensitive) != 0)
            throw Refusal("Platbu v " + repaired.menapl.trimmed() + " nelze uložit na účet " +
                              account->druuc.trimmed() + ", který je veden v " + account->menauc.trimmed() + ".",
                          Refusal::Style::Stop);
        if (account && account->cizmuc && !stored.cizmpl) {
            // A crown item on a currency account, such as a fee, has nothing in the account's currency.
            repaired.casplm = repaired.zbyplm = 0;
        } else if (!stored.cizmpl) {
            repaired.casplm = repaired.caspl;
            repaired.zbyplm = repaired.zbypl;
        }
        // A currency item on a crown account keeps its amounts in its currency: taken for crowns, they would pay as
        // many of its currency as it brought crowns.
        if (!stored.cizmpl) {
            repaired.menapl = "Kč";
            repaired.kurspl = 1;
        }
        posting::settleWhenNothingOpen(repaired);
        books.platby.update(stored, repaired);

        posting::relabelLines(books, posting::Payment::of(stored), posting::Payment::of(repaired),
                              [&] { books.station.interaction.notice("Opravuji odkazy v HLAKNIF.DBF"); });
        if (account)
            books.uctyb.edit(*account, [&](Uctyb& row) {
                row.zustuc += repaired.caspl - stored.caspl;
                if (isForeign)
                    row.zustmuc += repaired.casplm - stored.casplm;
                else if (!row.cizmuc)
                    row.zustmuc = row.zustuc;
            });
    });
    books.zq.clearWait();
}

} // namespace obrix::bank
