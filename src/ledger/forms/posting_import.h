#pragma once

#include "ledger/rules/draft.h"

// The automatic input of postings, and its settings.
namespace obrix::ledger {

/// `import`: fills the imported document's work table from a chosen setting. A source that is refused, or a dialog
/// that is cancelled, leaves the work table as it was, with the reason shown.
void importPostings(Books& books, WorkTables& work);

/// The lines of the last input were cleared away unstored: the rows of their source that it marked are unmarked. False,
/// with the user told why, when a source cannot be written; its rows are given back another time.
bool giveBackImported(Books& books);

/// `nimp`: the settings of the postings' sources. Settings left without a name are deleted when it closes.
void nimp(Books& books);

} // namespace obrix::ledger
