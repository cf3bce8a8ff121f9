#pragma once

#include "framework/values/period.h"

namespace obrix::masterdata {

/// The calendar month that lies so many years and months later; either may be negative. Month 00 counts as the month
/// before January, and 13 as the one after December.
Period addobd(Period period, int years, int months);

/// The last day of a calendar month; an empty date for any other period.
QDate posl_den(Period period);

/// Whether a period lies in a range, bounds included. Old data hold periods as YYMM, which match without the century.
bool o_betw(Period period, Period from, Period to);

} // namespace obrix::masterdata
