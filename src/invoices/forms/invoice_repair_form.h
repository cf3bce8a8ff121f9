#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// "O" of the register: rewrites a stored invoice in place. The invoice stays record-locked while the form is open,
/// so that no other station changes it under the copy being edited.
void repairInvoice(Books& books, const Faktury& invoice);

} // namespace obrix::invoices
