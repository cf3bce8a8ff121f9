#pragma once

#include "posting/rules/posting_locks.h"

// Changes of stored cash documents. None of them touches an amount of the journal.
namespace obrix::cash {

/// Stores a type letter and nothing else, and gives the type that the row has afterwards. Only "F", "D" and "U" will
/// do; a header is always "R", and a row with the number of a tax document "D". A row held by another station stays as
/// it is.
QString changeType(Books& books, const Pokladna& row, const QString& letter);

/// Stores what the user has made of the document `shown`. Its journal lines follow in note and type, the desk's later
/// rows and its balance follow a changed amount, and so does the header of a split document. Refuses when another
/// station has changed its amounts meanwhile, or holds a desk whose balance must change, and when the document would
/// leave the currency of its desk. `units`, those of the currency that the form worked the crowns out under, refuses
/// the repair when the list quotes the rate for others by then.
void repairDocument(Books& books, const Pokladna& shown, Pokladna repaired, const posting::PostingLocks& locks,
                    std::optional<int> units = {});

} // namespace obrix::cash
