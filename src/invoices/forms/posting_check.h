#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// Asks for the saldo account, checks the side's invoices against the journal, and prints what disagrees.
void printSaldoCheck(Books& books, const QString& side);

} // namespace obrix::invoices
