#pragma once

#include "posting/rules/book.h"

namespace obrix::posting {

/// Asks what to close of the cash or the bank book, closes it and tells the user how it went.
void runPaymentClosing(Books& books, Book book);

} // namespace obrix::posting
