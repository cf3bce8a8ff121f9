#pragma once

#include "framework/data/books.h"

// The month-by-month amounts of the fiscal year, by account, indicator group or row of the company's own statements.
namespace obrix::books {

struct MonthlyExportConditions {
    /// 1 analytic accounts, 2 synthetic accounts, 3 indicator groups, 4 and 5 income statement A and B, 6 and 7
    /// balance sheet A and B.
    int volxx = 1;
    int qqstr = 999;
    /// Each statement row followed by its accounts.
    bool qqucty = false;
    /// Only classes 5 and 6.
    bool qq56 = false;
    /// Each month as the running total from the opening balance.
    bool qqkumul = false;

    bool statementShape() const { return volxx >= 4; }
};

/// `NAZ_OBD`: "LED_2012", in the interface language.
QString periodColumnName(const Station& station, Period period);

/// The sheet: the shape's leading columns, then the opening balance and each month up to the last with turnover, all
/// debit less credit unless a group or a statement row turns the sign. No value when a statement shape finds no row.
/// Throws Refusal when the statement layout cannot be opened.
std::optional<Dataset> monthlyBalances(Books& books, const MonthlyExportConditions& conditions);

} // namespace obrix::books
