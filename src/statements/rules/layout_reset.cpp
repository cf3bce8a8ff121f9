/*
 * Copies default rows into a company's layout and default row assignments onto the accounts, each
 * only when asked for. Income statement and balance sheet take both from a statutory model,
 * through readLayout and the placement rules, while the cash flow takes them from shipped tables.
 * One function per statement fills the columns of a single account, and resetLayout picks it and
 * runs it over all accounts.
 */
#include "statements/rules/layout_reset.h"

#include "framework/data/shipped.h"

namespace obrix::statements {

using namespace masterdata;

namespace {

std::vector<Vykazy> defaultRows(Books& books, const Reset& reset)
{
    if (reset.statement == Statement::CashFlow)
        return shipped<Vykazy>("statements/VYKCF");
    std::vector<Vykazy> rows;
    for (auto [number, row] : readLayout(books, reset.statement, reset.model)) {
        // A company's layout is printed from nazev alone, as finishRows and cashFlow hand
        // describeRows no translator for it. The text in the station's language therefore moves
        // there, and the other two are emptied.
        if (books.station.txjazyk != 0)
            row.nazev = books.station.txjazyk == 1 ? row.nazevn : row.nazeva;
        row.nazevn = row.nazeva = QString();
        row.ts = false;
        rows.push_back(row);
    }
    return rows;
}

/// The income statement.
void nastavv(Anucty& a, int cfksu, const Reset& reset)
{
    // The names are references into the account, so the assignments below write straight into its
    // columns for layout A or B.
    auto [row, sign] =
        reset.target == StatementLayout::CompanyA ? std::tie(a.vysl1, a.zvysl1) : std::tie(a.vysl2, a.zvysl2);
    // Only the account number is handed over, so what the account already holds in its statement
    // columns cannot influence the default.
    const Placement placement = incomePlacement({.aucet = a.aucet}, cfksu, reset.model);
    row = placement.row;
    // The division leaves the synthetic account: with cfksu 1000, account 501200 gives 501.
    // Outside the range of the income statement the sign is blanked.
    sign = incomeRange(a.aucet / cfksu) ? letterOf(placement.sign) : QString();
}

/// The balance sheet. The alternative row stays, and so does the sign of a correction that has no row.
void nastavr(Anucty& a, int cfksu, const Reset& reset)
{
    auto [row, sign, correctionRow, correctionSign] = reset.target == StatementLayout::CompanyA
                                                          ? std::tie(a.rozv1, a.zrozv1, a.rozv1k, a.zrozv1k)
                                                          : std::tie(a.rozv2, a.zrozv2, a.rozv2k, a.zrozv2k);
    const BalancePlacement placement = balancePlacement({.aucet = a.aucet}, cfksu, reset.model);
    row = placement.gross.row;
    sign = balanceRange(a.aucet / cfksu) ? letterOf(placement.gross.sign) : QString();
    // Written even when it is 0, which clears a correction row left from earlier settings.
    correctionRow = placement.correction.row;
    if (correctionRow != 0)
        correctionSign = letterOf(placement.correction.sign);
}

/// The first range that holds the account, or a blank one.
ObCflowu rangeOf(const std::vector<ObCflowu>& ranges, int synthetic)
{
    // Both bounds belong to the range, and where ranges overlap the earlier one in the list wins.
    const auto found = std::ranges::find_if(
        ranges, [&](const ObCflowu& range) { return range.su_od <= synthetic && synthetic <= range.su_do; });
    return found == ranges.end() ? ObCflowu{} : *found;
}

/// The cash flow. An account for which the defaults have no first row keeps its own.
void nastavc(Anucty& a, int cfksu, const Reset& reset)
{
    // Loaded at the first call and kept, since this function runs once for each account.
    static const auto cflowpu = shipped<ObCflowu>("statements/CFLOWPU"),
                      cflowpk = shipped<ObCflowu>("statements/CFLOWPK");
    const bool isA = reset.target == StatementLayout::CompanyA;
    // The two sets of columns differ when no range is found: the first is left alone, while the
    // second is overwritten with the blank range and so cleared.
    const ObCflowu first = rangeOf(cflowpu, a.aucet / cfksu), second = rangeOf(cflowpk, a.aucet / cfksu);
    if (first.rad1 != 0)
        (isA ? std::tie(a.cflow1, a.zcflow1, a.scflow1, a.mcflow1)
             : std::tie(a.cflow2, a.zcflow2, a.scflow2, a.mcflow2)) =
            std::tie(first.rad1, first.znam1, first.zust1, first.min1);
    (isA ? std::tie(a.cflow1k, a.zcflow1k, a.scflow1k, a.mcflow1k)
         : std::tie(a.cflow2k, a.zcflow2k, a.scflow2k, a.mcflow2k)) =
        std::tie(second.rad2, second.znam2, second.zust2, second.min2);
}

} // namespace

void resetLayout(Books& books, Table<Vykazy>& layout, const Reset& reset)
{
    const auto resetAccount = reset.statement == Statement::Income         ? nastavv
                              : reset.statement == Statement::BalanceSheet ? nastavr
                                                                           : nastavc;
    // When both parts are asked for, they succeed or fail together, so the accounts cannot end up
    // pointing into rows that were not written.
    books.transaction([&] {
        if (reset.rows) {
            layout.zap();
            for (const Vykazy& row : defaultRows(books, reset))
                layout.append(row);
        }
        if (reset.accounts)
            books.anucty.all().edit([&](Anucty& account) { resetAccount(account, books.station.cfksu, reset); });
    });
}

} // namespace obrix::statements
