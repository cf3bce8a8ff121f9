/*
 * Decides for one account which statement rows it feeds and with what sign. A company's layout is
 * answered from the account's columns alone; a statutory one divides the account number by `cfksu`
 * to get the synthetic account, takes the account's own override if its switch is on, and
 * otherwise looks in the shipped ranges. The shipped tables are loaded on first use into
 * function-local statics, so the references and pointers handed out stay valid for the rest of the
 * run. The placement functions only compute and write nothing back.
 */
#include "masterdata/rules/statement_assignment.h"

#include "framework/data/shipped.h"

#include <algorithm>

namespace obrix::masterdata {
namespace {

using enum StatementLayout;

template <class Range>
bool holds(const Range& range, int synthetic)
{
    return range.su_od <= synthetic && synthetic <= range.su_do;
}

// The first match wins, so the order of the rows decides should two ranges overlap. The pointer
// leads into `ranges`, which therefore has to outlive it; both callers pass a static vector.
template <class Range>
const Range* containing(const std::vector<Range>& ranges, int synthetic)
{
    const auto found = std::ranges::find_if(ranges, [&](const Range& range) { return holds(range, synthetic); });
    return found == ranges.end() ? nullptr : &*found;
}

// Only the capitals count: blank, "m", "d" or anything else falls back to `otherwise`.
Sign signOr(const QString& letter, Sign otherwise)
{
    return letter == "M" ? Sign::Debit : letter == "D" ? Sign::Credit : otherwise;
}

/// An account's own rows in one statutory balance sheet.
struct BalanceOverride {
    bool on;
    int row;
    QString sign;
    int correctionRow;
    QString correctionSign;
    bool split;
    // Used in place of `row` for a credit balance, and only when `split` is set.
    int creditRow;
};

// Anything but Full gets the columns of the abridged form, so the company layouts must have been
// dealt with before the call. The values are matched to the fields by position.
BalanceOverride balanceOverride(const Anucty& a, StatementLayout layout)
{
    if (layout == Full)
        return {a.r1, a.r1r, a.r1z, a.k1r, a.k1z, a.r1alt, a.r1ra};
    return {a.r2, a.r2r, a.r2z, a.k2r, a.k2z, a.r2alt, a.r2ra};
}

// A split account with the letter M keeps a debit balance in `row` as Debit and sends a credit
// balance to `creditRow` as Credit, so 100 more credit than debit shows there as +100.
Placement grossPlacement(const BalanceOverride& own, int synthetic, StatementLayout layout, bool creditBalance)
{
    if (!own.split)
        return {own.row, signOr(own.sign, defaultBalanceSign(synthetic, layout, own.row))};
    const Sign sign = signOr(own.sign, Sign::Credit);
    if (creditBalance)
        return {own.creditRow, sign == Sign::Debit ? Sign::Credit : Sign::Debit};
    return {own.row, sign};
}

Placement companyPlacement(int row, const QString& sign)
{
    return {row, signOr(sign, Sign::Debit)};
}

// A statutory layout yields a sign for any letter. A company's layout needs one of the four stored
// letters exactly, case included; no sign means that the placement is dropped.
std::optional<Sign> cashFlowSign(const QString& letter, StatementLayout layout)
{
    if (isStatutory(layout))
        return signOr(letter, Sign::Credit);
    for (const Sign sign : {Sign::Debit, Sign::Credit, Sign::DebitOnly, Sign::CreditOnly})
        if (letter == letterOf(sign))
            return sign;
    return std::nullopt;
}

} // namespace

QString letterOf(Sign sign)
{
    return QString(QLatin1Char(static_cast<char>(sign)));
}

// With 100 debit and 30 credit the four signs give 70, -70, 100 and 30, in the order of the enum.
Decimal amountBy(Sign sign, const Decimal& md, const Decimal& dal)
{
    switch (sign) {
    case Sign::Debit:
        return md - dal;
    case Sign::Credit:
        return dal - md;
    case Sign::DebitOnly:
        return md;
    case Sign::CreditOnly:
        break;
    }
    return dal;
}

// Each layout but Full gets the abridged rows, and the first call loads both tables.
const std::vector<Vykazy>& statutoryIncomeStatement(StatementLayout layout)
{
    static const auto full = shipped<Vykazy>("statements/OB_V1");
    static const auto abridged = shipped<Vykazy>("statements/OB_V2");
    return layout == Full ? full : abridged;
}

const std::vector<Vykazy>& statutoryBalanceSheet(StatementLayout layout)
{
    static const auto full = shipped<Vykazy>("statements/OB_R1");
    static const auto abridged = shipped<Vykazy>("statements/OB_R2");
    return layout == Full ? full : abridged;
}

const std::vector<Vykazy>& statutoryCashFlow()
{
    static const auto rows = shipped<Vykazy>("statements/OB_CF");
    return rows;
}

const ObVyslu* incomeRange(int synthetic)
{
    static const auto ranges = shipped<ObVyslu>("statements/OB_VYSLU");
    return containing(ranges, synthetic);
}

const ObRozvu* balanceRange(int synthetic)
{
    static const auto ranges = shipped<ObRozvu>("statements/OB_ROZVU");
    return containing(ranges, synthetic);
}

// Unlike the two lookups above, this gathers each matching range, as one account may feed rows
// through several. The shipped order is kept, since callers take the first as the main one.
std::vector<ObCflowu> cashFlowRanges(int synthetic)
{
    static const auto ranges = shipped<ObCflowu>("statements/OB_CFLOWU");
    std::vector<ObCflowu> holding;
    for (const ObCflowu& range : ranges)
        if (holds(range, synthetic))
            holding.push_back(range);
    return holding;
}

// So 501 is Debit, 597 Credit, 601 Credit and 698 Debit. Balance sheet accounts such as 311 are
// not turned away: they get Debit.
Sign defaultIncomeSign(int synthetic)
{
    // The accounts that transfer costs or revenues count against their own class.
    if (synthetic >= 600)
        return synthetic >= 697 && synthetic <= 699 ? Sign::Debit : Sign::Credit;
    return synthetic == 597 || synthetic == 598 ? Sign::Credit : Sign::Debit;
}

// In the full form 321 on row 2999 is Debit and on row 3000 Credit. Account 429 has to be tested
// first, or a liability row would make it Credit.
Sign defaultBalanceSign(int synthetic, StatementLayout layout, int grossRow)
{
    // The full form shows the loss of earlier years as a positive number, and subtracts it.
    if (synthetic == 429 && layout == Full)
        return Sign::Debit;
    return synthetic < 500 && grossRow < firstLiabilityRow(layout) ? Sign::Debit : Sign::Credit;
}

Placement incomePlacement(const Anucty& account, int cfksu, StatementLayout layout)
{
    if (layout == CompanyA)
        return companyPlacement(account.vysl1, account.zvysl1);
    if (layout == CompanyB)
        return companyPlacement(account.vysl2, account.zvysl2);

    // Integer division drops the analytical digits: with a divisor of 100, 50100 becomes 501. The
    // divisor must not be zero from here on.
    const int synthetic = account.aucet / cfksu;
    const Sign sign = defaultIncomeSign(synthetic);
    if (layout == Full && account.v1)
        return {account.v1r, signOr(account.v1z, sign)};
    if (layout == Abridged && account.v2)
        return {account.v2r, signOr(account.v2z, sign)};
    // Without a range the row is 0, but the sign is still the default one.
    const ObVyslu* range = incomeRange(synthetic);
    return {!range ? 0 : layout == Full ? range->rad1 : range->rad2, sign};
}

BalancePlacement balancePlacement(const Anucty& account, int cfksu, StatementLayout layout, bool creditBalance)
{
    if (layout == CompanyA)
        return {companyPlacement(account.rozv1, account.zrozv1), companyPlacement(account.rozv1k, account.zrozv1k),
                account.rozv1a};
    if (layout == CompanyB)
        return {companyPlacement(account.rozv2, account.zrozv2), companyPlacement(account.rozv2k, account.zrozv2k),
                account.rozv2a};

    const int synthetic = account.aucet / cfksu;
    // `creditBalance` has an effect only in this branch, and there only on the gross row; the
    // correction row is the same for both balances.
    if (const BalanceOverride own = balanceOverride(account, layout); own.on)
        return {grossPlacement(own, synthetic, layout, creditBalance),
                {own.correctionRow, signOr(own.correctionSign, Sign::Credit)}};
    const ObRozvu* range = balanceRange(synthetic);
    if (!range)
        return {};
    const int row = layout == Full ? range->rad1 : range->rad2;
    return {{row, defaultBalanceSign(synthetic, layout, row)},
            {layout == Full ? range->rad1k : range->rad2k, Sign::Credit}};
}

std::vector<CashFlowPlacement> cashFlowPlacements(const Anucty& account, int cfksu, StatementLayout layout)
{
    std::vector<CashFlowPlacement> placements;
    // "P" and "K" name the opening and closing balance; any other text, blank included, means the
    // change. Row 0 adds nothing, so callers need not filter.
    const auto add = [&](int row, const QString& signLetter, const QString& state, bool minus) {
        using enum CashFlowPlacement::State;
        if (const auto sign = cashFlowSign(signLetter, layout); sign && row != 0)
            placements.push_back({row, *sign, state == "P" ? Opening : state == "K" ? Closing : Change, minus});
    };

    if (layout == CompanyA) {
        add(account.cflow1, account.zcflow1, account.scflow1, account.mcflow1);
        add(account.cflow1k, account.zcflow1k, account.scflow1k, account.mcflow1k);
    } else if (layout == CompanyB) {
        add(account.cflow2, account.zcflow2, account.scflow2, account.mcflow2);
        add(account.cflow2k, account.zcflow2k, account.scflow2k, account.mcflow2k);
    } else if (account.cf) {
        // The account's own switch shuts out the shipped ranges even when both of its rows are 0;
        // the result is then empty.
        add(account.cf1r, account.cf1z, account.cf1s, account.cf1m);
        add(account.cf2r, account.cf2z, account.cf2s, account.cf2m);
    } else {
        // Each range can add two placements, and those of the main range come first.
        for (const ObCflowu& range : cashFlowRanges(account.aucet / cfksu)) {
            add(range.rad1, range.znam1, range.zust1, range.min1);
            add(range.rad2, range.znam2, range.zust2, range.min2);
        }
    }
    return placements;
}

} // namespace obrix::masterdata
