#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// The list from which a side's unposted invoices are posted one by one. Refuses when there are none.
void showUnpostedInvoices(Books& books, const QString& side);

} // namespace obrix::invoices
