#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// "do salda": puts what has left an invoice's remainder back into it, or reopens an advance invoice.
void returnInvoiceToSaldo(Books& books, const Faktury& invoice);

} // namespace obrix::invoices
