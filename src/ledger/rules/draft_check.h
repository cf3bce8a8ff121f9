#pragma once

#include "ledger/rules/draft.h"
#include "posting/rules/allocation.h"

namespace obrix::ledger {

/// What is wrong with the account, centre or job of a line. A line without an amount always passes, and one of an
/// off-balance document only on an account from 700 up.
std::optional<posting::AllocationFault> faultOf(Books& books, const Doklad1& line, bool offBalance);

/// The check of a document that was left unfinished; true when it is in order. It marks in `CHYBA` the faulty lines
/// and, when the sides differ, the lines whose text does not balance.
bool kontrdok(Books& books, WorkTables& work);

} // namespace obrix::ledger
