#pragma once

#include "cash/rules/cash_entry.h"
#include "cash/rules/row_writer.h"
#include "posting/rules/document_fault.h"

namespace obrix::cash {

inline constexpr char dateOutsidePeriod[] = "Datum neleží v aktuálním období !";
inline constexpr char overdrawnDesk[] = "Zůstatek je menší než nula !";

/// The boxes of the entry form that a refusal sends the focus back to.
enum class EntryBox { Unchanged, Date, Expense, Rate };
using EntryFault = posting::DocumentFault<EntryBox>;

/// The check of a cash document before it is stored: its date in the desk's open period, a rate that is not negative,
/// a balance that does not fall below zero, an amount, an accepted pre-posting that still fits the amount and that the
/// posting editor would still accept, the lines of a split document that are posted to an account, and a tax document's
/// VAT split. It takes `entry` as it stands; a bulk payment or a summary expense has taken its amount from its lines
/// first.
std::optional<EntryFault> checkEntry(Books& books, const CashEntry& entry);

/// The same check on the desk read again, for a store rule to run inside its transaction.
void requireStorable(Books& books, const CashEntry& entry);

} // namespace obrix::cash
