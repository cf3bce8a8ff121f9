#pragma once

#include "framework/data/books.h"
#include "masterdata/rules/statement_assignment.h"

// The company's own statement layouts A and B, which the statements compute and the monthly balances export follows.
namespace obrix::masterdata {

enum class Statement { Income, BalanceSheet, CashFlow };

/// The table of the company's layout A or B, opened until its last copy is gone. Throws Refusal.
Table<Vykazy> openCompanyLayout(Books& books, Statement statement, StatementLayout layout, Access access);

} // namespace obrix::masterdata
