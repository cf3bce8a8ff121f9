#pragma once

#include "books/rules/pairing.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

// What the agreement of amounts and the pairing on accounts ask alike.
namespace obrix::books {

/// The centre, and one synthetic or analytic account.
void askAccount(ui::Form& form, Books& books, MovementConditions& conditions);

/// The months of the fiscal year, the opening period a step below the first.
ui::PeriodBounds yearWithOpening(const Station& station);

/// `qpucet`: the account chosen, with leading zeros.
QString accountChosen(const Station& station, const MovementConditions& conditions);

/// The order that the pairing grid is sorted by; the order of periods while it is not sorted.
PairingOrder orderOf(const ui::Grid<PairingLine>& grid);

} // namespace obrix::books
