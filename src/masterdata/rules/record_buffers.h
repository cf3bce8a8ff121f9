#pragma once

#include "framework/data/tables/invoices.table.h"
#include "framework/data/tables/payments.table.h"

// One invoice, cash document or bank item held apart from its table, and the map between a cash document and a bank
// item, which name the same things by different fields.
namespace obrix::masterdata {

/// A blank invoice: everything empty, but marked for payment.
Faktury blankInvoice();

/// The cash balance after the document, in CZK and in the foreign currency.
Decimal caspok(const Pokladna& document);
Decimal caspokm(const Pokladna& document);

/// A cash document as a bank item: each field whose name has "PO" in place of "PL", the desk as BANPL and the partner
/// as ADRPL. The amount is the receipt less the expense, so an expense is negative. UCTPL, SPEPL and KONPL are blank.
Platby bankItemOf(const Pokladna& document);
/// Writes a bank item back over a cash document: the same fields, and a negative amount as the expense.
void storeInto(const Platby& item, Pokladna& document);

} // namespace obrix::masterdata
