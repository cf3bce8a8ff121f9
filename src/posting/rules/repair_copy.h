#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// A bank item or an invoice as its repair offers it: a settled one has nothing open, and a CZK one has no currency
/// data. Works on any row with the views `remainder()` and `currency()`.
template <class Row>
Row repairCopyOf(Row row)
{
    const auto remainder = row.remainder();
    const auto currency = row.currency();
    if (remainder.settled)
        remainder.amount = remainder.currencyAmount = 0;
    if (!currency.foreign) {
        currency.amount = remainder.currencyAmount = currency.rate = 0;
        currency.currency.clear();
    }
    return row;
}

/// A repaired row is settled when nothing is open in any currency. Works on any row with the view `remainder()`.
template <class Row>
void settleWhenNothingOpen(Row& row)
{
    const auto remainder = row.remainder();
    remainder.settled = remainder.amount.isZero() && remainder.currencyAmount.isZero();
}

} // namespace obrix::posting
