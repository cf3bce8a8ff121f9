#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// The conditions of the list of a side's unpaid invoices, and its prints and export.
void printUnpaidInvoices(Books& books, const QString& side);
/// The open remainders of each partner of a side by how long they are overdue.
void printOverdueRecapitulation(Books& books, const QString& side);
/// The paid supplier invoices of natural persons.
void printPaidToPersons(Books& books);

} // namespace obrix::invoices
