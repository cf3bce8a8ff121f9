#pragma once

#include "posting/rules/posting_locks.h"

namespace obrix::invoices {

/// The revaluation of the open remainders of one side's invoices in one currency, as the user confirmed it.
struct InvoiceRevaluation {
    QString side, currency;
    /// Goes into the pairing log only.
    QDate date;
    /// In CZK for `units` of the currency.
    Decimal rate;
    int units = 1;
    /// Take a loss, and a gain.
    int lossAccount = 0, gainAccount = 0;
};

/// The currencies of the side's unsettled foreign-currency invoices, in the order of their codes.
QStringList revaluedCurrencies(Books& books, const QString& side);

/// The remainder in CZK that a foreign remainder has at the revaluation's rate.
Decimal revaluedRemainder(const InvoiceRevaluation& revaluation, const Decimal& currencyRemainder);

/// `kursfa`: gives each unsettled invoice of the side in that currency the CZK remainder of its currency remainder at
/// the new rate, and posts and logs every difference against the gain or the loss account. The invoices are read again
/// under the locks, and the whole currency is one transaction. Tells how many invoices changed.
int revalueInvoices(Books& books, const InvoiceRevaluation& revaluation, const posting::PostingLocks& locks);

} // namespace obrix::invoices
