#pragma once

#include "framework/data/books.h"
#include "posting/rules/posting_locks.h"

// The locks that the cash imports take before they store, and the messages of a refusal.
namespace obrix::cash {

/// Takes the locks of the tables that the letters name and of the journal; when another station holds them, the user
/// hears who, then `failed`.
posting::PostingLocks lockDocuments(Books& books, const QString& letters, const QString& failed);

/// Locks a desk's record, so that no other station enters into it meanwhile; when the register lacks the desk or
/// another station holds it, refuses with "Pokladna " + desk + " nemohla být nahrána.".
Lock lockDesk(Books& books, const QString& desk);

} // namespace obrix::cash
