#pragma once

#include "invoices/rules/payment_balance.table.h"
#include "invoices/rules/unpaid_invoices.h"

namespace obrix::invoices {

/// The present balances of the cash desks and the bank accounts, shown as of `balancesAt`, followed by the open
/// invoices falling due from `from` to `to`, with a running total. What is due up to `balancesAt` shares one row.
std::vector<BalanceRow> paymentBalance(Books& books, const QDate& balancesAt, const QDate& from, const QDate& to);

/// The supplier invoices not yet in a printed payment order with something left to order, each with that as its
/// remainder, by due date: what payment orders would offer of it.
UnpaidList invoicesForPaymentOrders(Books& books);

} // namespace obrix::invoices
