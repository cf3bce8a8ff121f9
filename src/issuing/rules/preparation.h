#pragma once

#include "issuing/rules/issued_document.h"

// Items prepared for invoicing, which a goods invoice takes by customer.

namespace obrix::issuing {

/// Whether any prepared item still waits for its invoice.
bool hasPreparedItems(Books& books);

/// The customers whose items wait, outside the proforma invoices, each once, in order of their numbers.
std::vector<qint64> preparedCustomers(Books& books);

/// Appends the customer's waiting items to the document, each into the first free row or a new one, and remembers
/// them, so that the store can mark exactly those.
void takePrepared(Books& books, IssuedDocument& document, qint64 customer);

} // namespace obrix::issuing
