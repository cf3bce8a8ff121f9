#pragma once

#include "framework/data/tables/code_lists.table.h"
#include "framework/data/tables/statements.table.h"

// Which rows of the financial statements an account feeds, and with what sign. In a statutory layout the shipped map of
// synthetic accounts decides, unless the account overrides it; in a company's layout only the account's columns do.
// `cfksu` is the station's divisor that makes an account synthetic. Row 0 is no row.
namespace obrix::masterdata {

/// The standard cash-flow statement has no abridged form; both of the first two stand for it.
enum class StatementLayout { Full, Abridged, CompanyA, CompanyB };

constexpr bool isStatutory(StatementLayout layout)
{
    return layout == StatementLayout::Full || layout == StatementLayout::Abridged;
}

/// Which amount of an account a row takes. The value is the letter that is stored.
enum class Sign : char {
    Debit = 'M',      ///< debit minus credit
    Credit = 'D',     ///< credit minus debit
    DebitOnly = 'm',  ///< only in a company's cash-flow layout
    CreditOnly = 'd', ///< likewise
};

QString letterOf(Sign sign);
Decimal amountBy(Sign sign, const Decimal& md, const Decimal& dal);

/// The shipped layouts in row order: OB_V1 or OB_V2, OB_R1 or OB_R2, and OB_CF.
const std::vector<Vykazy>& statutoryIncomeStatement(StatementLayout layout);
const std::vector<Vykazy>& statutoryBalanceSheet(StatementLayout layout);
const std::vector<Vykazy>& statutoryCashFlow();

/// The liabilities of a statutory balance sheet are the rows from this number on.
constexpr int firstLiabilityRow(StatementLayout layout)
{
    return layout == StatementLayout::Full ? 3000 : 300;
}

/// The range of the shipped map that holds a synthetic account; null when none does.
const ObVyslu* incomeRange(int synthetic);
const ObRozvu* balanceRange(int synthetic);
/// All that hold it, the main one first.
std::vector<ObCflowu> cashFlowRanges(int synthetic);

Sign defaultIncomeSign(int synthetic);
Sign defaultBalanceSign(int synthetic, StatementLayout layout, int grossRow);

struct Placement {
    int row = 0;
    Sign sign = Sign::Debit;

    bool operator==(const Placement&) const = default;
};

struct BalancePlacement {
    Placement gross;
    Placement correction;
    /// In a company's layout, the row that takes a negative gross value with its sign turned.
    int negativeRow = 0;

    bool operator==(const BalancePlacement&) const = default;
};

struct CashFlowPlacement {
    enum class State { Change, Opening, Closing };

    int row = 0;
    Sign sign = Sign::Debit;
    State state = State::Change;
    bool minus = false;

    bool operator==(const CashFlowPlacement&) const = default;
};

/// An account that the chart lacks still follows the shipped maps: pass `Anucty{.aucet = number}`, which is also the
/// way to ask for the defaults of an account.
Placement incomePlacement(const Anucty& account, int cfksu, StatementLayout layout);

/// `creditBalance` says that the lines to be placed, those of one pairing mark, have more credit than debit. It matters
/// for an account that is split by its pairing marks.
BalancePlacement balancePlacement(const Anucty& account, int cfksu, StatementLayout layout, bool creditBalance = false);

/// Only the placements that have a row.
std::vector<CashFlowPlacement> cashFlowPlacements(const Anucty& account, int cfksu, StatementLayout layout);

} // namespace obrix::masterdata
