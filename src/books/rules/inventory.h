#pragma once

#include "books/rules/account_movements.h"
#include "books/rules/rows.table.h"

// The documentary inventory of an account: what makes up its balance at the end of a period, the lines not yet paired
// one by one or in sums, the paired ones in sums or not at all.
namespace obrix::books {

enum class InventoryVariant {
    /// "Položky nespárované (+součty)"
    OpenItemsAndSums = 1,
    /// "Položky - jen nespárované"
    OpenItems,
    /// "Součty po účtech"
    SumsByAccount,
    /// "Jen zůstatek"
    BalanceOnly
};

/// `inventura`: the rows of the list, read afresh from the books, in the order they are printed.
std::vector<InventoryRow> inventory(Books& books, const MovementConditions& choice, InventoryVariant variant);

/// `TX_DEN`: the last day of the last period; for a month 00 the first day of the fiscal year it opens, and for a month
/// above 12 the last day of December of its year, or of the fiscal year when that ends sooner.
QDate inventoryDate(const Station& station, Period last);

/// `TX_UCET`: the account with its name, or the number alone where the chart lacks it.
QString inventoryAccount(Books& books, const MovementConditions& choice);

/// The choice with the opening period taken as the first month, as the list reads it.
MovementConditions inventoryChoice(const Station& station, MovementConditions choice);

} // namespace obrix::books
