/*
 * Lists the state of an account over a range: its opening balance, the movements before the range
 * and those within it, with paired and unpaired items kept apart. inventory reads the whole year
 * once into memory and draws every part of the list from that one copy. The variant decides
 * whether unpaired items appear singly or as sums, and whether the paired ones are shown. The
 * remaining functions supply the date and the account name that go with the list.
 */
#include "books/rules/inventory.h"

#include "books/rules/movements.h"
#include "framework/values/text.h"
#include "masterdata/rules/accounts.h"
#include "posting/rules/document_text.h"

#include <QSet>
#include <map>

namespace obrix::books {

using namespace posting;

namespace {

struct Sums {
    Decimal md, dal;

    void add(const LedgerItem& item)
    {
        md += item.md;
        dal += item.dal;
    }
};

/// The row of an open item, with what its document tells.
InventoryRow openItem(Books& books, const LedgerItem& item)
{
    PairingLine line = pairingLineOf(item, true);
    InventoryRow row{.obdobi = item.obdobi, .doklad = line.doklad, .ucet = item.ucet, .md = item.md, .dal = item.dal};
    // An invoice, cash or bank type is completed from its document unless the line is marked soub.
    // The line's own note is cleared beforehand, so any note shown then comes from
    // completeFromDocument.
    const bool document =
        !line.soub && (line.dtyp.startsWith('F') || line.dtyp.startsWith('P') || line.dtyp.startsWith('B'));
    if (document) {
        line.pozn.clear();
        completeFromDocument(books, line);
    }
    row.pozn = line.pozn;
    row.pozn2 = line.pozn2;
    // The grid cuts a cash document's description to its column; the list has room for all of it.
    if (document && line.dtyp.startsWith('P'))
        if (const auto cash = books.pokladna.find(Pokladna::Id == line.did))
            row.pozn2 = cash->naz2po;
    // A variable symbol of zero counts as none, and the item's pairing mark is shown in its place.
    row.vars = line.vars != 0 ? QString::number(line.vars) : item.sparzn;
    row.vars2 = line.vars2;
    return row;
}

} // namespace

MovementConditions inventoryChoice(const Station& station, MovementConditions choice)
{
    // The opening balance has rows of its own, so a range from the opening period is moved to the
    // first month: 201200 becomes 201201 in a year that starts in January.
    if (choice.qqood == station.urokp)
        choice.qqood = station.urok1;
    return choice;
}

std::vector<InventoryRow> inventory(Books& books, const MovementConditions& asked, InventoryVariant variant)
{
    const Station& station = books.station;
    const MovementConditions choice = inventoryChoice(station, asked);
    const QString first = choice.qqood.toString(), last = choice.qqodo.toString();
    const bool v1 = variant == InventoryVariant::OpenItemsAndSums, items = v1 || variant == InventoryVariant::OpenItems;

    // The year's lines of the account, centre and job; the list picks its parts from them.
    MovementConditions wholeYear = choice;
    // The range is widened to the year because the opening balance and the movements before the
    // range are listed as well.
    wholeYear.qqood = station.urokp;
    wholeYear.qqodo = station.urok2;
    std::vector<LedgerItem> year;
    forEachLedgerItem(books, movementSelection(station, wholeYear),
                      [&](const LedgerItem& item) { year.push_back(item); });
    // The single items of the range are listed in this order. The vector must stay unchanged from
    // here on, as pointers to its items are taken below.
    std::ranges::stable_sort(year, {},
                             [](const LedgerItem& item) { return std::tuple(item.obdobi, item.neexp, item.recn); });
    // The range is cut to the months of the fiscal year, so an opening item does not count as a
    // movement and an end beyond the year adds nothing.
    const auto inRange = [&](const LedgerItem& item) {
        return item.obdobi >= choice.qqood && item.obdobi <= std::min(choice.qqodo, station.urok2) &&
               item.obdobi >= station.urok1;
    };
    const auto opening = [&](const LedgerItem& item) { return item.obdobi == station.urokp; };

    std::vector<InventoryRow> rows;
    // The map puts the accounts in ascending order. An account without a matching item gets no
    // row, not a row of zeros.
    const auto sumsPerAccount = [&](auto takes) {
        std::map<int, Sums> sums;
        for (const LedgerItem& item : year)
            if (takes(item))
                sums[item.ucet].add(item);
        return sums;
    };
    const auto addSums = [&](const std::map<int, Sums>& sums, Period period, const QString& text, const QString& key) {
        for (const auto& [account, sum] : sums)
            rows.push_back(
                {.klic = key, .obdobi = period, .ucet = account, .md = sum.md, .dal = sum.dal, .pozn = text});
    };

    if (v1)
        addSums(sumsPerAccount([&](const LedgerItem& item) { return opening(item) && item.sparid; }), station.urokp,
                "Poč.stav (spárováno)", "Poč. stav");
    if (items) {
        std::vector<const LedgerItem*> open;
        for (const LedgerItem& item : year)
            if (opening(item) && !item.sparid)
                open.push_back(&item);
        // Stability matters here: within an account the items keep the order of their records.
        std::ranges::stable_sort(open, {}, &LedgerItem::ucet);
        for (const LedgerItem* item : open)
            rows.push_back({.klic = "Poč. stav",
                            .obdobi = station.urokp,
                            .ucet = item->ucet,
                            .md = item->md,
                            .dal = item->dal,
                            .pozn = "Poč.stav (nespárováno)",
                            .vars = item->sparzn});
    } else {
        addSums(sumsPerAccount([&](const LedgerItem& item) { return opening(item) && !item.sparid; }), station.urokp,
                "Poč.stav (nespárováno)", "Poč. stav");
    }

    // The opening period is also lower than the start of the range, 201200 before 201203, and
    // would be counted a second time if it were not excluded.
    const auto earlier = [&](const LedgerItem& item) { return !opening(item) && item.obdobi < choice.qqood; };
    addSums(sumsPerAccount([&](const LedgerItem& item) { return earlier(item) && !item.sparid; }), station.urok1,
            "Pohyby před " + first + "(nespár.)", "do " + first);
    // Paired items are shown in this variant alone, as sums; the others leave them out.
    if (v1) {
        addSums(sumsPerAccount([&](const LedgerItem& item) { return earlier(item) && item.sparid; }), station.urok1,
                "Pohyby před " + first + "(spárováno)", "do " + first);
        addSums(sumsPerAccount([&](const LedgerItem& item) { return inRange(item) && item.sparid; }), choice.qqood,
                "Spárované pol. " + first + "-" + last, "spárované");
    }

    const QString total = "Celkem " + first + "-" + last + "(nespár.)";
    const auto openInRange = [&](const LedgerItem& item) { return inRange(item) && !item.sparid; };
    if (items) {
        // The set stays empty unless the company keeps jobs and open ones alone are asked for, and
        // an empty set holds nothing back.
        QSet<QString> closedJobs;
        if (station.cfzak && choice.openJobsOnly)
            books.uzakaz.where(Uzakaz::Zuzav && Uzakaz::Zcis != "").forEach([&](const Uzakaz& job) {
                closedJobs << job.zcis;
            });
        for (const LedgerItem& item : year)
            if (openInRange(item) && !closedJobs.contains(item.zak.trimmed()))
                rows.push_back(openItem(books, item));
    } else if (variant == InventoryVariant::SumsByAccount) {
        addSums(sumsPerAccount(openInRange), choice.qqodo, total, {});
    } else {
        // One row covers all accounts and so names none. It is added even when no item matches,
        // with both amounts zero.
        Sums sum;
        for (const LedgerItem& item : year)
            if (openInRange(item))
                sum.add(item);
        rows.push_back({.obdobi = choice.qqodo, .md = sum.md, .dal = sum.dal, .pozn = total});
    }
    return rows;
}

QDate inventoryDate(const Station& station, Period last)
{
    // The opening stands for the first day of the fiscal year: with a year from 201204, period
    // 201200 gives 1 April 2012. For a thirteenth month, 201213 gives 31 December 2012, or 30 June
    // 2012 when the year ends with 201206.
    if (last.month() == 0)
        return Period(last.year(), station.urok1.month()).firstDay();
    // A thirteenth month stands for December of its year, or for the year's last month when the year ends sooner.
    if (last.month() > 12)
        return std::min(Period(last.year(), 12), station.urok2).lastDay();
    return last.lastDay();
}

QString inventoryAccount(Books& books, const MovementConditions& choice)
{
    const Station& station = books.station;
    if (choice.analytic) {
        const QString number = masterdata::accountText(station, choice.analyticAccount);
        const auto account = masterdata::findAccount(books, choice.analyticAccount);
        return account ? number + ' ' + account->anazev.trimmed() : number;
    }
    const QString number = zeroFilled(choice.syntheticAccount, 3);
    // syntheticOf is given a number of analytic length, so the synthetic account is scaled up
    // first: 321 becomes 321000 with cfksu 1000. An account that is not found is shown by its
    // number alone.
    const auto account = masterdata::syntheticOf(books, choice.syntheticAccount * station.cfksu);
    return account ? number + ' ' + account->snazev.trimmed() : number;
}

} // namespace obrix::books
