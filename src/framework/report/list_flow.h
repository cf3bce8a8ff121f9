#pragma once

#include "framework/report/block_flow.h"

namespace obrix::report {

/// Adds the strips of a list over the rows that the setting's cursor covers. They refer to `list`, which must outlive
/// them.
void flowList(const List& list, const Setting& setting, Strips& strips);

} // namespace obrix::report
