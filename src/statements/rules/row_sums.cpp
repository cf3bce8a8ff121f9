/*
 * Holds the row arithmetic shared by the statements: turning negatives over to alternative rows,
 * scaling, three kinds of sums, and the final description. The steps change one RowAmounts map in
 * place and take links and signs from the layout. Their order matters to the result, for instance
 * whether amounts are scaled before or after they are summed, and is chosen by the caller.
 */
#include "statements/rules/row_sums.h"

#include "framework/values/errors.h"
#include "masterdata/rules/account_names.h"

#include <set>

namespace obrix::statements {

namespace {

Amounts passedOn(const Amounts& amounts, const Vykazy& row, const SumLink& link)
{
    return link.subtracts(row) ? -amounts : amounts;
}

/// Adds what each row holds in `sources`, which may be `rows` itself, to the target of its link.
void sumLevel(RowAmounts& rows, RowAmounts& sources, const Layout& layout, const SumLink& link)
{
    // Goes through the rows in ascending order. When `sources` is `rows`, a value received from a
    // lower row is already included when its receiver's turn comes; one sent back to a lower row
    // comes too late to go on.
    for (const auto& [number, row] : layout)
        if (const int target = row.*link.target)
            rows[target] += passedOn(sources[number], row, link);
}

// Carries one row's amounts to each target down the chain, turning the sign at every subtracting
// link, so two such links cancel out. A target outside the layout still receives them, and ends
// the chain.
void passAlongChain(RowAmounts& rows, int first, Amounts amounts, const Layout& layout, const SumLink& link)
{
    std::set<int> visited;
    for (auto at = layout.find(first); at != layout.end() && at->second.*link.target != 0;) {
        const auto& [number, row] = *at;
        // With links 3 to 4 and 4 to 3, the second arrival at 3 is refused; without this the loop
        // would not end.
        if (!visited.insert(number).second)
            throw Refusal(
                QString("Součty výkazu se na řádku %1 odkazují do kruhu.#Opravte nastavení výkazu !").arg(number));
        amounts = passedOn(amounts, row, link);
        rows[row.*link.target] += amounts;
        at = layout.find(row.*link.target);
    }
}

} // namespace

Amounts& Amounts::operator+=(const Amounts& other)
{
    return *this = {value + other.value, correction + other.correction, previous + other.previous};
}

void moveNegatives(RowAmounts& rows, const Layout& layout)
{
    // Tests run on this copy, so the result does not depend on the order in which rows give and
    // receive.
    RowAmounts collected = rows;
    for (const auto& [number, row] : layout) {
        const Amounts own = collected[number];
        const bool current = own.value < own.correction, previous = own.previous < 0;
        if (row.r0 == 0 || !(current || previous))
            continue;
        // Value and correction move together. A value of 100 with a correction of 130 is -30 net:
        // the row drops to 0, and the alternative row gains -100 and -130, which is 30 net.
        const Amounts moved{current ? own.value : 0, current ? own.correction : 0, previous ? own.previous : 0};
        rows[number] += -moved;
        rows[row.r0] += -moved;
    }
}

void scale(RowAmounts& rows, AmountMode mode)
{
    if (mode == AmountMode::Crowns)
        return;
    // Each amount is divided on its own, to two decimals in Thousands and none in WholeThousands:
    // 1230 crowns become 1.23.
    for (auto& [number, amounts] : rows)
        for (Decimal* amount : {&amounts.value, &amounts.correction, &amounts.previous})
            *amount = divide(*amount, 1000, mode == AmountMode::Thousands ? 2 : 0);
}

void sumInRowOrder(RowAmounts& rows, const Layout& layout)
{
    // With links 1 to 2 and 2 to 3 at one level, and rows 1 and 2 holding 5 and 1, row 2 becomes 6
    // and row 3 receives 6.
    for (const SumLink& link : sumLevels)
        sumLevel(rows, rows, layout, link);
}

void sumLevelByLevel(RowAmounts& rows, const Layout& layout)
{
    for (const SumLink& link : sumLevels) {
        // The copy holds back what arrives at this level: in the same example row 3 receives only
        // the 1 that row 2 had before. The next level starts from the new sums.
        RowAmounts before = rows;
        sumLevel(rows, before, layout, link);
    }
}

void sumAlongChains(RowAmounts& rows, const Layout& layout)
{
    for (const SumLink& link : sumLevels) {
        RowAmounts before = rows;
        // Each row sends its starting amounts along the whole chain, so a value also goes on from
        // a higher row to a lower one.
        for (const auto& [number, row] : layout)
            passAlongChain(rows, number, before[number], layout, link);
    }
}

void completeRows(RowAmounts& rows, const Layout& layout)
{
    // Placements without a row have gathered under 0.
    rows.erase(rows.begin(), rows.upper_bound(0));
    for (const auto& [number, row] : layout)
        rows.try_emplace(number);
}

std::vector<StatementRow> describeRows(const std::vector<std::pair<int, Amounts>>& rows, const Layout& layout,
                                       const Station* translator)
{
    std::set<int> sumRows;
    for (const auto& [number, row] : layout)
        for (const SumLink& link : sumLevels)
            sumRows.insert(row.*link.target);

    std::vector<StatementRow> described;
    int rules = 0, pageBreaks = 0;
    for (const auto& [number, amounts] : rows) {
        // A sum link may have made a row that the layout lacks; it is described with blank texts
        // and marks.
        const Vykazy row = layout.contains(number) ? layout.at(number) : Vykazy{};
        described.push_back({.radek = number,
                             .poradi = static_cast<int>(described.size()) + 1,
                             .ozn = row.ozn,
                             .nazev = translator
                                          ? masterdata::inReportLanguage(*translator, row.nazev, row.nazevn, row.nazeva)
                                          : row.nazev,
                             .sledovane = amounts.value,
                             .brutto = amounts.value,
                             .korekce = amounts.correction,
                             .netto = amounts.value - amounts.correction,
                             .stary = amounts.previous,
                             .ptz = row.tz,
                             .pts = row.ts,
                             .tz = rules,
                             .ts = pageBreaks,
                             .soucet = sumRows.contains(number)});
        // Counted after the row is stored, so a row carries the number of marks before it, not its
        // own.
        rules += row.tz;
        pageBreaks += row.ts;
    }
    return described;
}

} // namespace obrix::statements
