#include "novyr/rules/balances.h"

#include "framework/data/books.h"
#include "novyr/rules/documents.h"
#include "novyr/rules/table_copy.h"

#include <algorithm>

namespace obrix::novyr {

NewYear newYearOf(Books& fresh, Period first)
{
    const Dod company = fresh.dod.exists() ? fresh.dod.row() : Dod();
    if (company.dobdu1 == first && company.dobdu2 >= first)
        return {first, company.dobdu2};
    return {first, first.plusMonths(11)};
}

DeskOpenings heldDeskOpenings(Books& fresh, const NewYear& year)
{
    DeskOpenings openings;
    if (!fresh.pokl.exists())
        return openings;
    for (const Pokl& desk : fresh.pokl.rows()) {
        const CrownsAndCurrency moved = deskMovements(fresh.pokladna, desk.drupo, year.first, year.last);
        const Decimal crowns = desk.zustpo - moved.crowns;
        openings[desk.drupo] = {crowns, desk.cizmpo ? desk.zustmpo - moved.currency : crowns};
    }
    return openings;
}

std::set<QString> desksWithDocuments(Books& fresh, const QString& oldFolder, Period first)
{
    std::set<QString> desks;
    if (!fresh.pokladna.exists())
        return desks;
    const auto keyOf = [](const Pokladna& document) {
        return document.oznpo + u'|' + document.obdpo.toString() + u'|' + QString::number(document.cvupo);
    };
    std::vector<Pokladna> own = fresh.pokladna.where(Pokladna::Obdpo >= first).rows();
    if (own.empty())
        return desks;
    // A document that an earlier run carried is the old folder's, not one of the new folder's own. It is known as the
    // carry knows it: by its ID, or, where the old document has none, as the copy of the one at its place. A document
    // of its own that only shares its place with an old one stays the new folder's, and so does a copy whose amounts
    // the new year corrected since: the old chain knows nothing of the correction.
    // A damaged old year may hold two documents of one ID: a copy of its amounts is either's.
    QHash<QString, std::vector<Pokladna>> oldById;
    QHash<QString, std::vector<Pokladna>> oldAt;
    const Table<Pokladna> documents(fresh.station.store.table({oldFolder}, "POKLADNA", Access::ReadOnly));
    if (documents.exists())
        documents.where(Pokladna::Obdpo >= first).forEach([&](const Pokladna& document) {
            if (document.id.isEmpty())
                oldAt[keyOf(document)].push_back(document);
            else
                oldById[document.id].push_back(document);
        });
    const auto sameAmounts = [](const Pokladna& copy, const Pokladna& old) {
        return copy.caspop == old.caspop && copy.caspov == old.caspov && copy.caspopm == old.caspopm &&
               copy.caspovm == old.caspovm;
    };
    const auto isCarried = [&](const Pokladna& document) {
        if (const auto old = oldById.constFind(document.id); old != oldById.cend())
            return std::ranges::any_of(*old, [&](const Pokladna& each) { return sameAmounts(document, each); });
        return std::ranges::any_of(oldAt.value(keyOf(document)), [&](const Pokladna& old) {
            return isCarriedCashCopy(document, old) && sameAmounts(document, old);
        });
    };
    for (const Pokladna& document : own)
        if (!isCarried(document))
            desks.insert(document.oznpo);
    return desks;
}

DeskOpenings oldYearEndDesks(Books& fresh, const QString& oldFolder, Period first,
                             const std::optional<std::set<QString>>& only)
{
    DeskOpenings openings;
    if (only && only->empty())
        return openings;
    const Table<Pokladna> documents(fresh.station.store.table({oldFolder}, "POKLADNA", Access::ReadOnly));
    if (documents.exists())
        refuseMisfits(documents, {.condition = (Pokladna::Obdpo >= first).condition}, Pokladna::structure().fields());
    for (const Pokl& desk : fresh.pokl.rows())
        if (!only || only->contains(desk.drupo))
            openings[desk.drupo] = yearEndBalance(desk, documents, first);
    return openings;
}

void recountDesks(Books& fresh, const DeskOpenings& openings, const NewYear& year)
{
    if (!fresh.pokl.exists())
        return;
    for (const Pokl& desk : fresh.pokl.rows()) {
        const auto opening = openings.find(desk.drupo);
        if (opening == openings.end())
            continue;
        const DeskRecount recount = rechainDesk(fresh.pokladna, desk, opening->second, year.first, year.last);
        fresh.pokl.edit(desk, [&](Pokl& row) {
            row.zustpo = recount.balance.crowns;
            row.zustmpo = recount.balance.currency;
        });
    }
}

void recountAccounts(Books& fresh, const NewYear& year)
{
    if (!fresh.uctyb.exists())
        return;
    for (const Uctyb& account : fresh.uctyb.rows()) {
        const CrownsAndCurrency balance = accountBalance(account, fresh.platby, year.first, year.last);
        fresh.uctyb.edit(account, [&](Uctyb& row) {
            row.zustuc = balance.crowns;
            row.zustmuc = balance.currency;
        });
    }
}

} // namespace obrix::novyr
