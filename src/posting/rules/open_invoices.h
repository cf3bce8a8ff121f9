#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// `vybobdfa`: the invoices of a side ("D" received, "O" issued, empty for both) that are open now, or with a period
/// those that were open at its end, in the order of the register. For a past period the remainder in CZK and the
/// settled mark are those of that time, rebuilt from the pairing log; every other field is as it is now, the remainder
/// in the currency too. Empty when no invoice of the side had been stored by the end of the period.
std::optional<std::vector<Faktury>> openInvoices(Books& books, const QString& side, Period period = {});

/// The condition of a side as the registers use it: "D" takes the received invoices, any other side all the rest.
Where<Faktury> sideOf(const QString& side);

} // namespace obrix::posting
