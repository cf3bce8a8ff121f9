#pragma once

#include "framework/ui/grid/row_source.h"
#include "payorders/rules/candidates.h"

namespace obrix::payorders {

/// The candidates of a run as the rows of a grid, which reads their order a block at a time and the rows a screen at a
/// time. A row's key is its place counted from 1. The list neither grows nor shrinks.
std::shared_ptr<ui::RowSource> candidateRows(Candidates& candidates);

} // namespace obrix::payorders
