#pragma once

#include "issuing/rules/issued_document.h"

// Items prepared for invoicing, which a goods invoice takes by customer.

namespace obrix::issuing {

/// Whether any prepared item still waits for its invoice.
bool hasPreparedItems(Books& books);

/// The customers whose items wait, outside the proforma invoices, each once, in order of their numbers.
std::vector<qint64> preparedCustomers(Books& books);

/// Appends the customer's waiting items to the document, each into the first free row or a new one. Each row names
/// its item, so that the store marks exactly those that the document still holds.
void takePrepared(Books& books, IssuedDocument& document, qint64 customer);

inline constexpr char preparedMeanwhile[] =
    "Položky z přípravy pro fakturaci mezitím vyfakturoval nebo smazal jiný uživatel. Doklad nebyl uložen.";

/// Marks the prepared items invoiced by `invoice`, inside the caller's transaction; each is named once. Refuses when
/// another station has invoiced or deleted one of them meanwhile, so that the caller's transaction stores nothing.
void markPrepared(Books& books, const std::vector<RecordNumber>& items, qint64 invoice);

} // namespace obrix::issuing
