#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// Asks, and closes the earliest open month of the four books for one side's invoices.
void closeInvoiceMonth(Books& books, const QString& side);

} // namespace obrix::invoices
