#pragma once

#include "books/rules/rows.table.h"
#include "posting/rules/turnover.h"

namespace obrix::books {

/// The opening period of the fiscal year that holds the period; month 00 of its calendar year for a period outside it.
Period yearOpeningOf(const Station& station, Period period);
/// The first month of the fiscal year that holds the period; January of its calendar year for a period outside it.
Period yearFirstMonthOf(const Station& station, Period period);

struct MovementConditions {
    /// From the opening of the fiscal year of the last internal document up to its period.
    explicit MovementConditions(Books& books);

    /// The first and the last period.
    Period qqood, qqodo;
    /// The analytic account is meant, else all of the synthetic one.
    bool analytic = false;
    int syntheticAccount = 0, analyticAccount = 0;
    /// The centre; only 999 stands for more than one.
    int _pstr = posting::anyCentre;
    /// The job pattern.
    QString qzak = "*";
    bool openJobsOnly = false;
};

posting::LedgerSelection movementSelection(const Station& station, const MovementConditions& conditions);

/// The account's lines in the fiscal year and the periods, of any job, and of the centre chosen even in a company that
/// uses none.
posting::LedgerSelection exactCentreSelection(const Station& station, const MovementConditions& conditions);

/// In the order of periods and documents. A line of the general ledger has the type "OD".
std::vector<posting::LedgerItem> accountMovements(Books& books, const MovementConditions& conditions);

/// `pomm`: a row for each period that has one of those lines.
std::vector<PeriodSum> monthlySums(const std::vector<posting::LedgerItem>& movements);

} // namespace obrix::books
