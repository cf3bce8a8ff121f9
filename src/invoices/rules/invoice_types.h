#pragma once

#include "framework/data/books.h"
#include "posting/rules/book.h"

namespace obrix::invoices {

/// Whether each invoice type of the book has an open period of its own.
bool hasPeriodsPerType(const Dod& company, posting::Book book);

Query<Drufakt> typesOf(Books& books, posting::Book book);

/// Refuses a change of the type's card that brings in an account the chart lacks, which its invoices would post to.
void checkTypeChange(Books& books, const Drufakt& stored, const Drufakt& changed);

/// Gives the book's open period to each of its types that has none of its own. Gives the latest period among them.
Period alignTypePeriods(Books& books, posting::Book book);

/// Makes the earliest period of the book's types its open period. A book without types keeps its own.
void followTypePeriods(Books& books, posting::Book book);

} // namespace obrix::invoices
