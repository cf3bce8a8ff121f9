/*
 * Keeps the balances on the desks' cards in step with their documents, and totals a count of notes
 * and coins. `lastYearsDesk` gives a card whose balances can serve as the `opening` of
 * `setOpeningBalance`, which recounts the year's documents from them and then stores the result on
 * the card. For a desk without `cizmpo` the crown balance stands in for the currency balance
 * throughout.
 */
#include "cash/rules/desk_balances.h"

#include "framework/data/year_end_balances.h"
#include "masterdata/rules/previous_years.h"
#include "posting/rules/allocation.h"

namespace obrix::cash {

Query<Pokl> namedDesks(Books& books)
{
    return books.pokl.where(Pokl::Drupo != "").orderBy(Pokl::Drupo);
}

void checkDeskChange(Books& books, const Pokl& stored, const Pokl& changed)
{
    const auto accounts = [](const Pokl& desk) {
        return QList{desk.uctpo,  desk.ud1pop, desk.ud1pov, desk.ud2pop, desk.ud2pov,
                     desk.prepop, desk.prepov, desk.stapop, desk.stapov};
    };
    // The stored accounts go along so that an unknown account the card had already does not block
    // an unrelated change.
    posting::refuseNewUnknownAccounts(books, accounts(stored), accounts(changed));
}

void showCrownsAsCurrency(Pokl& desk)
{
    if (desk.cizmpo)
        return;
    desk.zustmpo = desk.zustpo;
    desk.menapo = "Kč";
}

void showCrownsAsCurrency(Books& books)
{
    for (const Pokl& desk : books.pokl.where(!Pokl::Cizmpo).rows())
        try {
            // Each desk is edited on its own, so a refusal for one leaves the rest to be done.
            books.pokl.edit(desk, [](Pokl& row) { showCrownsAsCurrency(row); });
        } catch (const Refusal&) {
            // The station that enters into the desk does the same with its next document.
        }
}

Pokl lastYearsDesk(Books& books, const QString& folder, const QString& code)
{
    const Books lastYear(books.zq, folder, Access::ReadOnly);
    // Comes before the search, so a folder refused here is not reported as a missing desk.
    masterdata::requireLastYear(books, lastYear);
    const auto desk = lastYear.pokl.find(Pokl::Drupo == code);
    if (!desk)
        throw Refusal("Nenašel jsem pokladnu v minulém roce.", Refusal::Style::Stop);
    Pokl atYearEnd = *desk;
    // The balances stored on last year's card are replaced by computed ones, bounded by the start
    // of the current year, which comes from `books` and not from the old folder.
    const CrownsAndCurrency balance = yearEndBalance(*desk, lastYear.pokladna, books.dod.row().dobdu1);
    atYearEnd.zustpo = balance.crowns;
    atYearEnd.zustmpo = balance.currency;
    return atYearEnd;
}

int setOpeningBalance(Books& books, const Pokl& desk, const Pokl& opening, const posting::PostingLocks&)
{
    // The rows and the card change together; a refused edit of the card must not leave the
    // documents chained to a new opening.
    return books.transaction([&] {
        const Dod company = books.dod.row();
        // A crown desk opening with 1200 starts at 1200 in both balances, whatever its `zustmpo`
        // holds.
        const CrownsAndCurrency start{opening.zustpo, opening.cizmpo ? opening.zustmpo : opening.zustpo};
        const DeskRecount recount = rechainDesk(books.pokladna, desk, start, company.dobdu1, company.dobdu2);
        books.pokl.edit(desk, [&](Pokl& row) {
            row.zustpo = recount.balance.crowns;
            row.zustmpo = recount.balance.currency;
        });
        return recount.overdrawn;
    });
}

std::vector<Denomination> denominations()
{
    return {{5000}, {2000}, {1000}, {500}, {200}, {100}, {50}, {20}, {10}, {5}, {2}, {1}, {0.50_d}};
}

// Two notes of 500 and three coins of 0.50 give 1001.50.
Decimal countedTotal(const std::vector<Denomination>& count)
{
    Decimal total;
    for (const Denomination& line : count)
        total += line.hodnota * line.pocet;
    return total;
}

} // namespace obrix::cash
