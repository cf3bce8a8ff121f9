#pragma once

#include "framework/data/books.h"

namespace obrix::admin {

/// `fmakce`: the company's events, a page of the list and one of the current event's details. Only reads.
void fmakce(Books& books, const Table<Akce>& events);

} // namespace obrix::admin
