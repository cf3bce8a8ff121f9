#include "posting/rules/partial_amount.h"

namespace obrix::posting {

PartialAmount PartialAmount::of(const Payment& payment)
{
    const Payment::State& state = payment.state;
    return {payment.isForeign, payment.currency,        payment.currencyAmount,
            state.remainder,   state.currencyRemainder, state.remainder};
}

PartialAmount PartialAmount::of(const Faktury& invoice)
{
    return {invoice.cizmfa, invoice.menafa, invoice.casmfa, invoice.zbyfa, invoice.zbyfam, invoice.zbyfa};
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
