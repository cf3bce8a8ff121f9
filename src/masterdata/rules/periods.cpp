/*
 * Shifts periods by years and months, finds month ends and tests ranges.
 */
#include "masterdata/rules/periods.h"

namespace obrix::masterdata {

Period addobd(Period period, int years, int months)
{
    return period.plusMonths(years * 12 + months);
}

QDate posl_den(Period period)
{
    return period.isCalendarMonth() ? period.lastDay() : QDate();
}

bool o_betw(Period period, Period from, Period to)
{
    if (from <= period && period <= to)
        return true;
    // A number below 9999 is compared with the bounds modulo 10000: 9705 lies within 199701 to
    // 199712, which give 9701 and 9712.
    const int number = period.number();
    return number < 9999 && from.number() % 10000 <= number && number <= to.number() % 10000;
}

} // namespace obrix::masterdata
