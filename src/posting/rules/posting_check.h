#pragma once

#include "framework/data/books.h"
#include "framework/values/progress.h"
#include "posting/rules/book.h"
#include "posting/rules/posting_mismatch.table.h"

namespace obrix::posting {

/// Checks the cash documents or the bank items against the journal, for the layout `posting_check`. Bank rows come in
/// the order of their keys, cash rows in that of their documents with the stray lines last.
std::vector<PostingMismatch> postingMismatches(Books& books, Book book, const Progress& progress = {});

} // namespace obrix::posting
