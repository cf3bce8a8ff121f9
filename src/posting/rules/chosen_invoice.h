#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// The invoice as the user knows it in the pairings' questions and refusals: its type and register number, "OF-12".
QString invoiceName(const Faktury& invoice);

/// The invoice that a user chose for a pairing by hand, read again inside the transaction that stores the pairing.
/// Refuses, naming the invoice, when another station has meanwhile deleted it, lowered or raised its remainder, or
/// moved it to another side, partner, account, centre or currency, since the payment would then settle what the user
/// did not choose.
Faktury rereadChosen(Books& books, const Faktury& chosen);

} // namespace obrix::posting
