#pragma once

#include "posting/rules/turnover.h"
#include "statements/rules/row_sums.h"

namespace obrix::statements {

enum class PreviousYear { None, WholeYear, SameMonths };

/// What the three statements ask for. The balance sheet has no use for the first period or the job, the cash flow none
/// for the previous year, the centre or the job.
struct StatementConditions {
    /// From the start of the year to the period of the last internal document.
    explicit StatementConditions(Books& books);

    /// The first and the last period.
    Period qqood, qqodo;
    /// The layout.
    StatementLayout predv = StatementLayout::Full;
    /// The column of the previous year.
    PreviousYear _pmrv = PreviousYear::None;
    /// The unit of the amounts.
    AmountMode _ptk = AmountMode::Crowns;
    /// The centre code.
    int _pstr = posting::anyCentre;
    /// The job pattern.
    QString qzak = "*";
};

struct StatementResult {
    std::vector<StatementRow> rows;
    /// The caption of the previous year's column; empty when there is no such column.
    QString textobd;
    /// The previous year was asked for, but its books could not be summed.
    bool previousYearUnreadable = false;
    /// The accounts with lines that a company's layout left out because the chart lacks them.
    std::vector<int> unknownAccounts;
    /// The limits on centres and jobs, as a heading names them.
    QString limits;
};

// Each throws a Refusal when the layout or the previous year cannot be opened; the first two also for a budget
// organisation.
StatementResult incomeStatement(Books& books, const StatementConditions& conditions);
StatementResult balanceSheet(Books& books, const StatementConditions& conditions);
StatementResult cashFlow(Books& books, const StatementConditions& conditions);

/// The row of the standard cash flow that takes the profit.
constexpr int profitRow = 2;

} // namespace obrix::statements
