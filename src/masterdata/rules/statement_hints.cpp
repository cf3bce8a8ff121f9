/*
 * Puts the shipped placement of a synthetic account into words: it asks the lookups and default
 * signs of the statement assignment and joins row, sign, state and direction through the `hint`
 * overloads. Only the synthetic number comes in, so an account's own override never shows.
 */
#include "masterdata/rules/statement_hints.h"

namespace obrix::masterdata {

namespace {

constexpr auto notPlaced = "Stand.není nastaven";

QString hint(int row)
{
    return "Stand.nast.: " + QString::number(row);
}

QString hint(int row, Sign sign)
{
    return hint(row) + '/' + letterOf(sign);
}

// `side` and `state` are shown as the map stores them, without the fallbacks that the placement
// applies.
QString hint(int row, const QString& side, const QString& state, bool minus)
{
    return hint(row) + " / " + side + " / " + state + (minus ? " / minus" : " / plus");
}

} // namespace

QString incomeHint(int synthetic, StatementLayout layout)
{
    const ObVyslu* range = incomeRange(synthetic);
    if (!range)
        return notPlaced;
    return hint(layout == StatementLayout::Full ? range->rad1 : range->rad2, defaultIncomeSign(synthetic));
}

std::pair<QString, QString> balanceHints(int synthetic, StatementLayout layout)
{
    const ObRozvu* range = balanceRange(synthetic);
    if (!range)
        return {notPlaced, notPlaced};
    const bool full = layout == StatementLayout::Full;
    // Both forms are told the sign of the full one.
    return {hint(full ? range->rad1 : range->rad2, defaultBalanceSign(synthetic, StatementLayout::Full, range->rad1)),
            hint(full ? range->rad1k : range->rad2k, Sign::Credit)};
}

// An account without a range is told row 0 here, not the text of `notPlaced`.
std::pair<QString, QString> cashFlowHints(int synthetic)
{
    const auto ranges = cashFlowRanges(synthetic);
    if (ranges.empty())
        return {hint(0), hint(0)};
    const ObCflowu& main = ranges.front();
    return {hint(main.rad1, main.znam1, main.zust1, main.min1), hint(main.rad2, main.znam2, main.zust2, main.min2)};
}

} // namespace obrix::masterdata
