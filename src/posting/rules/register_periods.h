#pragma once

#include "framework/data/books.h"
#include "posting/rules/book.h"

namespace obrix::posting {

// Both leave alone a desk or account that another station is working with.

/// Before the register of desks or of bank accounts opens: brings their periods into line with the company's settings.
/// Gives the latest accounting period among them.
Period alignUnitPeriods(Books& books, Book book);
/// After it has closed: where each has a period of its own, the earliest becomes the company's. Without any desk or
/// account the company keeps its period.
void adoptUnitPeriods(Books& books, Book book);

} // namespace obrix::posting
