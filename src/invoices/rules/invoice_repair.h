#pragma once

#include "framework/data/books.h"
#include "posting/rules/repair_copy.h"

namespace obrix::invoices {

using posting::repairCopyOf;

/// Rewrites an invoice that was read under its record lock, with only the fields that changed; it is settled when
/// nothing is open in any currency, and one no longer in a currency keeps no currency data. Its own journal lines, the
/// lines that settle it and its saldo lines follow a new account, type, variable symbol and text; its own lines move to
/// a new period only when its period changed. Amounts stay as they are, and so does the pairing log; a kind without the
/// reverse charge drops the invoice's records of it. A new partner, account or centre that another station has deleted
/// meanwhile is refused. `announce` tells of each step.
void storeRepair(Books& books, const Faktury& stored, Faktury repaired,
                 const std::function<void(const QString&)>& announce = {});

} // namespace obrix::invoices
