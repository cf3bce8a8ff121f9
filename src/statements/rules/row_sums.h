#pragma once

#include "statements/rules/layouts.h"
#include "statements/rules/rows.table.h"

// The steps from what the accounts put on the rows to a finished statement. Each statement takes them in its own order.
namespace obrix::statements {

enum class AmountMode { Crowns, Thousands, WholeThousands };

struct Amounts {
    Decimal value, correction, previous;

    Amounts& operator+=(const Amounts& other);
    Amounts operator-() const { return {-value, -correction, -previous}; }
};

/// By the number of the row.
using RowAmounts = std::map<int, Amounts>;

/// Gives a row's negative net value, and on its own a negative previous value, to its alternative row with the sign
/// turned. What a row receives is not tested again.
void moveNegatives(RowAmounts& rows, const Layout& layout);

void scale(RowAmounts& rows, AmountMode mode);

// Three ways to form the sums of the seven levels. They differ only where a row passes a value on at the level at
// which it received it.

/// The income statement and the balance sheet: it goes on only when it came from a lower row.
void sumInRowOrder(RowAmounts& rows, const Layout& layout);
/// The standard cash flow: it never goes on.
void sumLevelByLevel(RowAmounts& rows, const Layout& layout);
/// A company's cash flow: it goes on to the end of the chain. Throws Refusal when links form a cycle.
void sumAlongChains(RowAmounts& rows, const Layout& layout);

/// Adds the rows of the layout that nothing fed, and drops what was put on no row.
void completeRows(RowAmounts& rows, const Layout& layout);

/// A row for each of `rows`, in that order, with its amounts, marks and text. `translator` gives the language of the
/// texts, which without it are Czech.
std::vector<StatementRow> describeRows(const std::vector<std::pair<int, Amounts>>& rows, const Layout& layout,
                                       const Station* translator);

} // namespace obrix::statements
