#pragma once

#include "posting/rules/payment.h"

namespace obrix::posting {

/// A pairing that can be undone, as it stood when the user was asked.
struct Pairing {
    Payment payment;
    Faktury invoice;
    /// Some of its lines lie in a closed period, so they are reversed instead of deleted.
    bool isClosed = false;
    /// Some of its lines were taken over into another ledger, which keeps them: they are reversed as well.
    bool isExported = false;
};

/// `kind` is that of the pairing log. Refuses a write-off or an offset, a missing document, and lines that are paired
/// on their accounts.
Pairing findPairing(Books& books, const QString& invoiceId, const QString& paymentId, const QString& kind);

enum class Unpaired {
    Exactly,
    /// The log held no currency amount for a foreign-currency document, so that remainder needs a look.
    WithoutCurrencyAmount,
};

/// Gives both documents their amounts back, and removes the pairing's log rows and journal lines. What goes back to an
/// invoice whose remainder has since moved to another saldo account is moved on there with two saldo lines. Locks just
/// the two documents, so it can run while others post. Refuses when another station has undone the pairing meanwhile.
Unpaired unpair(Books& books, const Pairing& pairing);

} // namespace obrix::posting
