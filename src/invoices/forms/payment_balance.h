#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// Asks for the dates of the payment balance and prints it.
void printPaymentBalance(Books& books);
/// Prints the supplier invoices that are still to be put into payment orders.
void printInvoicesForPaymentOrders(Books& books);

} // namespace obrix::invoices
