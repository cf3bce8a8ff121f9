/*
 * Turns the user's conditions for one account into a ledger selection, reads the lines it matches
 * and sums them by period. Periods are cut to the station's fiscal year, and a synthetic account
 * is widened to the range of its analytic ones. The sums rely on the order in which the movements
 * are returned.
 */
#include "books/rules/account_movements.h"

#include "books/rules/item_order.h"

#include <QSet>

namespace obrix::books {

using namespace posting;

namespace {

bool inFiscalYear(const Station& station, Period period)
{
    return station.urok1 <= period && period <= station.urok2;
}

} // namespace

Period yearOpeningOf(const Station& station, Period period)
{
    return inFiscalYear(station, period) ? station.urokp : Period(period.year(), 0);
}

Period yearFirstMonthOf(const Station& station, Period period)
{
    return inFiscalYear(station, period) ? station.urok1 : Period(period.year(), 1);
}

MovementConditions::MovementConditions(Books& books) : qqodo(books.dod.row().dobdu)
{
    // Uses `qqodo`, which the initializer list has already set.
    qqood = yearOpeningOf(books.station, qqodo);
}

LedgerSelection movementSelection(const Station& station, const MovementConditions& conditions)
{
    // With a fiscal year of 2024/01 to 2024/12, a request for 2023/10 to 2024/03 becomes 2024/01
    // to 2024/03.
    LedgerSelection selection{.from = std::max(conditions.qqood, station.urok1),
                              .to = std::min(conditions.qqodo, station.urok2),
                              .job = jobsInUse(station, conditions.qzak)};
    // Tested against the uncut range: a range that starts after `urokp` gets no opening balance.
    if (conditions.qqood <= station.urokp && station.urokp <= conditions.qqodo)
        selection.opening = station.urokp;
    // With a `cfksu` of 1000, synthetic account 321 gives 321000 to 321999; an analytic account is
    // a range of one.
    const int first = conditions.analytic ? conditions.analyticAccount : conditions.syntheticAccount * station.cfksu;
    selection.accounts = {first, conditions.analytic ? first : first + station.cfksu - 1};
    if (station.cfstr && conditions._pstr != anyCentre)
        selection.centres = {conditions._pstr, conditions._pstr};
    return selection;
}

LedgerSelection exactCentreSelection(const Station& station, const MovementConditions& conditions)
{
    MovementConditions anyJob = conditions;
    anyJob.qzak = "*";
    LedgerSelection selection = movementSelection(station, anyJob);
    // Set again here because movementSelection() leaves the centre out when the company keeps
    // none.
    selection.centres = conditions._pstr == anyCentre ? allCentres : NumberRange{conditions._pstr, conditions._pstr};
    return selection;
}

std::vector<LedgerItem> accountMovements(Books& books, const MovementConditions& conditions)
{
    // Stays empty unless only open jobs are wanted, and then nothing is dropped. Jobs with an
    // empty number are kept out of the set, so lines without a job pass.
    QSet<QString> closedJobs;
    if (books.station.cfzak && conditions.openJobsOnly)
        books.uzakaz.where(Uzakaz::Zuzav && Uzakaz::Zcis != "").forEach([&](const Uzakaz& job) {
            closedJobs << job.zcis;
        });

    std::vector<LedgerItem> items;
    forEachLedgerItem(books, movementSelection(books.station, conditions), [&](LedgerItem item) {
        if (item.neexp)
            item.dtyp = "OD";
        if (!closedJobs.contains(item.zak))
            items.push_back(std::move(item));
    });
    sortByDocument(items, LedgerItem::Obdobi, LedgerItem::Dintcis);
    return items;
}

std::vector<PeriodSum> monthlySums(const std::vector<LedgerItem>& movements)
{
    std::vector<PeriodSum> sums;
    for (const LedgerItem& item : movements) {
        // Compares with the last row only, so the movements must come sorted by period; otherwise
        // one period would get several rows.
        if (sums.empty() || sums.back().obdobi != item.obdobi)
            sums.push_back({.obdobi = item.obdobi});
        sums.back().md += item.md;
        sums.back().dal += item.dal;
    }
    return sums;
}

} // namespace obrix::books
