#pragma once

#include "framework/data/books.h"
#include "framework/data/tables/issuing.table.h"

// The price list and the types of issued invoices.

namespace obrix::issuing {

/// The highest item number that numbering by place gives.
inline constexpr int lastItemNumber = 999;

/// When no item has a number, gives each its place among the rows as added, deleted ones counted, up to the last
/// number; rows beyond it keep 0.
void numberPriceList(Books& books);

/// The invoice types of customers that are not withdrawn, the tax-document kinds of sales, and the firm's bank
/// accounts, as the detail of a type offers them.
std::vector<std::pair<QString, QString>> customerInvoiceTypes(Books& books);
std::vector<std::pair<QString, QString>> saleTaxKinds(Books& books);

} // namespace obrix::issuing
