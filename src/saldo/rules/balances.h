#pragma once

#include "framework/data/books.h"
#include "framework/values/dataset.h"
#include "posting/rules/condition_bounds.h"

namespace obrix::saldo {

using posting::Bounds;

/// What the balances of the saldo take, and how they sum it.
struct BalanceConditions {
    /// 1 by type, 2 by type and account, 3 item by item by account, 4 the same with the centre.
    int kind = 1;
    /// The state at the end of the period instead of now.
    bool atPeriodEnd = false;
    Period period;
    /// 1 all, 2 received only, 3 issued only (every side but "D").
    int sides = 1;
    bool advances = true;
    /// The remainders carried into the fiscal year instead.
    bool yearStart = false;
};

/// The rows of one kind of balances, with their layout and heading.
struct Balances {
    Dataset rows;
    QString layout, nadpis;
};

/// Empty when the state at the end of a period is asked for and no invoice had been stored by then.
std::optional<Balances> saldoBalances(Books& books, const BalanceConditions& conditions);

/// Which open invoices in a foreign currency the report takes.
struct ForeignConditions {
    Bounds<Period> periods;
    /// 1 all, 2 received only, 3 issued only (every side but "D").
    int sides = 1;
    /// A type counts when its two stored characters occur anywhere in the text, so that any separator will do.
    QString types;
};

/// The unsettled invoices in a foreign currency with a CZK remainder, by side, account and record, with the currency's
/// present rate.
Dataset foreignOpenItems(Books& books, const ForeignConditions& conditions);

} // namespace obrix::saldo
