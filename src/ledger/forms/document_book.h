#pragma once

#include "framework/data/books.h"

namespace obrix::ledger {

/// The list of internal documents, with their prints and their corrections.
void prehledd(Books& books);

} // namespace obrix::ledger
