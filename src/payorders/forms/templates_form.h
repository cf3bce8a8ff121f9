#pragma once

#include "framework/data/books.h"

namespace obrix::payorders {

/// The largest amount that a payment's field holds. A payment order is never of a negative amount: a typed one would
/// be written into the bank's file with its sign, and would raise what an invoice is offered for next time.
inline const Decimal largestPayment = Decimal::fromScaled(9'999'999'999'999, 2);
/// The symbols of a payment, which the files write as they stand: a sign would go in with them.
inline const Decimal largestSymbol = Decimal::fromScaled(9'999'999'999, 0);
inline const Decimal largestConstant = Decimal::fromScaled(9'999, 0);

/// `uhradyk`: the list of payment templates, edited in place. Gives the template chosen by "Přidá tuto platbu.".
std::optional<Uhradyk> uhradyk(Books& books);

} // namespace obrix::payorders
