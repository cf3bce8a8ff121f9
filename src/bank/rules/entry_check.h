#pragma once

#include "bank/rules/entry.h"
#include "posting/rules/document_fault.h"

namespace obrix::bank {

/// The box that the bank entry form goes back to; for most refusals it stays where it is.
enum class ItemBox { Unchanged, Rate };
using ItemFault = posting::DocumentFault<ItemBox>;

/// The check of a bank item before it is stored: a period that no closing has ended since the run began, a tax
/// document only for a VAT payer, a confirmed pre-posting that still carries the amount and that the posting editor
/// would still accept, a rate that is not negative, an amount, which silently stores nothing when it is 0, and a tax
/// document's VAT split of a listed kind that makes up its amount. A date outside the entry period is only told of:
/// the user may keep it as typed.
std::optional<ItemFault> checkItem(Books& books, const BankEntry& entry);

/// The same check, and that the account is still in the register, for a store rule to run inside its transaction.
void requireStorable(Books& books, const BankEntry& entry);

} // namespace obrix::bank
