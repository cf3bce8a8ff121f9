/*
 * Checks the shipped layouts of the statements and the functions that place an account in their
 * rows. The helpers repeat the calculation: a placement gives a row and a sign, balanceSheet
 * collects the net values by row, and summed carries them along the links to the totals. summed
 * does not look whether a row is complete before passing it on, so its totals rest on the rules
 * that expectSoundLinks checks. The first group of tests runs through whole ranges of accounts to
 * show that the totals hold; the second uses hand-made accounts to show which of their fields
 * decide.
 */
#include "masterdata/rules/statement_assignment.h"

#include "framework/data/shipped.h"
#include "support/core/printers.h"

namespace obrix::masterdata {
namespace {

using enum StatementLayout;
using State = CashFlowPlacement::State;
using Rows = std::vector<Vykazy>;
using Amounts = std::map<int, Decimal>;

// A row has seven pairs of link fields, S1 and Z1 to S7 and Z7.
constexpr int levels = 7;

// Gives an analytical account of the synthetic one: 518 becomes 51899. The tests pass 100 along
// with it, by which 51899 leads back to 518.
Anucty accountOf(int synthetic)
{
    return {.aucet = synthetic * 100 + 99};
}

/// The target of a row's link at a level from 1, and its factor.
std::pair<int, int> link(const Vykazy& row, int level)
{
    const auto field = [&](const QString& letter) {
        return Vykazy::structure().get(&row, indexOf(Vykazy::structure().fields(), letter + QString::number(level)));
    };
    // A target of 0 means no link at this level. Only a minus turns the factor to -1; a blank
    // counts as plus.
    return {field("S").to<int>(), field("Z") == "-" ? -1 : 1};
}

// Goes through all rows at one level before the next, so a total filled at level 1 can be passed
// on from level 2. A row that no amount has reached is skipped, and a target is created when first
// needed. With 5 in a row linked by a minus, its target gets -5. The amounts come by value, so
// those of the caller stay as they were.
Amounts summed(const Rows& rows, Amounts amounts)
{
    for (int level = 1; level <= levels; ++level)
        for (const Vykazy& row : rows)
            if (amounts.contains(row.radek))
                if (const auto [target, factor] = link(row, level); target != 0)
                    amounts[target] += amounts[row.radek] * factor;
    return amounts;
}

// Matches the start of the name and takes the first row found, so the text must be long enough to
// tell the row from those above it.
int rowNamed(const Rows& rows, const QString& text)
{
    const auto found = std::ranges::find_if(rows, [&](const Vykazy& row) { return row.nazev.startsWith(text); });
    ensure(found != rows.end(), "the layout has the row");
    return found->radek;
}

/// The net values of a balance sheet for these debit balances of synthetic accounts.
Amounts balanceSheet(StatementLayout layout, const Amounts& debitBalances)
{
    Amounts collected;
    for (const auto& [synthetic, balance] : debitBalances) {
        const BalancePlacement place = balancePlacement(accountOf(synthetic), 100, layout);
        // The balance is passed as the debit side and a credit balance as a negative debit. The
        // correction is subtracted from the gross, which leaves the net value in each row.
        collected[place.gross.row] += amountBy(place.gross.sign, balance, 0);
        collected[place.correction.row] -= amountBy(place.correction.sign, balance, 0);
    }
    // A negative net moves with its sign turned to the row in r0, if there is one: -3600 among the
    // liabilities becomes 3600 among the receivables. This has to precede the summing, as the
    // totals would otherwise take the amount from the wrong side.
    Amounts moved;
    for (const Vykazy& row : statutoryBalanceSheet(layout))
        if (const Decimal net = collected[row.radek]; net < 0 && row.r0 != 0)
            moved[row.r0] -= net;
        else if (!net.isZero())
            moved[row.radek] += net;
    return summed(statutoryBalanceSheet(layout), moved);
}

void expectSoundLinks(const Rows& rows)
{
    // The keys are the rows of the layout, the values the last level at which a row received
    // something, 0 for none.
    std::map<int, int> lastLevelReceived;
    for (const Vykazy& row : rows) {
        // Row numbers start above 0 and rise strictly, so a number stands for one row and 0 can
        // mean none.
        EXPECT_GT(row.radek, lastLevelReceived.empty() ? 0 : lastLevelReceived.rbegin()->first);
        lastLevelReceived[row.radek] = 0;
    }
    for (int level = 1; level <= levels; ++level)
        for (const Vykazy& row : rows)
            if (const int target = link(row, level).first; target != 0) {
                ASSERT_TRUE(lastLevelReceived.contains(target)) << row.nazev;
                // Levels are visited in rising order, so the value that remains is the highest.
                lastLevelReceived[target] = level;
            }
    for (const Vykazy& row : rows) {
        // A row that last receives at level 3 may have no link at levels 1 to 3; its first one can
        // be at level 4.
        for (int level = 1; level <= lastLevelReceived[row.radek]; ++level)
            EXPECT_EQ(link(row, level).first, 0) << row.nazev << " is passed on before it is complete";
        // A row that can change sides must receive nothing itself, since balanceSheet moves
        // amounts before any are summed, and its other side has to be in the layout.
        EXPECT_TRUE(row.r0 == 0 || (lastLevelReceived.contains(row.r0) && lastLevelReceived[row.radek] == 0))
            << row.nazev;
    }
}

template <class Range>
void expectUnbrokenRanges(const QString& name, int first, int last)
{
    // The number at which the following range has to start: after a range ending with 549 it is
    // 550. A later start is a gap and an earlier one an overlap, and the final check catches a map
    // that ends too soon or too late.
    int next = first;
    for (const Range& range : shipped<Range>(name)) {
        EXPECT_EQ(range.su_od, next) << name;
        next = range.su_do + 1;
    }
    EXPECT_EQ(next, last + 1) << name;
}

TEST(StatutoryLayouts, PassEveryRowOnOnlyWhenItIsComplete)
{
    for (const StatementLayout layout : {Full, Abridged})
        for (const Rows& rows : {statutoryIncomeStatement(layout), statutoryBalanceSheet(layout)}) {
            expectSoundLinks(rows);
            for (const Vykazy& row : rows)
                EXPECT_FALSE(row.nazevn.isEmpty() || row.nazeva.isEmpty()) << row.nazev;
        }
    expectSoundLinks(statutoryCashFlow());
    // With the numbers rising from above 0, 36 rows ending with 36 are the numbers 1 to 36 without
    // a gap.
    EXPECT_EQ(statutoryCashFlow().size(), 36u);
    EXPECT_EQ(statutoryCashFlow().back().radek, 36);
}

TEST(StatutoryLayouts, MapsHaveNeitherGapsNorOverlaps)
{
    expectUnbrokenRanges<ObVyslu>("statements/OB_VYSLU", 500, 699);
    expectUnbrokenRanges<ObRozvu>("statements/OB_ROZVU", 0, 699);
}

TEST(StatutoryLayouts, EveryCostAndRevenueReachesTheResultOnce)
{
    for (const StatementLayout layout : {Full, Abridged}) {
        const Rows& rows = statutoryIncomeStatement(layout);
        const int result = rowNamed(rows, "Výsledek hospodaření za účetní období");
        const int beforeTax = rowNamed(rows, "Výsledek hospodaření před zdaněním");
        // One unit is credited to each account in turn. A row that counts debits holds it as -1,
        // so the links have to turn the sign on the way for the result to be 1. The accounts 590
        // to 596 join only after the row before tax and leave 0 there.
        for (int synthetic = 500; synthetic <= 699; ++synthetic) {
            const Placement place = incomePlacement(accountOf(synthetic), 100, layout);
            Amounts credited = summed(rows, {{place.row, amountBy(place.sign, 0, 1)}});
            EXPECT_EQ(credited[result], 1) << synthetic;
            EXPECT_EQ(credited[beforeTax], synthetic >= 590 && synthetic <= 596 ? 0 : 1) << synthetic;
        }
    }
}

TEST(StatutoryLayouts, EveryAccountKeepsTheBalanceSheetInBalance)
{
    for (const StatementLayout layout : {Full, Abridged}) {
        const Rows& rows = statutoryBalanceSheet(layout);
        const int assets = rowNamed(rows, "AKTIVA"), liabilities = rowNamed(rows, "PASIVA");
        const int result = rowNamed(rows, "Výsledek hospodaření běžného");
        EXPECT_EQ(liabilities, firstLiabilityRow(layout));
        // Both signs are tried, so that the rows that change sides are tested on either of them.
        for (int synthetic = 0; synthetic <= 699; ++synthetic)
            for (const int balance : {1, -1}) {
                Amounts sheet = balanceSheet(layout, {{synthetic, balance}});
                // A single account has no counterpart, so the two sides must differ by just its
                // balance: a debit of 1 raises the assets by 1 or lowers the liabilities by 1.
                // From 500 on it has to appear in the result of the year, where a debit is a loss.
                EXPECT_EQ(sheet[assets] - sheet[liabilities], balance) << synthetic;
                EXPECT_EQ(sheet[result], synthetic >= 500 ? -balance : 0) << synthetic;
            }
    }
    for (const ObRozvu& range : shipped<ObRozvu>("statements/OB_ROZVU")) {
        // rad1 reaches 3000 in just those ranges where rad2 reaches 300, so both layouts put a
        // range on the same side. The rows for corrections stay below both limits throughout.
        EXPECT_EQ(range.rad1 < 3000, range.rad2 < 300) << range.su_od;
        EXPECT_TRUE(range.rad1k < 3000 && range.rad2k < 300) << range.su_od;
    }
}

TEST(StatutoryLayouts, AnOverpaidTaxBecomesAReceivable)
{
    const Rows& rows = statutoryBalanceSheet(Full);
    const int payable = rowNamed(rows, "Stát - daňové závazky"), receivable = rowNamed(rows, "Stát - daňové pohl");
    // Debits are positive, credits negative, and together they give 0. The assets are 120000 -
    // 22500 + 86000 + 14880 = 198380.
    Amounts balances = {{22, 120000}, {82, -22500},   {221, 86000}, {311, 14880}, {321, -12480},
                        {343, -6400}, {411, -150000}, {518, 10400}, {551, 2500},  {602, -42400}};

    Amounts sheet = balanceSheet(Full, balances);
    EXPECT_EQ(sheet[rowNamed(rows, "AKTIVA")], 198380);
    EXPECT_EQ(sheet[rowNamed(rows, "Samostatné movité věci")], 97500);
    EXPECT_EQ(sheet[payable], 6400);

    // Paying 10000 on a debt of 6400 leaves 3600 to be claimed. The liabilities become 12480 +
    // 150000 + 29500 = 191980, the last being the profit.
    balances[343] += 10000;
    balances[221] -= 10000;
    sheet = balanceSheet(Full, balances);
    EXPECT_EQ(sheet[rowNamed(rows, "PASIVA")], 191980);
    EXPECT_EQ(sheet[payable], 0);
    EXPECT_EQ(sheet[receivable], 3600);
}

TEST(StatutoryLayouts, EveryAccountIsCashOrExplainsItsChangeOnce)
{
    // A cash account stands in row 1 with its opening balance and in row 35 with its closing one.
    // The loop below tells cash accounts by exactly this pair.
    const std::vector<CashFlowPlacement> cash = {{1, Sign::Debit, State::Opening}, {35, Sign::Debit, State::Closing}};
    for (const int synthetic : {211, 213, 221, 261})
        EXPECT_EQ(cashFlowPlacements(accountOf(synthetic), 100, Full), cash) << synthetic;

    for (int synthetic = 0; synthetic <= 699; ++synthetic) {
        const auto places = cashFlowPlacements(accountOf(synthetic), 100, Full);
        if (places == cash)
            continue;
        // A credit to an account from 500 on enters through the profit in row 2, unless its last
        // two digits are 80 or more; 581, for one, has to be placed in a row of its own.
        Amounts credited = {{2, synthetic >= 500 && synthetic % 100 < 80 ? 1 : 0}};
        for (const CashFlowPlacement& place : places) {
            EXPECT_TRUE(place.state == State::Change && !place.minus) << synthetic;
            credited[place.row] += amountBy(place.sign, 0, 1);
        }
        // The credit is matched by cash that came in.
        credited[1] = 100;
        // Cash rises from 100 to 101, which is the credit of 1 to be explained. Row 34 must
        // therefore show 1, and row 36 no difference.
        credited[35] = 101;
        credited = summed(statutoryCashFlow(), credited);
        EXPECT_EQ(credited[34], 1) << synthetic;
        EXPECT_EQ(credited[36], 0) << synthetic;
    }
}

TEST(StatutoryLayouts, EveryAccountOfTheShippedChartHasItsRows)
{
    // Row 0 stands for no placement and would not count even if a layout listed it.
    const auto has = [](const Rows& rows, int row) {
        return row != 0 && std::ranges::any_of(rows, [&](const Vykazy& layoutRow) { return layoutRow.radek == row; });
    };
    const std::vector<Anucty> chart = shipped<Anucty>("cis/ANUCTY");
    ASSERT_GT(chart.size(), 200u);
    for (const Anucty& account : chart) {
        // Accounts from 70000 on belong to neither statement, and their placement is empty.
        if (account.aucet >= 70000)
            continue;
        for (const StatementLayout layout : {Full, Abridged}) {
            const BalancePlacement place = balancePlacement(account, 100, layout);
            const Rows& sheet = statutoryBalanceSheet(layout);
            EXPECT_TRUE(has(sheet, place.gross.row) || has(sheet, place.correction.row)) << account.aucet;
            if (account.aucet >= 50000) {
                EXPECT_TRUE(has(statutoryIncomeStatement(layout), incomePlacement(account, 100, layout).row))
                    << account.aucet;
            }
        }
        // The same rule as for synthetic accounts above, on the full number: 51800 leaves 1800 and
        // is covered by the profit, 58100 leaves 8100 and needs a placement.
        const bool onTheProfitRow = account.aucet >= 50000 && account.aucet % 10000 < 8000;
        EXPECT_TRUE(onTheProfitRow || !cashFlowPlacements(account, 100, Full).empty()) << account.aucet;
    }
}

TEST(StatementAssignment, AnAccountsOwnRowReplacesTheMap)
{
    // v1 is set, so Full takes row 90. v2 is not, so Abridged ignores v2r and goes by the map. The
    // two company layouts read vysl1 and vysl2, where a blank sign means debit and D credit.
    const Anucty services{.aucet = 518001, .vysl1 = 7, .vysl2 = 8, .zvysl2 = "D", .v1 = true, .v1r = 90, .v2r = 5};
    EXPECT_EQ(incomePlacement(services, 1000, Full), (Placement{90, Sign::Debit}));
    EXPECT_EQ(incomePlacement(services, 1000, Abridged), (Placement{incomeRange(518)->rad2, Sign::Debit}));
    EXPECT_EQ(incomePlacement(services, 1000, CompanyA), (Placement{7, Sign::Debit}));
    EXPECT_EQ(incomePlacement(services, 1000, CompanyB), (Placement{8, Sign::Credit}));
    // The switch alone is enough to replace the map, even when the account names no row: the
    // result is 0, not the row of the map for 602.
    EXPECT_EQ(incomePlacement({.aucet = 60200, .v2 = true, .v2z = "M"}, 100, Abridged), (Placement{0, Sign::Debit}));
    EXPECT_EQ(incomePlacement({.aucet = 31100}, 100, Full).row, 0);
}

TEST(StatementAssignment, BlankSignsOfTheBalanceSheetDependOnTheLayout)
{
    // The blank signs come out as credit in the statutory layout and as debit in the company's.
    // Nothing is filled in for CompanyB, so its placement is empty and does not fall back on the
    // map.
    const Anucty account{.aucet = 39500, .rozv1 = 1, .rozv1a = 2, .rozv1k = 3, .r1 = true, .r1r = 3010, .k1r = 50};
    EXPECT_EQ(balancePlacement(account, 100, Full), (BalancePlacement{{3010, Sign::Credit}, {50, Sign::Credit}}));
    EXPECT_EQ(balancePlacement(account, 100, CompanyA), (BalancePlacement{{1, Sign::Debit}, {3, Sign::Debit}, 2}));
    EXPECT_EQ(balancePlacement(account, 100, CompanyB), BalancePlacement{});
    EXPECT_EQ(balancePlacement({.aucet = 70100}, 100, Full), BalancePlacement{});
}

TEST(StatementAssignment, ASplitAccountGoesWhereItsBalanceLies)
{
    // The last argument picks the side: false gives r2r with its sign M as debit, true gives r2ra,
    // whose blank sign means credit.
    const Anucty account{.aucet = 39500, .r2 = true, .r2r = 100, .r2z = "M", .r2alt = true, .r2ra = 400};
    EXPECT_EQ(balancePlacement(account, 100, Abridged, false).gross, (Placement{100, Sign::Debit}));
    EXPECT_EQ(balancePlacement(account, 100, Abridged, true).gross, (Placement{400, Sign::Credit}));
}

TEST(StatementAssignment, OnlyACompanysCashFlowTakesOneSideOrNeedsASign)
{
    using testing::ElementsAre;
    // The small m means credit in the statutory layout but debits only in CompanyA, where K also
    // asks for the closing state. The d of CompanyB takes credits only, and its R leaves the state
    // at its default.
    const Anucty account{.aucet = 21100,
                         .cf = true,
                         .cf1r = 11,
                         .cf1z = "m",
                         .cf1m = true,
                         .cflow1 = 4,
                         .zcflow1 = "m",
                         .scflow1 = "K",
                         .cflow1k = 5,
                         .cflow2k = 6,
                         .zcflow2k = "d",
                         .scflow2k = "R"};
    EXPECT_THAT(cashFlowPlacements(account, 100, Full),
                ElementsAre(CashFlowPlacement{11, Sign::Credit, State::Change, true}));
    EXPECT_THAT(cashFlowPlacements(account, 100, CompanyA),
                ElementsAre(CashFlowPlacement{4, Sign::DebitOnly, State::Closing}));
    EXPECT_THAT(cashFlowPlacements(account, 100, CompanyB), ElementsAre(CashFlowPlacement{6, Sign::CreditOnly}));

    // Of 70 debited and 30 credited, each sign takes its own amount.
    for (const auto& [sign, taken] : {std::pair{Sign::Debit, Decimal(40)},
                                      {Sign::Credit, Decimal(-40)},
                                      {Sign::DebitOnly, Decimal(70)},
                                      {Sign::CreditOnly, Decimal(30)}})
        EXPECT_EQ(amountBy(sign, 70, 30), taken) << letterOf(sign).toStdString();
}

} // namespace
} // namespace obrix::masterdata
