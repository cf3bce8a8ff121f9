#pragma once

#include "books/rules/account_movements.h"
#include "framework/ui/forms.h"

// What the agreement of amounts and the pairing on accounts ask alike.
namespace obrix::books {

/// The centre, and one synthetic or analytic account.
void askAccount(ui::Form& form, Books& books, MovementConditions& conditions);

/// The months of the fiscal year, the opening period a step below the first.
ui::PeriodBounds yearWithOpening(const Station& station);

/// `qpucet`: the account chosen, with leading zeros.
QString accountChosen(const Station& station, const MovementConditions& conditions);

} // namespace obrix::books
