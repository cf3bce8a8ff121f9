#pragma once

#include "posting/rules/payment.h"

namespace obrix::posting {

/// How much of a document's remainder is posted now. All amounts have the document's sign.
struct PartialAmount {
    /// Both start with the whole CZK remainder and nothing of the currency.
    static PartialAmount of(const Payment& payment);
    static PartialAmount of(const Faktury& invoice);

    bool isForeign = false;
    QString currency;
    /// The whole document in its currency.
    Decimal currencyTotal;
    Decimal remainder, currencyRemainder;
    /// The part to post. The dialog gives a CZK document the same in both.
    Decimal amount, currencyAmount;

    /// After an edit of `amount`: only the whole remainder and zero say anything about the currency.
    void followAmount();
    /// After an edit of `currencyAmount`: takes the same share of the CZK remainder, where there is a share.
    void followCurrencyAmount();
};

/// The share of a currency remainder that goes with a part of the crowns: never the whole of it, so that the crowns
/// left keep at least a cent of the currency.
Decimal partOfCurrency(const Decimal& share, const Decimal& currencyRemainder);

} // namespace obrix::posting
