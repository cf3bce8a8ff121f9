#pragma once

#include "framework/data/books.h"

namespace obrix::saldo {

/// The conditions of the report of open invoices in foreign currencies, and its print.
void printForeignOpenItems(Books& books);

} // namespace obrix::saldo
