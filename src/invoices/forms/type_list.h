#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// Keeps the invoice types, and their periods in step with those of the two books.
void showInvoiceTypes(Books& books);

/// The picker of a side's invoice types.
std::optional<Drufakt> hleddf(Books& books, const QString& side);

} // namespace obrix::invoices
