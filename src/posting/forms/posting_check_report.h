#pragma once

#include "framework/data/books.h"
#include "posting/rules/book.h"

namespace obrix::posting {

/// Checks the cash or the bank book against the journal, and prints what disagrees with a layout that extends
/// `posting_check`.
void printPostingCheck(Books& books, Book book, const QString& layout);

} // namespace obrix::posting
