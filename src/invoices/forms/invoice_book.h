#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// The conditions of the invoice book of a side, and its prints and exports.
void printInvoiceBook(Books& books, const QString& side);
/// Prints invoices of a side as the book's first variant does, under a text that says how they were chosen: the print
/// of a browse's selection. Nothing is printed, and nothing said, when there are none.
void printInvoiceList(Books& books, const QString& side, const std::vector<Faktury>& invoices, const QString& heading);

} // namespace obrix::invoices
