#pragma once

#include "books/rules/conditions.h"
#include "books/rules/rows.table.h"

namespace obrix::books {

struct TrialConditions : LedgerConditions {
    using LedgerConditions::LedgerConditions;

    /// Analytic accounts, else synthetic ones.
    bool analytic = false;
    /// For the one month, else from the start of the year.
    bool monthly = false;
    /// The whole chart of accounts, whatever the range of accounts.
    bool irozvrh = false;
    /// The opening sides are netted into one.
    bool irozdil = false;
};

posting::LedgerSelection trialSelection(const Station& station, const TrialConditions& conditions);

/// In the order of the accounts.
std::vector<TrialRow> trialBalance(Books& books, const TrialConditions& conditions);

/// `epom`: the trial balance as its spreadsheet has it.
Dataset trialBalanceSheet(const Station& station, std::vector<TrialRow> rows, const TrialConditions& conditions);

} // namespace obrix::books
