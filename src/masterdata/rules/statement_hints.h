#pragma once

#include "masterdata/rules/statement_assignment.h"

// Where the shipped maps place a synthetic account, as the account form tells it: "Stand.nast.: 120/M".
namespace obrix::masterdata {

QString incomeHint(int synthetic, StatementLayout layout);
/// For the gross row and for the correction row.
std::pair<QString, QString> balanceHints(int synthetic, StatementLayout layout);
/// For the two rows of the account's main range.
std::pair<QString, QString> cashFlowHints(int synthetic);

} // namespace obrix::masterdata
