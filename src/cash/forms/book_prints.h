#pragma once

#include "framework/data/books.h"

namespace obrix::cash {

/// Asks for the conditions and the kind of a cash book, and prints or exports it.
void printCashBooks(Books& books);

/// Prints documents that are in the order of their desks as a cash book in CZK. `napis` says how they were chosen.
void printCashBook(Books& books, const std::vector<Pokladna>& documents, const QString& napis);

/// Asks for a range of days, and prints what was paid to natural persons in it.
void printPaymentsToPersons(Books& books);

} // namespace obrix::cash
