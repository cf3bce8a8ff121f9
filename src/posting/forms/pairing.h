#pragma once

#include "posting/forms/invoice_picker.h"
#include "posting/rules/settlement.h"

// Pairing by hand. An entry form calls hlefakt() and periodsAllowPairing() when the invoice is chosen, and
// decidePairing() when the payment is stored; pairByHand() does it all for a payment that is stored already.
namespace obrix::posting {

/// False, with a passing notice, when the company pairs only within one period and the two books stand in different
/// ones.
bool periodsAllowPairing(Books& books, Book paymentBook, const Faktury& invoice);

/// What settle() needs. Store it at once: other stations cannot post while it lives.
struct PairingDecision {
    Settlement settlement;
    PostingLocks locks;
};

/// Decides what becomes of the difference: nothing is asked within the tolerance, else the overpay question or a
/// difference dialog. The locks are those of the payment's book and of the invoices. No value when the user cancels;
/// locks that are not to be had are a Refusal, except in a dialog, which stays open. The payment need not be stored.
std::optional<PairingDecision> decidePairing(Books& books, const Payment& payment, const Faktury& invoice);

/// Locks a stored payment, lets the user pick its invoice and decide, and pairs the two in the deferred period. True
/// when it did.
bool pairByHand(Books& books, const Payment& payment);

/// Undoes a pairing after a question, and tells of any refusal itself. `kind` is that of the pairing log. True when it
/// was undone.
bool rozparovat(Books& books, const QString& invoiceId, const QString& paymentId, const QString& kind);

} // namespace obrix::posting
