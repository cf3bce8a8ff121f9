#pragma once

#include "posting/rules/correction.h"

namespace obrix::posting {

/// Shows the journal lines of a document and lets the user correct them:
/// `opruct(books, CorrectedDocument::of(books, item))`.
void opruct(Books& books, const CorrectedDocument& document);

} // namespace obrix::posting
