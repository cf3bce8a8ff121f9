#pragma once

#include "framework/data/books.h"

namespace obrix::ledger {

/// Where the journal's content before its last sort is kept.
inline constexpr const char* previousJournal = "HLAKNIZ";

/// `sdenik`: puts the journal's lines in the order of their period and document, drops the deleted ones and keeps the
/// previous content as HLAKNIZ, all in one transaction. False, and nothing changes, when no line is left to sort.
/// Refused while another station has the journal open.
bool sortJournal(Books& books);

} // namespace obrix::ledger
