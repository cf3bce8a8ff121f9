/*
 * Holds the part of a document that is to be settled and derives one of its two amounts from the
 * other. Both variants of PartialAmount::of propose the whole CZK remainder; after a change of
 * either amount, the follow method named after it adjusts the other.
 */
#include "posting/rules/partial_amount.h"

namespace obrix::posting {

PartialAmount PartialAmount::of(const Payment& payment)
{
    const Payment::State& state = payment.state;
    return {.isForeign = payment.isForeign,
            .currency = payment.currency,
            .currencyTotal = payment.currencyAmount,
            .remainder = state.remainder,
            .currencyRemainder = state.currencyRemainder,
            .amount = state.remainder};
}

PartialAmount PartialAmount::of(const Faktury& invoice)
{
    const auto currency = invoice.currency();
    const auto open = invoice.remainder();
    PartialAmount partial{
        .isForeign = currency.foreign, .currency = currency.currency, .currencyTotal = currency.amount};
    partial.remainder = partial.amount = open.amount;
    partial.currencyRemainder = open.currencyAmount;
    return partial;
}

void PartialAmount::followAmount()
{
    // A CZK amount between zero and the remainder leaves the currency amount as it was.
    if (amount == remainder)
        currencyAmount = currencyRemainder;
    else if (amount.isZero())
        currencyAmount = 0;
}

void PartialAmount::followCurrencyAmount()
{
    // With 2500 CZK and 100 in currency left, 40 in currency gives 2500 * 40 / 100 = 1000 CZK. A
    // zero currency remainder cannot divide.
    if (!currencyRemainder.isZero())
        amount = divide(remainder * currencyAmount, currencyRemainder, 2);
}

Decimal partOfCurrency(const Decimal& share, const Decimal& currencyRemainder)
{
    if (share != currencyRemainder || share.isZero())
        return share;
    // A share of 100 out of 100 becomes 99.99, and -100 becomes -99.99, so something stays open.
    return share > 0 ? share - 0.01_d : share + 0.01_d;
}

} // namespace obrix::posting
