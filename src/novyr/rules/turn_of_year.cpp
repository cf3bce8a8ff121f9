/*
 * Looks up a year's constants in a fixed table and throws a Refusal for a year without an entry.
 */
#include "novyr/rules/turn_of_year.h"

#include "framework/values/errors.h"

namespace obrix::novyr {

const TurnOfYear& turnOfYear(int newYear)
{
    // Static, so the returned reference outlives the call; the entries are const and shared by all
    // callers.
    static const TurnOfYear known[] = {
        {.newYear = 2012,
         .lastPeriod = Period(201112),
         .firstPeriod = Period(201201),
         .oldFolder = "../ob2011w/cis",
         .vatRates = {14, 20, 10, 20},
         .firstInvoice = 212001,
         .firstAdvance = 2128001,
         .firstPenalty = 2129001},
    };
    for (const TurnOfYear& turn : known)
        if (turn.newYear == newYear)
            return turn;
    throw Refusal("Převod do roku " + QString::number(newYear) + " program nezná.");
}

} // namespace obrix::novyr
