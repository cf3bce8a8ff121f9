#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// The conditions of the invoice book of a side, and its prints and exports.
void printInvoiceBook(Books& books, const QString& side);

} // namespace obrix::invoices
