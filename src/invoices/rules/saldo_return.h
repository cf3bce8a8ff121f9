#pragma once

#include "posting/rules/allocation.h"
#include "posting/rules/posting_locks.h"

namespace obrix::invoices {

/// An amount that goes back into an invoice's open remainder, against a counter account. For a CZK invoice the
/// currency amounts repeat the CZK ones.
struct SaldoReturn {
    /// Proposes all that has left the remainder. Refuses an invoice from which nothing has.
    static SaldoReturn proposedFor(const Faktury& invoice);

    bool isForeign = false;
    /// What is open now: nothing for a settled invoice, whatever its remainder still holds.
    Decimal present, currencyPresent;
    /// What goes back. Any size and sign is accepted.
    Decimal amount, currencyAmount;
    posting::Allocation counter;
    /// The pairing mark of the counter line.
    QString mark;

    Decimal remainder() const { return present + amount; }
    Decimal currencyRemainder() const { return isForeign ? currencyPresent + currencyAmount : remainder(); }
    /// A CZK invoice has one amount.
    void follow();
};

/// Puts the amount back into the invoice's remainder, posts it from the invoice's account against the counter account
/// and records it in the pairing log as a negative write-off, all or nothing. The invoice is open afterwards, also when
/// its new remainder is 0. Refuses a counter account, centre or job as the dialog does, and an invoice whose
/// remainders another station has changed since `invoice` was read.
void returnToSaldo(Books& books, const Faktury& invoice, const SaldoReturn& back, const posting::PostingLocks& locks);

/// An advance invoice has no postings: it is only opened again for all that its payments and offsets have not taken,
/// and the pairing log takes its write-offs back. Refuses an advance from which nothing else has left the remainder.
void reopenAdvance(Books& books, const Faktury& invoice);

} // namespace obrix::invoices
