#pragma once

#include "framework/data/books.h"

namespace obrix::books {

/// Asks for the conditions of the general ledger book, and prints or exports it until the form is closed.
void showLedgerBook(Books& books);

} // namespace obrix::books
