#pragma once

#include "books/rules/account_movements.h"
#include "books/rules/rows.table.h"

// Two aids for finding a posting: the lines of an amount with the lines around them, and the debits and credits of an
// account that cancel each other.
namespace obrix::books {

struct AmountConditions {
    /// From the first month of the fiscal year of the last internal document up to its period.
    explicit AmountConditions(Books& books);

    /// The first and the last period.
    Period qqood, qqodo;
    /// The amount sought and how far a line's amount may lie from it.
    Decimal cas1, tol = Decimal(1);
    /// 1 either side, 2 debit, 3 credit.
    int strana = 1;
};

/// `pom`: each run of lines that holds a line of the amount, whole, the general ledger's first.
std::vector<FoundLine> searchAmount(Books& books, const AmountConditions& conditions, const Progress& progress = {});

struct AgreementConditions : MovementConditions {
    /// From the first month of the fiscal year of the last internal document, for all centres.
    explicit AgreementConditions(Books& books);

    /// Only the lines left without a partner.
    bool differencesOnly = false;
};

/// `pomp`: the lines of the account, each debit paired with the first later credit of the same amount and the other
/// way round, in the order of the general ledger's periods and documents, then the journal's periods.
std::vector<AgreedLine> agreeAmounts(Books& books, const AgreementConditions& conditions);

} // namespace obrix::books
