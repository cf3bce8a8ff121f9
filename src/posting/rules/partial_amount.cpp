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
    const auto remainder = invoice.remainder();
    return {.isForeign = currency.foreign,
            .currency = currency.currency,
            .currencyTotal = currency.amount,
            .remainder = remainder.amount,
            .currencyRemainder = remainder.currencyAmount,
            .amount = remainder.amount};
}

void PartialAmount::followAmount()
{
    if (amount == remainder)
        currencyAmount = currencyRemainder;
    else if (amount.isZero())
        currencyAmount = 0;
}

void PartialAmount::followCurrencyAmount()
{
    if (!currencyRemainder.isZero())
        amount = divide(remainder * currencyAmount, currencyRemainder, 2);
}

} // namespace obrix::posting
