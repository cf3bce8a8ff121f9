#pragma once

#include "framework/data/books.h"

#include <set>

namespace obrix::test {

/// What holds in any sound books. Hidden repairs, imports and hand-typed settings may break a rule by design.
enum class Rule {
    /// MD equals DAL for each document, period and counter document.
    JournalBalances,
    /// Every journal line names a stored document, under that document's key.
    JournalNamesDocuments,
    /// Every journal line is on an account: one of the chart, when the books keep one.
    JournalAccountsExist,
    IdsAreUnique,
    /// Each row of a desk starts from the balance after the one before, and the desk's balance from the last.
    DeskBalancesChain,
    DeskNumbersRise,
    /// A payment's amount less its remainder is what its lines put on its cash or bank account.
    PaymentsArePosted,
    /// An invoice's remainder is its amount less what the pairing log took off.
    InvoiceRemainders,
    LogNamesDocuments,
    /// Lines have their header, the header's totals agree, the document balances, and document 0 stands first.
    InternalDocuments,
};

/// One line for each violation. Scenario tests end with `EXPECT_EQ(faultsOf(books), noFaults)`.
QStringList faultsOf(Books& books, const std::set<Rule>& waived = {});

inline const QStringList noFaults;

} // namespace obrix::test
