#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// `ods_dobropis`: verifies a customer's credit note. True when it stored.
bool ods_dobropis(Books& books, const Faktury& invoice);
/// `pozn_fa`: the invoice's note and, for a customer's, the receivable block and note. True when it stored.
bool pozn_fa(Books& books, const Faktury& invoice);

} // namespace obrix::invoices
