#pragma once

#include "framework/ui/grid/column_setup.h"
#include "framework/ui/grid/row_list.h"

// Both ask for a value and move the list to a row that has it: a text anywhere in the column and in any letter case,
// anything else exactly. When there is none, the list stays where it is.
namespace obrix::ui {

/// The search: from the top, downwards or upwards. The options of `zq` may have it match a text only at its start or
/// without accents, and tell of a miss in a box or not at all; it sets `zq.hledani_nasel`.
void hledej(Zq& zq, RowList& list, const ColumnSetup& column);
/// Find by condition: downwards, and offers to go on after a match.
void fmhledej(Zq& zq, RowList& list, const FindRequest& request);

} // namespace obrix::ui
