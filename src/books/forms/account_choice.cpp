/*
 * Form rows and small helpers for choosing one account and a range of periods. The analytic flag
 * that askAccount binds to its options decides which of the two account fields is enabled, and
 * accountChosen later reads the same flag to pick the number to show.
 */
#include "books/forms/account_choice.h"

#include "framework/values/text.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/accounts.h"

namespace obrix::books {

using namespace ui;

void askAccount(Form& form, Books& books, MovementConditions& conditions)
{
    form.row("Středisko:", masterdata::centreBox(books, conditions._pstr).enabledIf(books.station.cfstr));
    form.row("", options(conditions.analytic, {"Syntetický účet", "Analytický účet"}).across());
    form.row("Synt.účet:",
             number(conditions.syntheticAccount, 3).zeroFilled().enabledIf([&] { return !conditions.analytic; }));
    form.row("Anal.účet:",
             masterdata::aucet(books, conditions.analyticAccount).enabledIf([&] { return conditions.analytic; }));
}

PeriodBounds yearWithOpening(const Station& station)
{
    return {station.urok1, station.urok2, station.urokp};
}

QString accountChosen(const Station& station, const MovementConditions& conditions)
{
    // The field not in use may still hold a number, so the flag decides. A synthetic account 21
    // reads "021".
    return conditions.analytic ? masterdata::accountText(station, conditions.analyticAccount)
                               : zeroFilled(conditions.syntheticAccount, 3);
}

PairingOrder orderOf(const Grid<PairingLine>& grid)
{
    // An unsorted grid has no order here, and the empty name then stands for the default.
    const auto& order = grid.list()->choice().order;
    return orderByField(order ? order->field.name : QString());
}

} // namespace obrix::books
