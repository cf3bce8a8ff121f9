/*
 * Reads both account tables into maps once, so later lookups do not touch the tables and do not
 * see later changes.
 */
#include "masterdata/rules/chart.h"

namespace obrix::masterdata {

Chart::Chart(Books& books)
{
    // Should a number occur twice, try_emplace keeps the row that was read first.
    books.anucty.all().forEach([&](const Anucty& account) { analytics.try_emplace(account.aucet, account); });
    books.syucty.all().forEach([&](const Syucty& account) { synthetics.try_emplace(account.sucet, account); });
}

Anucty Chart::analytic(int account) const
{
    const auto found = analytics.find(account);
    return found == analytics.end() ? Anucty{.aucet = account} : found->second;
}

Syucty Chart::synthetic(int account) const
{
    const auto found = synthetics.find(account);
    return found == synthetics.end() ? Syucty{.sucet = account} : found->second;
}

} // namespace obrix::masterdata
