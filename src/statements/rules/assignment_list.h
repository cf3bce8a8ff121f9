#pragma once

#include "statements/rules/layouts.h"
#include "statements/rules/rows.table.h"

namespace obrix::statements {

/// `pom0`: every account of the chart under each row of a statutory layout that it feeds, and the rows that none
/// feeds, in the order of rows and accounts. An account that is split by its pairing marks stands under both its rows.
std::vector<AssignmentRow> assignmentList(Books& books, Statement statement, StatementLayout layout);

} // namespace obrix::statements
