#pragma once

#include "framework/data/books.h"

namespace obrix::ledger {

/// The code list of the kinds of internal documents.
void showDocumentKinds(Books& books);

} // namespace obrix::ledger
