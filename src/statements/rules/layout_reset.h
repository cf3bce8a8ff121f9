#pragma once

#include "statements/rules/layouts.h"

namespace obrix::statements {

struct Reset {
    Statement statement;
    /// The company's layout A or B.
    StatementLayout target;
    /// The statutory form to copy. The cash flow has one model only.
    StatementLayout model = StatementLayout::Full;
    /// Whether to refill the rows of the layout, and whether the statement columns of the accounts.
    bool rows = true, accounts = true;
};

/// Refills a company's layout with the defaults, in one transaction. `layout` is its table, opened exclusively.
void resetLayout(Books& books, Table<Vykazy>& layout, const Reset& reset);

} // namespace obrix::statements
