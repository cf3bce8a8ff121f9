#pragma once

#include "bank/rules/daily_turnover.table.h"
#include "bank/rules/statement_conditions.h"

namespace obrix::bank {

/// The turnovers of the fiscal year by account, period, date and statement. The balances include the rows that the
/// conditions leave out. Only those of account, period and date count, and that of statements with the account's.
std::vector<DailyTurnover> dailyTurnovers(Books& books, const StatementConditions& conditions);
/// The text of the conditions that count.
QString turnoverConditionText(const StatementConditions& conditions);

} // namespace obrix::bank
