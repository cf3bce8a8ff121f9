/*
 * Builds the trial balance from the ledger turnovers and shapes it into a sheet. Turnovers are
 * summed into a map by account, which also gives the order of the result, and the rows then get
 * their names, account parts and, on request, a netted opening. Rows with no amounts are dropped
 * unless the whole chart is wanted. The sheet takes finished rows and just renames and picks
 * columns.
 */
#include "books/rules/trial_balance.h"

#include "framework/values/projection.h"
#include "framework/values/text.h"
#include "masterdata/rules/account_names.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/chart.h"

namespace obrix::books {

using namespace posting;

namespace {

void add(TrialRow& row, const Turnover& line, const TrialConditions& conditions)
{
    // For 2012/03 by month, a line of 2012/01 goes to the opening, one of 2012/03 to the movement,
    // and both to the closing; one of 2012/04 goes nowhere. By year, the line's opening flag
    // decides instead of its period.
    const Period period = conditions.qqobd;
    if (conditions.monthly ? line.obdobi < period : line.zust) {
        row.zustpmd += line.md;
        row.zustpdal += line.dal;
    } else if (conditions.monthly ? line.obdobi == period : line.obdobi <= period) {
        row.pohybmmd += line.md;
        row.pohybmdal += line.dal;
    }
    if (line.obdobi <= period) {
        row.zustkmd += line.md;
        row.zustkdal += line.dal;
    }
}

void netOpening(TrialRow& row)
{
    // An opening of 50 000 against 36 000 becomes 14 000 against 0. The closing sides keep their
    // gross sums.
    const Decimal balance = row.zustpmd - row.zustpdal;
    row.zustpmd = std::max(balance, Decimal());
    row.zustpdal = std::max(-balance, Decimal());
}

bool isBlank(const TrialRow& row)
{
    return std::ranges::all_of(
        std::array{row.zustpmd, row.zustpdal, row.pohybmmd, row.pohybmdal, row.zustkmd, row.zustkdal},
        &Decimal::isZero);
}

} // namespace

LedgerSelection trialSelection(const Station& station, const TrialConditions& conditions)
{
    return conditions.selection(station, centresInUse(station, conditions._pstr));
}

std::vector<TrialRow> trialBalance(Books& books, const TrialConditions& conditions)
{
    const Station& station = books.station;
    const masterdata::Chart chart(books);
    std::map<int, TrialRow> accounts;
    const auto rowOf = [&](int account) -> TrialRow& {
        // For synthetic accounts the division cuts the analytic digits off: with cfksu 100, 51812
        // is summed under 51800.
        return accounts[conditions.analytic ? account : account / station.cfksu * station.cfksu];
    };
    for (const Turnover& line : hk_obraty(books, trialSelection(station, conditions)))
        add(rowOf(line.ucet), line, conditions);
    // The call is made for its effect alone: it creates an empty row for an account without
    // turnover and leaves an existing one as it is.
    if (conditions.irozvrh && conditions.analytic)
        for (const auto& [account, record] : chart.analytics)
            rowOf(account);
    if (conditions.irozvrh && !conditions.analytic)
        for (const auto& [synthetic, record] : chart.synthetics)
            rowOf(synthetic * station.cfksu);

    std::vector<TrialRow> rows;
    for (auto& [account, row] : accounts) {
        if (conditions.irozdil)
            netOpening(row);
        if (!conditions.irozvrh && isBlank(row))
            continue;
        row.tr = account / station.cfktr;
        row.syn = account / station.cfksu;
        row.ucet = conditions.analytic ? account : 0;
        row.snazev = masterdata::txsnazev(station, chart.synthetic(row.syn));
        row.nazev = conditions.analytic ? masterdata::txanazev(station, chart.analytic(account)) : row.snazev;
        rows.push_back(row);
    }
    return rows;
}

Dataset trialBalanceSheet(const Station& station, std::vector<TrialRow> rows, const TrialConditions& conditions)
{
    const auto account = [&station, analytic = conditions.analytic](const TrialRow& row) {
        return analytic ? masterdata::accountText(station, row.ucet) : zeroFilled(row.syn, 3);
    };
    const bool monthly = conditions.monthly;
    return projection(Dataset::of(std::move(rows), {{"cislo", account}}),
                      {"ucet=cislo", "nazev", "poc_md=zustpmd", "poc_dal=zustpdal",
                       monthly ? "mes_md=pohybmmd" : "rok_md=pohybmmd",
                       monthly ? "mes_dal=pohybmdal" : "rok_dal=pohybmdal", "konec_md=zustkmd", "konec_dal=zustkdal"});
}

} // namespace obrix::books
